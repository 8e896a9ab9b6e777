/*
 * Loads the catalogue once per engine and lets the first manager to wake claim the shared slot and
 * copy the catalogue into its own base part. A later manager finds the slot taken and destroys its
 * own game object, so Instance keeps returning the first. The player's record is read in Start,
 * after Awake; from then on Update, Vibrate and ConvertWeight take the player's choices from it.
 */
#include "core/GameManager.h"

#include <cstdio>

#include "core/CatalogueLoader.h"
#include "core/WeatherManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct CatalogueHolder {
    Catalogue catalogue;
    bool loaded = false;
};

tl::Ref<GameManager>& Slot() { return tl::Engine::Current().Singleton<GameManager>(); }

}  // namespace

bool LoadGameCatalogue(std::string& error) {
    auto& holder = tl::Engine::Current().Global<CatalogueHolder>();
    if (holder.loaded) return true;
    std::string dir = tl::Engine::Current().settings.dataFilesPath;
    if (dir.empty()) dir = "data";
    // Parsing fills a local, so a failed load leaves the holder empty and `loaded` false, and the
    // next call tries the file again.
    Catalogue loaded;
    if (!LoadCatalogue(std::filesystem::path(dir) / "catalogue.json", loaded, error)) return false;
    holder.catalogue = std::move(loaded);
    holder.loaded = true;
    return true;
}

const Catalogue& GameCatalogue() {
    auto& holder = tl::Engine::Current().Global<CatalogueHolder>();
    if (!holder.loaded) {
        std::string error;
        // A failure is logged but the reference is still returned, so callers can meet an empty
        // catalogue.
        if (!LoadGameCatalogue(error)) tl::Debug::LogError("the catalogue could not be loaded: " + error);
    }
    return holder.catalogue;
}

GameManager::GameManager() = default;

GameManager* GameManager::Instance() { return Slot().get(); }

GameManager* CreateGameManagerObject() {
    auto* go = tl::GameObject::Create("GameManager");
    auto* manager = go->AddComponent<GameManager>();
    go->AddComponent<WeatherManager>();
    return manager;
}

void GameManager::Awake() {
    DontDestroyOnLoad(gameObject());
    tl::Debug::Log("Avake gamemanager " + tl::SceneManager::GetActiveScene().name);
    if (!Slot()) {
        Slot() = this;
        // The catalogue is the authored data the scene gives its manager; a second copy never needs it.
        static_cast<Catalogue&>(*this) = GameCatalogue();
    } else if (Slot().get() != this) {
        Destroy(gameObject());
    }
}

void GameManager::Start() {
    tl::QualitySettings::SetVSyncCount(0);
    tl::Application::SetTargetFrameRate(30);
    PlayerData_.GetDataFromPrefs();
    tl::Debug::Log("start gamemanager");
    tl::Screen::SetSleepTimeout(tl::SleepTimeout::NeverSleep);
}

void GameManager::Update() {
    // The listener is touched just when its state differs from the switch; a value other than 0 or
    // 1 leaves it as it is.
    const int sound = PlayerData_.sound_switch;
    if (sound == 1 && tl::AudioListener::pause()) tl::AudioListener::SetPause(false);
    else if (sound == 0 && !tl::AudioListener::pause()) tl::AudioListener::SetPause(true);
}

void GameManager::Vibrate() {
    if (PlayerData_.vibration_swith != 0) tl::Handheld::Vibrate();
}

// Takes kilograms. With weight_unit 1, 2 kg becomes 2 * 2.2046 = 4.4092 and prints as 4.41, or
// 4,41 when the separator is a comma.
std::string GameManager::ConvertWeight(float weight_value) const {
    const bool pounds = PlayerData_.weight_unit == 1;
    const float value = pounds ? weight_value * 2.2046f : weight_value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    std::string number = buf;
    const char sep = tl::Engine::Current().settings.decimalSeparator;
    if (sep != '.')
        for (char& c : number)
            if (c == '.') c = sep;
    return number + (pounds ? " <i>lb</i>" : " <i>kg</i>");
}
