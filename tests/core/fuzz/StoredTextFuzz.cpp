// Fuzz entry for the stored-text readers and the operations that rewrite those texts.
// Built as a libFuzzer target with -DTL_FUZZ=ON and clang (fuzz_stored_text); the unit test
// StoredTextFuzzCorpus runs the same entry over a corpus of nasty inputs in every build.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/StoredText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SecurePrefs.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// What a reader must guarantee: every listed entry came from a well-formed piece, and rewriting one
// piece keeps every other piece byte for byte.
void FuzzStock(const std::string& text, int id, int amount) {
    int malformed = 0;
    auto pieces = stored_text::ParseStock(text, &malformed);
    size_t total = text.empty() ? 0 : stored_text::Split(text, '*').size();
    Check(pieces.size() + static_cast<size_t>(malformed) == total);
    std::string changed = text;
    bool owned = false;
    for (const auto& p : pieces) owned |= p.id == id;
    Check(stored_text::ChangeStockCount(changed, id, amount) == owned);
    if (!owned) Check(changed == text);
    int malformedAfter = 0;
    stored_text::ParseStock(changed, &malformedAfter);
    Check(malformedAfter == malformed);
}

struct World {
    tl::Engine engine{1};
    GameManager* gm = nullptr;
    World() {
        tl::Log::SetEcho(false);
        engine.settings.dataFilesPath = TL_SOURCE_DIR "/data";
        gm = CreateGameManagerObject();
        engine.Step(1.0f / 30.0f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int id = data[0] % 8;
    const int amount = static_cast<int8_t>(data[1]);
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    FuzzStock(text, id, amount);
    float w = 0;
    stored_text::ParseNet(text);
    stored_text::ParseFloat(text, w);

    static World world;
    PlayerData& pd = world.gm->PlayerData_;
    tl::SecurePrefs::SetString("HOOKS", text);
    tl::SecurePrefs::SetString("NET_FISHES", text);
    tl::SecurePrefs::SetString("LICENCE", text);
    tl::SecurePrefs::SetString("COUNTRY_0", text);
    pd.GetDataFromPrefs();
    pd.AddSubItem(id, "Hook", amount);
    pd.RemoveFishFromNet(id);
    pd.AddFishToNet(id, 0.25f);
    pd.Addlicence(id);
    pd.AddQestTargetReached(0, id % 3, id);
    (void)pd.GetQestCountryIsReached(0);
    (void)pd.GetIdQestTargetLocationIsNotReached(0, id % 3);
    // The keep net lists only well-formed fish, whatever the text held.
    for (const auto& f : pd.PlayerNets.Fishes) Check(f.weight == f.weight);
    return 0;
}
