/*
 * Fills in the name and weight once per showing from FishManager's random_fish_id and fish_weight,
 * then compares that weight with the free net room on each fixed step. The panel must be enabled
 * before ResetFish runs, as that zeroes the weight.
 */
#include "fishing/FishInfoPanel.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "fishing/FishManager.h"
#include "ui/LanguageManager.h"

namespace {

const GameFish* Species(const GameManager& gm, int fishId) {
    if (fishId < 0 || static_cast<size_t>(fishId) >= gm.game_fish.size()) return nullptr;
    return &gm.game_fish[static_cast<size_t>(fishId)];
}

void SetText(const tl::Ref<tl::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void FishInfoPanel::OnEnable() {
    if (FishManager* found = tl::GameObject::FindObjectOfType<FishManager>(true)) fishManager = found;
    // Cleared before the early return, so a warning from the last showing cannot linger.
    SetText(infoText, "");
    GameManager* gm = GameManager::Instance();
    if (!fishManager || !gm) return;
    if (const GameFish* fish = Species(*gm, fishManager->random_fish_id))
        SetText(fishName, AdFanYi(fish->NameCh, fish->Name));
    else {
        tl::Debug::LogError("catch panel: no species " + std::to_string(fishManager->random_fish_id) + " in the catalogue");
        SetText(fishName, "");
    }
    SetText(fishWeight, gm->ConvertWeight(fishManager->fish_weight));
}

void FishInfoPanel::FixedUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!fishManager || !gm) return;
    // A fish that exactly fills the room still fits: 2 kg free and 2 kg caught give no warning.
    const bool noRoom = gm->PlayerData_.GetFreeVolumeNet() < fishManager->fish_weight;
    SetText(infoText, noRoom ? AdFanYi(kNetFullCh, kNetFullEn) : std::string());
}
