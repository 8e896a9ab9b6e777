#pragma once
// The tackle in the angler's hands: builds the chosen rod, reel, line, float, hook and bait models
// from the stored choices, keeps track of what is in use, subtracts tackle lost while fishing and
// falls back to the unlimited starter items. Also the tackle rings and loss badges of the fishing
// screen, hiding the rod, boat placement, the graphics level and the joystick side, and the keep net
// (KeepFishBtn, ReleaseFishBtn). On the angler object beside FishingScript and FishManager.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Transform;
struct Material;
struct Prefab;
struct Sprite;
}  // namespace tl

class OriginJoystick;
class SteeringWheel;
class BindCircleForImage;
class FishingScript;
class FishManager;

class ActiveEqupment : public tl::Component {
public:
    tl::Ref<OriginJoystick> joystick;
    tl::Ref<SteeringWheel> wheel;
    tl::Ref<tl::GameObject> rodContainer;     // attach point in the angler's hand
    tl::Ref<tl::GameObject> floatContainer;   // attach points at the end of the line
    tl::Ref<tl::GameObject> baitContainer;
    tl::Ref<tl::GameObject> hookContainer;
    tl::Ref<tl::GameObject> sonarHand;
    tl::Ref<tl::GameObject> currentRod;
    tl::Ref<tl::GameObject> currentFloat;
    tl::Ref<tl::GameObject> currentBait;
    std::shared_ptr<tl::Material> currentLine;
    tl::Ref<tl::GameObject> currentReel;
    tl::Ref<tl::GameObject> currentHook;
    tl::Ref<tl::GameObject> currentBoat;
    tl::Ref<tl::GameObject> currentSonar;
    int currentRodId = 0;
    int currentFloatId = 0;
    int currentBaitId = 0;
    int currentLineId = 0;
    float currentLineTenson = 0.0f;
    float currentRodTenson = 0.0f;
    int currentReelId = 0;
    int currentHookId = 0;
    int currentNetId = 0;
    int currentSonarId = 0;
    int currentCatapultId = 0;
    tl::Ref<tl::GameObject> fishNetPanel;
    tl::Ref<tl::GameObject> fishNetItemsContainer;
    std::shared_ptr<tl::Prefab> fishItemPrefab;
    tl::Ref<tl::GameObject> fishNetButton;
    std::shared_ptr<tl::Prefab> BoatSetPointer;
    int currentLineStartAmount = 0;
    int currentHookStartAmount = 0;
    int currentFloatStartAmount = 0;
    int currentBaitStartAmount = 0;
    tl::Ref<BindCircleForImage> lineBtnProgress;
    tl::Ref<BindCircleForImage> hookBtnProgress;
    tl::Ref<BindCircleForImage> floatBtnProgress;
    tl::Ref<BindCircleForImage> baitBtnProgress;
    std::shared_ptr<tl::Prefab> subItemBlinkPrefab;
    std::shared_ptr<tl::Prefab> addFishNetBlinkPrefab;
    std::shared_ptr<tl::Prefab> reachFishRecordPrefab;
    bool isLostBaitShow = false;
    std::shared_ptr<tl::Sprite> lostBaitLastIcon;
    std::string lostBaitLastText;
    bool isLostLineShow = false;
    std::shared_ptr<tl::Sprite> lostLineLastIcon;
    std::string lostLineLastText;
    bool isLostHookShow = false;
    std::shared_ptr<tl::Sprite> lostHookLastIcon;
    std::string lostHookLastText;
    bool isLostFloatShow = false;
    std::shared_ptr<tl::Sprite> lostFloatLastIcon;
    std::string lostFloatLastText;
    bool isAddFishNetShow = false;
    std::shared_ptr<tl::Sprite> addFishNetShowIcon;
    bool isSetingBoatPosition = false;
    tl::Ref<tl::GameObject> current_boat_cursor;

    void Start() override;
    void FixedUpdate() override;

    void ChangeRod(int rod_id);
    void ChangeReel(int reel_id);
    void ChangeLine(int line_id);
    void ChangeFloat(int float_id);
    void ChangeHook(int hook_id);
    void ChangeBait(int bait_id);
    void ChangeSonar(int sonar_id);
    void NextFloat();
    void NextBait();
    int GetAmountPlayerItem(std::string_view item_type, int item_id) const;
    void SubCurrentPlayerItem(std::string_view item_type, int amount);
    void CreateBlinkButtonPanel(const std::shared_ptr<tl::Prefab>& panel, const std::shared_ptr<tl::Sprite>& itemIcon,
                                const std::string& itemtext, tl::Transform* buttonParent);
    void SetupProgressDownValueBtn(BindCircleForImage* current_btn_bind, float value, float max_value);
    void HideShowRod(bool visable);
    void UpdateGraphicsSetting();
    void ShowPlacesBoatOnWater();
    void DrawBoatPointUICurrsor(tl::Vec3 point);
    void DestroyBoatUICurrsor();
    void SetBoatOnWater();
    void ExitBoat();
    void GamePauseSet();
    void GamePauseUnSet();
    void GameSidebarSet();
    void GameSettingSet();
    void attachLineStartPoint();

    // The keep net (fishing/KeepNet.h does the work).
    void KeepFishBtn();      // into the keep net if it fits, then the fish controller resets
    void ReleaseFishBtn();   // reported, then back into the water
    void ShowFishNet();      // opens the keep-net list
    void UpdateFishNet();    // rebuilds its rows
    void UpdateNetButtonProgressBar();
    void TruncateContainer(tl::GameObject* parent);
    void ShowReachFishRecord(int fish_id, float fish_weight, int type_reach);

private:
    FishingScript* Fishing() const;
    FishManager* Fish() const;
    tl::GameObject* Build(const std::string& model, tl::GameObject* attach, bool containerRotation);
    void RefreshButtons(std::string_view itemType, bool refreshInteractable, const std::string& icon);
    void SetRing(std::string_view itemType, int itemId);
    void ShowPendingBadges();
    tl::Vec3 templatePosition_{};  // the local pose the last built template came with
    tl::Quat templateRotation_{};
};
