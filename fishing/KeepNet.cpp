/*
 * Moves a landed fish from the angler's FishManager into the player's keep net or back into the
 * water, and draws the net's contents. Both buttons go through LandedFish, report the catch and
 * call ResetFish last, since the report needs the fish's id and weight. The list is not edited in
 * place: its rows are destroyed and built again from PlayerNets.Fishes, and each row carries its
 * index in that vector. The fill ring and the record pop-up read the same player data and
 * catalogues.
 */
#include "fishing/KeepNet.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/CatchReports.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishManager.h"
#include "fishing/FishRecordPanel.h"
#include "fishing/NetFishItem.h"
#include "ui/LanguageManager.h"
#include "ui/OriginLanguageManager.h"

namespace {

// A species id is the index into game_fish: with three entries, ids 0 to 2 resolve, while -1 and 3
// give null. The result points into the vector, so it must not be held across a change to
// game_fish.
const GameFish* Species(const GameManager& gm, int fishId) {
    if (fishId < 0 || static_cast<size_t>(fishId) >= gm.game_fish.size()) return nullptr;
    return &gm.game_fish[static_cast<size_t>(fishId)];
}

// An icon by resource path; icons not made yet read as none, without an error each time.
std::shared_ptr<tl::Sprite> Icon(const std::string& path) {
    if (path.empty() || !tl::CurrentResources().Has<tl::Sprite>(path)) return nullptr;
    return tl::Resources::Load<tl::Sprite>(path);
}

// Without a language manager the result is kUndefined, so callers have a string to show in either
// case.
std::string GetText(const std::string& key) {
    const OriginLanguageManager* texts = OriginLanguageManager::Instance();
    return texts ? texts->GetText(key) : std::string(OriginLanguageManager::kUndefined);
}

void SetText(const tl::Ref<tl::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The landed fish's controller, or null (logged) when the angler carries none or nothing is landed.
FishManager* LandedFish(ActiveEqupment& equipment, const char* operation) {
    FishManager* fish = equipment.GetComponent<FishManager>();
    if (!fish) {
        tl::Debug::LogError(std::string(operation) + ": the angler carries no fish controller");
        return nullptr;
    }
    // The landed state is static and not held per controller, so finding the component is not
    // enough and it is asked separately.
    if (!FishManager::isCatch()) {
        tl::Debug::LogWarning(std::string(operation) + ": no fish is landed");
        return nullptr;
    }
    return fish;
}

// Only appends rows. Callers run TruncateContainer first, otherwise the net's fish would be listed
// twice.
void BuildRows(ActiveEqupment& equipment, GameManager& gm) {
    tl::GameObject* container = equipment.fishNetItemsContainer.get();
    if (!container || !equipment.fishItemPrefab) {
        tl::Debug::LogError("keep-net list: no row container or row template");
        return;
    }
    const std::vector<NetFish>& fishes = gm.PlayerData_.PlayerNets.Fishes;
    for (size_t i = 0; i < fishes.size(); ++i) {
        tl::Transform* parent = container->transform();
        tl::GameObject* row =
            tl::Instantiate(*equipment.fishItemPrefab, parent->position(), parent->rotation(), parent);
        auto* item = row->GetComponentInChildren<NetFishItem>(true);
        if (!item) {
            tl::Debug::LogError("keep-net row template carries no NetFishItem");
            // The row has already been instantiated, so it stays in the list with the template's
            // own content.
            continue;
        }
        // This is the fish's position at the time of building. When fish 1 of 0, 1, 2 is removed,
        // the old fish 2 moves to index 1, so the rows must be rebuilt after a removal. It is set
        // before the species lookup so that a row of an unknown species has it too.
        item->fishIndex = static_cast<int32_t>(i);
        SetText(item->fishWeight, gm.ConvertWeight(fishes[i].weight));
        const GameFish* fish = Species(gm, fishes[i].ID);
        if (!fish) {
            // Still listed, so that it can be let go.
            tl::Debug::LogError("keep net holds species " + std::to_string(fishes[i].ID) +
                                ", which is not in the catalogue");
            SetText(item->fishName, "");
            continue;
        }
        if (item->fishImage) item->fishImage->sprite = Icon(fish->Icon);
        SetText(item->fishName, AdFanYi(fish->NameCh, fish->Name));
    }
}

}  // namespace

namespace KeepNet {

bool KeepFishBtn(ActiveEqupment& equipment) {
    GameManager* gm = GameManager::Instance();
    FishManager* fish = LandedFish(equipment, "keep");
    if (!gm || !fish) return false;
    const int fishId = fish->random_fish_id;
    const float weight = fish->fish_weight;
    PlayerData& player = gm->PlayerData_;
    // A refused fish leaves here before the totals, the report and the reset, so nothing is
    // counted and keep can be pressed again later.
    if (!player.AddFishToNet(fishId, weight)) {
        ShowFishNet(equipment);
        return false;
    }
    // Comes after AddFishToNet so that the ring includes the new fish.
    UpdateNetButtonProgressBar(equipment);
    if (equipment.fishNetPanel) equipment.fishNetPanel->SetActive(false);
    equipment.isAddFishNetShow = true;
    const GameFish* species = Species(*gm, fishId);
    // A species missing from the catalogue only costs the badge its icon; the fish is still kept,
    // counted and reported.
    equipment.addFishNetShowIcon = species ? Icon(species->Icon) : nullptr;
    player.AddTotalFish(weight);
    CatchReports::Current().ReportCatch(fishId, weight);
    fish->ResetFish();
    return true;
}

void ReleaseFishBtn(ActiveEqupment& equipment) {
    FishManager* fish = LandedFish(equipment, "release");
    if (!fish) return;
    CatchReports::Current().ReportCatch(fish->random_fish_id, fish->fish_weight);
    fish->ResetFish();
}

void ShowFishNet(ActiveEqupment& equipment) {
    tl::GameObject* panel = equipment.fishNetPanel.get();
    if (!panel) {
        tl::Debug::LogError("keep-net list: the equipment component has no fishNetPanel");
        return;
    }
    // With the panel already open, neither the advert hook nor the rebuild runs again. To refresh
    // an open list, call UpdateFishNet.
    if (panel->activeSelf()) return;
    if (const auto& advert = EquipmentHooks::Current().adInGame) advert();
    panel->SetActive(true);
    TruncateContainer(equipment.fishNetItemsContainer.get());
    GameManager* gm = GameManager::Instance();
    // An empty net skips BuildRows, and with it the error for a missing container or row template.
    if (gm && !gm->PlayerData_.PlayerNets.Fishes.empty()) BuildRows(equipment, *gm);
}

void UpdateFishNet(ActiveEqupment& equipment) {
    // The old rows are destroyed only at the end of the frame, so until then the container holds
    // both the old and the new ones. Do not count its children to learn the number of fish.
    TruncateContainer(equipment.fishNetItemsContainer.get());
    if (GameManager* gm = GameManager::Instance()) BuildRows(equipment, *gm);
}

void UpdateNetButtonProgressBar(ActiveEqupment& equipment) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !equipment.fishNetButton) return;
    auto* ring = equipment.fishNetButton->GetComponentInChildren<BindCircleForImage>(true);
    if (!ring) return;
    const PlayerData& player = gm->PlayerData_;
    const int net = player.PlayerNets.ID;
    // Volume is the divisor below, so a net without a positive capacity is turned away together
    // with ids outside the catalogue. The ring then keeps its last value.
    if (net < 0 || static_cast<size_t>(net) >= gm->game_nets.size() ||
        gm->game_nets[static_cast<size_t>(net)].Volume <= 0.0f) {
        tl::Debug::LogError("keep-net ring: net " + std::to_string(net) + " has no capacity in the catalogue");
        return;
    }
    // For example, 3 kg in a net for 12 kg gives 0.25. The value is not clamped here.
    ring->value = player.GetTotalFishVolumeNet() / gm->game_nets[static_cast<size_t>(net)].Volume;
}

void TruncateContainer(tl::GameObject* parent) {
    if (!parent) return;
    tl::Transform* t = parent->transform();
    // Counting upwards works because destruction waits for the end of the frame, so childCount and
    // the indices stay put. If children were removed at once, the loop would skip every second
    // one.
    for (int i = 0; i < t->childCount(); ++i) tl::Object::Destroy(t->GetChild(i)->gameObject());
}

// The prize is paid at the very end, so each early return, from a missing template to a missing
// FishRecordPanel, also means that no coins are added. In the last case the pop-up is already on
// screen and stays there.
void ShowReachFishRecord(ActiveEqupment& equipment, int fish_id, float fish_weight, int type_reach) {
    if (!equipment.reachFishRecordPrefab) return;
    GameManager* gm = GameManager::Instance();
    const GameFish* fish = gm ? Species(*gm, fish_id) : nullptr;
    if (!fish) {
        tl::Debug::LogError("record pop-up: no species " + std::to_string(fish_id) + " in the catalogue");
        return;
    }
    tl::GameObject* canvas = tl::GameObject::Find("Canvas");
    if (!canvas) {
        tl::Debug::LogError("record pop-up: the scene has no object named \"Canvas\"");
        return;
    }
    tl::GameObject* popup = tl::Instantiate(*equipment.reachFishRecordPrefab, canvas->transform());
    if (auto* rect = popup->GetComponent<tl::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
    // Last in the canvas's child order, so that the pop-up is drawn over its siblings.
    popup->transform()->SetAsLastSibling();
    auto* panel = popup->GetComponentInChildren<FishRecordPanel>(true);
    if (!panel) {
        tl::Debug::LogError("record pop-up template carries no FishRecordPanel");
        return;
    }
    if (panel->fishImage) panel->fishImage->sprite = Icon(fish->Icon);
    // gm needs no check from here on: fish is non-null only if gm was.
    SetText(panel->fishText, GetText(fish->Language_key_name) + " " + gm->ConvertWeight(fish_weight));
    switch (type_reach) {
        case 0:
            SetText(panel->mainText, GetText("REACH_FISH_OWN_RECORD"));
            SetText(panel->prizeText, "+ 50");
            // The amount is written twice, in the prize text and in the payment, so the two must
            // be changed together.
            gm->PlayerData_.AddSubCoins(50);
            break;
        case 1:
            SetText(panel->mainText, GetText("REACH_FISH_RECORD"));
            SetText(panel->prizeText, "+ 500");
            gm->PlayerData_.AddSubCoins(500);
            break;
        case 2:
            SetText(panel->mainText, GetText("SET_FISH_RECORD"));
            if (panel->coinsPrize) panel->coinsPrize->SetActive(false);
            break;
        default:
            break;
    }
}

}  // namespace KeepNet
