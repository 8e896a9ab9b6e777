#pragma once
// The pieces a fishing scene is built from (used by FishingScenes.cpp): the lake from a location
// description, the fishing screen, and the angler who ties them together.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "scenes/fishing/LocationDescription.h"

namespace tl {
class GameObject;
class Transform;
class Text;
class Slider;
class Image;
class Terrain;
struct Prefab;
}  // namespace tl

class OriginJoystick;
class SteeringWheel;
class BindCircleForImage;
class LineTensonBar;
class LevelManager;

struct LakeParts {
    tl::GameObject* water = nullptr;    // tagged "Water"
    tl::GameObject* terrain = nullptr;  // named "Terrain"
    tl::Terrain* ground = nullptr;
    LevelManager* levelManager = nullptr;
    tl::Vec3 anglerPosition;            // on the ground
    float anglerHeading = 0;            // degrees about the vertical
};
LakeParts BuildLake(const LocationDescription& location);

struct HudParts {
    tl::GameObject* canvas = nullptr;
    OriginJoystick* joystick = nullptr;
    SteeringWheel* wheel = nullptr;
    tl::GameObject* reelPanel = nullptr;
    tl::Slider* dragSlider = nullptr;
    tl::GameObject* throwButton = nullptr;
    tl::Text* distance = nullptr;
    LineTensonBar* tensionBar = nullptr;
    tl::GameObject* infoBox = nullptr;
    BindCircleForImage* lineRing = nullptr;
    BindCircleForImage* hookRing = nullptr;
    BindCircleForImage* floatRing = nullptr;
    BindCircleForImage* baitRing = nullptr;
    tl::GameObject* netButton = nullptr;
    tl::GameObject* catchPanel = nullptr;
    tl::GameObject* keepButton = nullptr;
    tl::GameObject* releaseButton = nullptr;
    tl::GameObject* netPanel = nullptr;      // the keep-net list, hidden until opened
    tl::GameObject* netRows = nullptr;       // parent of its rows
    tl::GameObject* netCloseButton = nullptr;
    std::shared_ptr<tl::Prefab> netRowTemplate;  // one row, carrying NetFishItem
    std::shared_ptr<tl::Prefab> recordTemplate;  // the record pop-up, carrying FishRecordPanel
    tl::GameObject* cutLineButton = nullptr;
    tl::GameObject* floatFrame = nullptr;
    tl::GameObject* lureFrame = nullptr;
    tl::GameObject* floatButton = nullptr;
    tl::GameObject* baitButton = nullptr;
    std::shared_ptr<tl::Prefab> lostItemBadge;
    std::shared_ptr<tl::Prefab> keptFishBadge;
    tl::Rect floatView;  // viewport of the float and lure cameras
};
HudParts BuildHud();

// The angler with everything on them, wired to the lake and the screen.
tl::GameObject* BuildAngler(const LocationDescription& location, const LakeParts& lake, const HudParts& hud);
