#pragma once
// A small fishing screen for the equipment and touch-control tests: the game manager with the shipped
// catalogue, plain tackle templates under the catalogue's model paths (a rod has its tip points and
// reel seat, a reel its spool), icons for every item, and the angler with the controller, the fish,
// the equipment component, its rings, badges, joystick and reel crank on a canvas.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace tl {
class GameObject;
class Image;
class RectTransform;
struct Sprite;
}  // namespace tl

class GameManager;
class ActiveEqupment;
class FishingScript;
class FishManager;
class OriginJoystick;
class SteeringWheel;
class BindCircleForImage;

namespace equipment_test {

struct Rig {
    explicit Rig(tl::testing::TestWorld& world);

    // Buys `count` of an item (added to the player's stock) and stores it as the one in use.
    void Own(const std::string& type, int id, int count);
    void Use(const std::string& type, int id);  // the stored key only ("CurrentBAIT" ...)
    int Stock(const std::string& type, int id) const;
    void StartAngler();   // makes the angler (its equipment builds the stored tackle at the first frame)
    std::shared_ptr<tl::Sprite> IconOf(const std::string& path) const;
    int BadgesUnder(const BindCircleForImage* ring) const;  // live badges over a ring's button

    tl::testing::TestWorld& world;
    GameManager* gm = nullptr;
    tl::GameObject* angler = nullptr;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    ActiveEqupment* equipment = nullptr;
    OriginJoystick* joystick = nullptr;
    SteeringWheel* wheel = nullptr;
    tl::Image* crank = nullptr;
    BindCircleForImage* lineRing = nullptr;
    BindCircleForImage* hookRing = nullptr;
    BindCircleForImage* floatRing = nullptr;
    BindCircleForImage* baitRing = nullptr;
};

}  // namespace equipment_test
