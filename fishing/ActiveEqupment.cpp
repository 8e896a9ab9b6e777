/*
 * Changing a rod, reel, float, hook or bait follows one pattern: check the catalogue id, destroy
 * the old model, build the new one under its attach point, store the id and refresh the button.
 * Choices cascade: a rod rebuilds the reel, the reel reapplies the line, and a bait decides the
 * fishing method and with it the hook and whether the float shows. Losses go through
 * SubCurrentPlayerItem, which lowers the stock and leaves a pending badge for FixedUpdate to show
 * once the angler is idle. Panels and buttons are reached through the optional callbacks in
 * EquipmentHooks.
 */
#include "fishing/ActiveEqupment.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/ButtonAddSubPanel.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishManager.h"
#include "fishing/KeepNet.h"
#include "fishing/FishingScript.h"
#include "fishing/EquipmentRope.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Real.h"
#include "fishing/Rod.h"
#include "fishing/SteeringWheel.h"

namespace {

// The game manager doubles as the catalogue. This and Player() can return null when there is no
// manager, so callers test the result before using it.
Catalogue* Cat() { return GameManager::Instance(); }
PlayerData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerData_ : nullptr;
}

// An icon by resource path; icons not made yet read as none, without an error each time.
std::shared_ptr<tl::Sprite> Icon(const std::string& path) {
    if (path.empty() || !tl::CurrentResources().Has<tl::Sprite>(path)) return nullptr;
    return tl::Resources::Load<tl::Sprite>(path);
}

// Removes the model at once and empties the reference. ChangeRod looks up points by tag right
// after building, and the old rod must not be there to be found instead.
void DestroyNow(tl::Ref<tl::GameObject>& model) {
    if (model) tl::Engine::Current().DestroyNow(model.get());
    model.reset();
}

void DisableRootBoxCollider(tl::GameObject* model) {
    if (auto* box = model->GetComponent<tl::BoxCollider>()) box->SetEnabled(false);
}

// Accepts 0 to count - 1: with 3 entries, ids 0, 1 and 2 pass while -1 and 3 are logged and
// refused. An empty list refuses every id. The Change methods call it before destroying anything,
// so a bad id leaves the present tackle in place.
bool ValidId(int id, size_t count, const char* kind) {
    if (id >= 0 && static_cast<size_t>(id) < count) return true;
    tl::Debug::LogError(std::string("ActiveEqupment: no ") + kind + " with id " + std::to_string(id));
    return false;
}

}  // namespace

// One set of callbacks per engine. Any of them may be unset, so the code here tests a callback
// before calling it.
EquipmentHooks& EquipmentHooks::Current() { return tl::Engine::Current().Global<EquipmentHooks>(); }

// Looked up on each call rather than cached; null when the angler object has no such component.
FishingScript* ActiveEqupment::Fishing() const { return gameObject()->GetComponent<FishingScript>(); }
FishManager* ActiveEqupment::Fish() const { return gameObject()->GetComponent<FishManager>(); }

// ---- start ----

void ActiveEqupment::Start() {
    // The order below matters. currentReelId must be set before ChangeRod, which passes it to
    // ChangeReel, and that in turn loads the stored line. The float is built before the bait
    // because ChangeBait hides or shows it. The hook has no call of its own here: ChangeBait
    // builds it for float fishing.
    if (PlayerData* p = Player()) {
        currentCatapultId = p->idcurrentCatapult;
        currentNetId = p->idcurrentNet;
    }
    currentReelId = tl::SecurePrefs::GetInt("CurrentREEL", 0);
    ChangeRod(tl::SecurePrefs::GetInt("CurrentROD", 0));
    ChangeFloat(tl::SecurePrefs::GetInt("CurrentFLOAT", 0));
    ChangeBait(tl::SecurePrefs::GetInt("CurrentBAIT", 0));
    Invoke(&ActiveEqupment::UpdateNetButtonProgressBar, 0.5f);
    Invoke(&ActiveEqupment::UpdateGraphicsSetting, 0.1f);
}

// ---- building tackle ----

tl::GameObject* ActiveEqupment::Build(const std::string& model, tl::GameObject* attach, bool containerRotation) {
    // Returns null for an empty path, a missing attach point or a prefab that doesn't load; the
    // callers then stop before storing the new id.
    if (model.empty() || !attach) return nullptr;
    std::shared_ptr<tl::Prefab> prefab = tl::Resources::Load<tl::Prefab>(model);
    if (!prefab) return nullptr;
    // Made under its attach point in its own pose first, so the template's pose can be copied back.
    tl::GameObject* root = tl::Instantiate(*prefab, attach->transform());
    // Every build overwrites this saved pose, so a caller must copy back what it needs before
    // another model is built. ChangeRod does so before ChangeReel, and ChangeBait before
    // ChangeHook.
    templatePosition_ = root->transform()->localPosition();
    templateRotation_ = root->transform()->localRotation();
    // Moves the model onto the attach point in world space. Callers then restore the template's
    // local rotation, and for the rod, hook and bait its local position too; the float and reel
    // stay exactly on the attach point.
    root->transform()->SetPosition(attach->transform()->position());
    root->transform()->SetRotation(containerRotation ? attach->transform()->rotation() : tl::Quat::identity());
    return root;
}

// Tells the button code which tackle type changed and with what icon. The flag is passed as true
// for rod, reel, line and bait, and as false for float and hook.
void ActiveEqupment::RefreshButtons(std::string_view itemType, bool refreshInteractable, const std::string& icon) {
    auto& hooks = EquipmentHooks::Current();
    if (hooks.tackleChanged) hooks.tackleChanged(itemType, refreshInteractable, icon);
}

// Makes the present stock the ring's full mark, so the ring measures use since the item was last
// chosen. With 12 in stock the start amount becomes 12 and the ring 12 / 12 = 1. Types without a
// ring, such as a rod, are ignored.
void ActiveEqupment::SetRing(std::string_view itemType, int itemId) {
    BindCircleForImage* ring = nullptr;
    int* startAmount = nullptr;
    if (itemType == "Line") ring = lineBtnProgress.get(), startAmount = &currentLineStartAmount;
    if (itemType == "Hook") ring = hookBtnProgress.get(), startAmount = &currentHookStartAmount;
    if (itemType == "Float") ring = floatBtnProgress.get(), startAmount = &currentFloatStartAmount;
    if (itemType == "Bait") ring = baitBtnProgress.get(), startAmount = &currentBaitStartAmount;
    if (!startAmount) return;
    const int stock = GetAmountPlayerItem(itemType, itemId);
    *startAmount = stock;
    // With no stock the ring keeps its value, and the start amount of 0 makes later updates of the
    // ring do nothing.
    if (stock != 0) SetupProgressDownValueBtn(ring, static_cast<float>(stock), static_cast<float>(stock));
}

// Builds the rod, hands its line points and casting range to FishingScript, then rebuilds the
// reel, which hangs on the rod's own container and so can't be carried over by itself.
void ActiveEqupment::ChangeRod(int rod_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(rod_id, cat->game_rods.size(), "rod")) return;
    DestroyNow(currentRod);
    const GameItemRod& entry = cat->game_rods[static_cast<size_t>(rod_id)];
    tl::GameObject* model = Build(entry.Model, rodContainer.get(), true);
    if (!model) return;
    // Set before ChangeReel is called below, because that method returns at once when there is no
    // current rod.
    currentRod = model;
    model->transform()->SetLocalPosition(templatePosition_);
    DisableRootBoxCollider(model);
    const Rod* rod = model->GetComponent<Rod>();
    // A model without a Rod component gets the fallback length. The same value goes to
    // FishingScript and to the rope's first node, which keeps the two in step.
    const float restLength = rod ? rod->rod_line_lenght : 1.22f;
    if (FishingScript* fs = Fishing()) {
        // These tag lookups need the new model to exist already and the old one to be gone.
        fs->linePoint = tl::GameObject::FindWithTag("LinePoint");
        fs->lineRodAttach = tl::GameObject::FindWithTag("AttachLinePoint");
        fs->startLineLenght = restLength;
        fs->throwMaxRange = entry.range_cast;
    }
    if (LineRope rope = EquipmentLineRope(Fishing()); HasRope(rope)) SetRopeNodeLength(rope, 0, restLength);
    model->transform()->SetLocalRotation(templateRotation_);
    currentRodTenson = entry.Tenson;
    // Done after the rod has its final local pose, so the rope is anchored to the point where it
    // will stay.
    attachLineStartPoint();
    currentRodId = rod_id;
    tl::SecurePrefs::SetInt("CurrentROD", rod_id);
    // Puts the reel in use onto the new rod; ChangeReel goes on to apply the stored line, so one
    // rod change also refreshes the reel and line buttons.
    ChangeReel(currentReelId);
    RefreshButtons("Rod", true, entry.Icon);
}

// Needs a rod, since the attach point belongs to the rod's Rod component. Without that component
// Build gets a null attach point and no reel is made.
void ActiveEqupment::ChangeReel(int reel_id) {
    if (!currentRod) return;
    Catalogue* cat = Cat();
    if (!cat || !ValidId(reel_id, cat->game_reels.size(), "reel")) return;
    DestroyNow(currentReel);
    const GameItemReel& entry = cat->game_reels[static_cast<size_t>(reel_id)];
    const Rod* rod = currentRod->GetComponent<Rod>();
    tl::GameObject* model = Build(entry.Model, rod ? rod->reelContainer.get() : nullptr, false);
    if (!model) return;
    currentReel = model;
    model->transform()->SetLocalRotation(templateRotation_);
    DisableRootBoxCollider(model);
    currentReelId = reel_id;
    tl::SecurePrefs::SetInt("CurrentREEL", reel_id);
    // The new model has its own spool, so the line is applied again to give it the line's
    // material.
    ChangeLine(tl::SecurePrefs::GetInt("CurrentLINE", 0));
    RefreshButtons("Reel", true, entry.Icon);
}

// A line has no model of its own: it is a material shared by the rope and the reel's spool, plus a
// tension value. It can therefore be changed without a reel, and ChangeReel calls it again when
// one is built.
void ActiveEqupment::ChangeLine(int line_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(line_id, cat->game_lines.size(), "line")) return;
    const GameItemLines& entry = cat->game_lines[static_cast<size_t>(line_id)];
    currentLineId = line_id;
    tl::SecurePrefs::SetInt("CurrentLINE", line_id);
    // An entry without a material leaves currentLine null. The rope is still given that null,
    // while the spool below keeps the material it has.
    currentLine = entry.Material_line.empty() ? nullptr : tl::Resources::Load<tl::Material>(entry.Material_line);
    currentLineTenson = entry.Tenson;
    SetRopeMaterial(EquipmentLineRope(Fishing()), currentLine);
    if (currentReel) {
        if (const Real* reel = currentReel->GetComponent<Real>(); reel && reel->LineSzpula && currentLine)
            if (auto* spool = reel->LineSzpula->GetComponent<tl::MeshRenderer>()) spool->material = currentLine;
    }
    RefreshButtons("Line", true, entry.Icon);
    SetRing("Line", line_id);
}

// Swaps the float model and stores the choice. The template's local position is not copied back,
// so the float sits right on its container.
void ActiveEqupment::ChangeFloat(int float_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(float_id, cat->game_floats.size(), "float")) return;
    DestroyNow(currentFloat);
    const GameItemFloat& entry = cat->game_floats[static_cast<size_t>(float_id)];
    tl::GameObject* model = Build(entry.Model, floatContainer.get(), false);
    if (!model) return;
    currentFloat = model;
    DisableRootBoxCollider(model);
    model->transform()->SetLocalRotation(templateRotation_);
    currentFloatId = float_id;
    tl::SecurePrefs::SetInt("CurrentFLOAT", float_id);
    RefreshButtons("Float", false, entry.Icon);
    SetRing("Float", float_id);
}

// Called by ChangeBait with the stored hook when the bait is for float fishing, and with 0 when
// the last hook is lost.
void ActiveEqupment::ChangeHook(int hook_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(hook_id, cat->game_hooks.size(), "hook")) return;
    DestroyNow(currentHook);
    const GameItemHook& entry = cat->game_hooks[static_cast<size_t>(hook_id)];
    tl::GameObject* model = Build(entry.Model, hookContainer.get(), false);
    if (!model) return;
    currentHook = model;
    DisableRootBoxCollider(model);
    model->transform()->SetLocalRotation(templateRotation_);
    model->transform()->SetLocalPosition(templatePosition_);
    currentHookId = hook_id;
    tl::SecurePrefs::SetInt("CurrentHOOK", hook_id);
    RefreshButtons("Hook", false, entry.Icon);
    SetRing("Hook", hook_id);
}

// Besides swapping the bait, settles the fishing method: a spinning bait works without hook and
// float, any other needs both. Hook and float therefore have to follow each bait change.
void ActiveEqupment::ChangeBait(int bait_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(bait_id, cat->game_baits.size(), "bait")) return;
    DestroyNow(currentBait);
    const GameItemBaits& entry = cat->game_baits[static_cast<size_t>(bait_id)];
    tl::GameObject* model = Build(entry.Model, baitContainer.get(), false);
    if (!model) return;
    currentBait = model;
    DisableRootBoxCollider(model);
    model->transform()->SetLocalRotation(templateRotation_);
    model->transform()->SetLocalPosition(templatePosition_);
    currentBaitId = bait_id;
    tl::SecurePrefs::SetInt("CurrentBAIT", bait_id);
    FishingScript* fs = Fishing();
    if (entry.isSpinningMethod) {
        // The hook's model goes, but its id and stored choice stay, so the next float-fishing bait
        // brings the same hook back. The float is merely deactivated and needs no rebuild.
        DestroyNow(currentHook);
        if (currentFloat) currentFloat->SetActive(false);
        if (fs) fs->Method = FishingMethod::Spinning;
    } else {
        if (currentFloat && !currentFloat->activeSelf()) currentFloat->SetActive(true);
        if (fs) fs->Method = FishingMethod::Float;
        // Runs after the bait's pose is restored, because building the hook overwrites the saved
        // template pose.
        ChangeHook(tl::SecurePrefs::GetInt("CurrentHOOK", 0));
    }
    RefreshButtons("Bait", true, entry.Icon);
    SetRing("Bait", bait_id);
}

// Unlike the other tackle, the sonar is not stored in the preferences and has no button refresh or
// ring; the choice lasts as long as this component.
void ActiveEqupment::ChangeSonar(int sonar_id) {
    Catalogue* cat = Cat();
    if (!cat || !ValidId(sonar_id, cat->game_sonars.size(), "sonar")) return;
    DestroyNow(currentSonar);
    const GameItemSonars& entry = cat->game_sonars[static_cast<size_t>(sonar_id)];
    // The hand object is switched on first, as it is the sonar's parent.
    if (sonarHand) sonarHand->SetActive(true);
    tl::GameObject* model = Build(entry.Model, sonarHand.get(), false);
    if (!model) return;
    currentSonar = model;
    model->transform()->SetLocalRotation(tl::Quat::identity());
    currentSonarId = sonar_id;
}

// Steps through the catalogue and wraps: with 4 floats, id 1 gives 2 and id 3 gives 0. The
// comparison also brings an id beyond the end back to 0. Stock is not looked at.
void ActiveEqupment::NextFloat() {
    Catalogue* cat = Cat();
    if (!cat || cat->game_floats.empty()) return;
    const int last = static_cast<int>(cat->game_floats.size()) - 1;
    ChangeFloat(currentFloatId >= last ? 0 : currentFloatId + 1);
}

// Wraps like NextFloat, but since it goes through ChangeBait a step can also switch the fishing
// method.
void ActiveEqupment::NextBait() {
    Catalogue* cat = Cat();
    if (!cat || cat->game_baits.empty()) return;
    const int last = static_cast<int>(cat->game_baits.size()) - 1;
    ChangeBait(currentBaitId >= last ? 0 : currentBaitId + 1);
}

// Ties the rope's start to the object tagged LinePoint. Does nothing while there is no rope, so
// ChangeRod can call it at any time.
void ActiveEqupment::attachLineStartPoint() {
    LineRope rope = EquipmentLineRope(Fishing());
    if (!HasRope(rope)) return;
    SetRopeStartAnchor(rope, tl::GameObject::FindWithTag("LinePoint"));
}

// ---- stock and rings ----

int ActiveEqupment::GetAmountPlayerItem(std::string_view item_type, int item_id) const {
    // Returns the amount of the first entry with this id. A missing player, an unknown type and an
    // item the player doesn't own all give 0, so callers can't tell these cases apart.
    const PlayerData* p = Player();
    if (!p) return 0;
    const std::vector<CStock>* list = nullptr;
    if (item_type == "Bait") list = &p->PlayerBaits;
    else if (item_type == "Line") list = &p->PlayerLines;
    else if (item_type == "Hook") list = &p->PlayerHooks;
    else if (item_type == "Float") list = &p->PlayerFloats;
    if (!list) return 0;
    for (const CStock& e : *list)
        if (e.ID == item_id) return e.Ilosc;
    return 0;
}

// Sets the ring to the share that is left: 3 of 12 gives 0.25. A value below 1 shows a full ring,
// and a maximum of 0 leaves the ring alone, which avoids dividing by zero.
void ActiveEqupment::SetupProgressDownValueBtn(BindCircleForImage* ring, float value, float max_value) {
    if (!ring || max_value == 0) return;
    ring->value = value < 1 ? 1.0f : value / max_value;
}

// Gathers the item in use, its ring and its pending-badge fields by type, so the steps after the
// branches are the same for all four types. Unknown types return without effect.
void ActiveEqupment::SubCurrentPlayerItem(std::string_view item_type, int amount) {
    Catalogue* cat = Cat();
    PlayerData* p = Player();
    if (!cat || !p) return;
    int id = 0, startAmount = 0;
    BindCircleForImage* ring = nullptr;
    std::string icon;
    bool* pending = nullptr;
    std::shared_ptr<tl::Sprite>* pendingIcon = nullptr;
    std::string* pendingText = nullptr;
    if (item_type == "Bait") {
        id = currentBaitId, startAmount = currentBaitStartAmount, ring = baitBtnProgress.get();
        pending = &isLostBaitShow, pendingIcon = &lostBaitLastIcon, pendingText = &lostBaitLastText;
        if (id > 0 && static_cast<size_t>(id) < cat->game_baits.size()) icon = cat->game_baits[static_cast<size_t>(id)].Icon;
    } else if (item_type == "Line") {
        id = currentLineId, startAmount = currentLineStartAmount, ring = lineBtnProgress.get();
        pending = &isLostLineShow, pendingIcon = &lostLineLastIcon, pendingText = &lostLineLastText;
        if (id > 0 && static_cast<size_t>(id) < cat->game_lines.size()) icon = cat->game_lines[static_cast<size_t>(id)].Icon;
    } else if (item_type == "Hook") {
        id = currentHookId, startAmount = currentHookStartAmount, ring = hookBtnProgress.get();
        pending = &isLostHookShow, pendingIcon = &lostHookLastIcon, pendingText = &lostHookLastText;
        if (id > 0 && static_cast<size_t>(id) < cat->game_hooks.size()) icon = cat->game_hooks[static_cast<size_t>(id)].Icon;
    } else if (item_type == "Float") {
        id = currentFloatId, startAmount = currentFloatStartAmount, ring = floatBtnProgress.get();
        pending = &isLostFloatShow, pendingIcon = &lostFloatLastIcon, pendingText = &lostFloatLastText;
        if (id > 0 && static_cast<size_t>(id) < cat->game_floats.size()) icon = cat->game_floats[static_cast<size_t>(id)].Icon;
    } else {
        return;
    }
    // Leaves before the badge is set, so id 0 neither loses stock nor shows a loss.
    if (id == 0) return;  // starter tackle is never used up

    // Fills the fields that ShowPendingBadges reads later. There is one slot per type, so a second
    // loss of the same type before the badge appears replaces the first instead of queueing behind
    // it.
    const bool line = item_type == "Line";
    *pending = true;
    *pendingIcon = Icon(icon);
    *pendingText = line ? "-" + std::to_string(amount) : "-1";

    // Read before the subtraction: a count of 1 here means this loss takes the last piece.
    const int before = GetAmountPlayerItem(item_type, id);
    p->AddSubItem(id, std::string(item_type), -amount);
    if (line ? before <= 1 : before == 1) {
        // Falls back to the starter item. The Change call also stores id 0 as the choice and sets
        // up the ring for the new item, so the ring update at the end must be skipped.
        if (item_type == "Bait") ChangeBait(0);
        else if (item_type == "Hook") ChangeHook(0);
        else if (item_type == "Float") ChangeFloat(0);
        else ChangeLine(0);
        return;
    }
    // Measured against the amount in stock when the item was chosen: 10 at the start and 9 now
    // gives 0.9.
    SetupProgressDownValueBtn(ring, static_cast<float>(GetAmountPlayerItem(item_type, id)), static_cast<float>(startAmount));
}

// ---- badges ----

void ActiveEqupment::FixedUpdate() {
    // The boat cursor is tracked during placement alone, while badges are checked on every fixed
    // step.
    if (isSetingBoatPosition) ShowPlacesBoatOnWater();
    ShowPendingBadges();
}

void ActiveEqupment::ShowPendingBadges() {
    // Holds badges back until both FishingScript and FishManager are idle; a missing component
    // counts as idle. Flags raised in the meantime stay set, so a loss during a catch shows up
    // afterwards.
    const FishingScript* fs = Fishing();
    const FishManager* fm = Fish();
    if ((fs && fs->Mode != FishingMode::Idle) || (fm && fm->fishState != FishState::OnIdle)) return;
    auto ringObject = [](const tl::Ref<BindCircleForImage>& ring) -> tl::Transform* {
        return ring ? ring->transform() : nullptr;
    };
    // Each flag is cleared before its badge is made, so a badge is tried once and not on every
    // step. The checks are independent, and several badges can appear in the same step over
    // different buttons.
    if (isAddFishNetShow) {
        isAddFishNetShow = false;
        CreateBlinkButtonPanel(addFishNetBlinkPrefab, addFishNetShowIcon, "", fishNetButton ? fishNetButton->transform() : nullptr);
    }
    if (isLostBaitShow) {
        isLostBaitShow = false;
        CreateBlinkButtonPanel(subItemBlinkPrefab, lostBaitLastIcon, lostBaitLastText, ringObject(baitBtnProgress));
    }
    if (isLostLineShow) {
        isLostLineShow = false;
        CreateBlinkButtonPanel(subItemBlinkPrefab, lostLineLastIcon, lostLineLastText, ringObject(lineBtnProgress));
    }
    if (isLostHookShow) {
        isLostHookShow = false;
        CreateBlinkButtonPanel(subItemBlinkPrefab, lostHookLastIcon, lostHookLastText, ringObject(hookBtnProgress));
    }
    if (isLostFloatShow) {
        isLostFloatShow = false;
        CreateBlinkButtonPanel(subItemBlinkPrefab, lostFloatLastIcon, lostFloatLastText, ringObject(floatBtnProgress));
    }
}

void ActiveEqupment::CreateBlinkButtonPanel(const std::shared_ptr<tl::Prefab>& panel,
                                            const std::shared_ptr<tl::Sprite>& itemIcon, const std::string& itemtext,
                                            tl::Transform* buttonParent) {
    // A missing prefab or button drops the badge silently; the caller has already cleared its
    // flag.
    if (!panel || !buttonParent) return;
    // The template's own pose is its place over the button.
    tl::GameObject* badge = tl::Instantiate(*panel, buttonParent);
    auto* b = badge->GetComponent<ButtonAddSubPanel>();
    // A prefab without a ButtonAddSubPanel still appears, with its own picture and text.
    if (!b) return;
    if (b->itemImage) b->itemImage->sprite = itemIcon;
    if (b->itemCountText) b->itemCountText->text = itemtext;
}

// ---- rod, graphics, controls ----

void ActiveEqupment::HideShowRod(bool visable) {
    // Goes through the containers instead of the current models, which covers whatever float, bait
    // or hook is attached at the moment.
    auto apply = [visable](const tl::Ref<tl::GameObject>& root) {
        if (!root) return;
        for (auto* r : root->GetComponentsInChildren<tl::MeshRenderer>(true)) r->SetEnabled(visable);
    };
    apply(currentRod);
    apply(floatContainer);
    apply(baitContainer);
    apply(hookContainer);
    SetRopeVisible(EquipmentLineRope(Fishing()), visable);
}

void ActiveEqupment::UpdateGraphicsSetting() {
    // Joystick and wheel take opposite sides: 0 puts the joystick left and the wheel right, 1 the
    // reverse. Any other value leaves both where they are, though the graphics quality is still
    // applied.
    PlayerData* p = Player();
    if (!p) return;
    p->SetGraphicsQuality();
    const char* joystickSide = nullptr;
    const char* wheelSide = nullptr;
    if (p->joystick_side == 0) joystickSide = "Left", wheelSide = "Right";
    if (p->joystick_side == 1) joystickSide = "Right", wheelSide = "Left";
    if (!joystickSide) return;
    if (joystick) joystick->SetObjectPosition(joystickSide);
    if (wheel) wheel->SetObjectPosition(wheelSide);
}

// ---- boats ----

void ActiveEqupment::ShowPlacesBoatOnWater() {
    // Runs on each fixed step during placement. A closed panel, or no callback to ask, removes the
    // cursor.
    auto& hooks = EquipmentHooks::Current();
    if (!(hooks.downPanelView && hooks.downPanelView())) {
        DestroyBoatUICurrsor();
        return;
    }
    tl::Camera* cam = tl::Camera::main();
    if (!cam) return;
    tl::RaycastHit hit;
    // The ray reaches 10 units. A miss leaves the cursor where it was, while hitting something
    // other than water removes it.
    if (!tl::Physics::Raycast(cam->ScreenPointToRay(tl::Vec2(tl::Input::mousePosition())), hit, 10.0f)) return;
    if (!hit.gameObject() || !hit.gameObject()->CompareTag("Water")) {
        DestroyBoatUICurrsor();
    } else if (tl::Input::GetMouseButton(0)) {
        // Holding the button over water moves the cursor along; releasing it leaves the cursor at
        // the last point for SetBoatOnWater to use.
        DrawBoatPointUICurrsor(hit.point);
    }
}

// Moves the existing cursor if there is one, so at most one is on the water at a time.
void ActiveEqupment::DrawBoatPointUICurrsor(tl::Vec3 point) {
    if (current_boat_cursor) {
        current_boat_cursor->transform()->SetPosition(point);
        return;
    }
    if (BoatSetPointer) current_boat_cursor = tl::Instantiate(*BoatSetPointer, point, tl::Quat::identity());
}

// Emptying the reference right away lets the next draw create a new cursor. Calling this with no
// cursor does no harm.
void ActiveEqupment::DestroyBoatUICurrsor() {
    if (current_boat_cursor) tl::Object::Destroy(current_boat_cursor.get());
    current_boat_cursor.reset();
}

void ActiveEqupment::SetBoatOnWater() {
    // Needs a boat shown in the info panel and a cursor already placed; otherwise nothing changes.
    auto& hooks = EquipmentHooks::Current();
    const std::string type = hooks.currentItemTypeInInfoPanel ? hooks.currentItemTypeInInfoPanel() : "";
    if (type != "Boat" || !current_boat_cursor) return;
    Catalogue* cat = Cat();
    const int id = hooks.currentItemIdInInfoPanel ? hooks.currentItemIdInInfoPanel() : 0;
    if (!cat || !ValidId(id, cat->game_boats.size(), "boat")) return;
    // A boat already on the water is replaced, so there is one at a time.
    if (currentBoat) tl::Object::Destroy(currentBoat.get());
    currentBoat.reset();
    const std::string& model = cat->game_boats[static_cast<size_t>(id)].Model;
    if (auto prefab = model.empty() ? nullptr : tl::Resources::Load<tl::Prefab>(model)) {
        currentBoat = tl::Instantiate(*prefab, transform()->position(), tl::Quat::identity());
        // The cursor supplies the boat's position, so it must not be destroyed until after this.
        currentBoat->transform()->SetPosition(current_boat_cursor->transform()->position());
    }
    // Reached even when the entry has no model: the cursor and panel still close, and no boat is
    // left.
    DestroyBoatUICurrsor();
    if (hooks.downPanelClose) hooks.downPanelClose();
}

void ActiveEqupment::ExitBoat() {
    // Works without a boat too: the angler is still moved to the terrain point kept by
    // FishingScript, with walking, turning, the right hand and the rod all restored.
    if (currentBoat) tl::Object::Destroy(currentBoat.get());
    currentBoat.reset();
    FishingScript* fs = Fishing();
    if (fs) {
        if (auto* cc = fs->gameObject()->GetComponent<tl::CharacterController>()) cc->SetEnabled(true);
        fs->transform()->SetPosition(fs->colideBoatPointTerrain);
        fs->isBlockRotation = false;
        fs->HideShowRightHand(true);
    }
    HideShowRod(true);
}

// ---- panels ----

void ActiveEqupment::GamePauseSet() {
    auto& hooks = EquipmentHooks::Current();
    // The panel animation is restarted before the pause panel is shown.
    if (hooks.restartAnimPanel) hooks.restartAnimPanel();
    if (hooks.showPanel) hooks.showPanel("PausePanel");
}

void ActiveEqupment::GamePauseUnSet() {
    if (auto& h = EquipmentHooks::Current().hidePanel) h("PausePanel");
}

void ActiveEqupment::GameSidebarSet() {
    if (auto& h = EquipmentHooks::Current().showPanel) h("SidebarPanel");
}

void ActiveEqupment::GameSettingSet() {
    if (auto& h = EquipmentHooks::Current().showPanel) h("SettingPanel");
}

// ---- keep net ----

void ActiveEqupment::KeepFishBtn() { KeepNet::KeepFishBtn(*this); }
// The keep-net methods hand this component to KeepNet, which does the work. Being members, they
// can also be scheduled with Invoke, as Start does with UpdateNetButtonProgressBar.
void ActiveEqupment::ReleaseFishBtn() { KeepNet::ReleaseFishBtn(*this); }
void ActiveEqupment::ShowFishNet() { KeepNet::ShowFishNet(*this); }
void ActiveEqupment::UpdateFishNet() { KeepNet::UpdateFishNet(*this); }
void ActiveEqupment::UpdateNetButtonProgressBar() { KeepNet::UpdateNetButtonProgressBar(*this); }
void ActiveEqupment::TruncateContainer(tl::GameObject* parent) { KeepNet::TruncateContainer(parent); }
void ActiveEqupment::ShowReachFishRecord(int fish_id, float fish_weight, int type_reach) {
    KeepNet::ShowReachFishRecord(*this, fish_id, fish_weight, type_reach);
}
