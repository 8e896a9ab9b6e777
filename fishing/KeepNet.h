#pragma once
// The keep-net operations of the equipment component: keeping or releasing the landed fish, the
// keep-net list and its rows, the fill ring on the keep-net button and the record pop-up. They work
// on the component's public fields (fishNetPanel, fishNetItemsContainer, fishItemPrefab,
// fishNetButton, the kept-fish badge, reachFishRecordPrefab) and on the player data's keep net.

namespace tl {
class GameObject;
}

class ActiveEqupment;

namespace KeepNet {

// The catch panel's keep button: the landed fish goes into the keep net if it fits, counts towards
// the lifetime totals and is reported; a fish that does not fit stays landed and the list opens.
// Returns whether the fish was kept.
bool KeepFishBtn(ActiveEqupment& equipment);
// The catch panel's release button: the landed fish is reported and goes back into the water.
void ReleaseFishBtn(ActiveEqupment& equipment);

void ShowFishNet(ActiveEqupment& equipment);    // opens the list (the keep-net button); once while open
void UpdateFishNet(ActiveEqupment& equipment);  // rebuilds the rows from the player data
void UpdateNetButtonProgressBar(ActiveEqupment& equipment);  // ring = kilograms in the net / capacity
void TruncateContainer(tl::GameObject* parent);  // destroys every child at the end of the frame

// The record pop-up under the object named "Canvas": 0 own record (+50 coins), 1 record (+500 coins),
// 2 a record set (no prize); other kinds show the pop-up with its authored texts and pay nothing.
void ShowReachFishRecord(ActiveEqupment& equipment, int fish_id, float fish_weight, int type_reach);

}  // namespace KeepNet
