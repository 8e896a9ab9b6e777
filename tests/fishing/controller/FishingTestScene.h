#pragma once
// A small fishing scene for controller tests: a shore and a flat lake, the angler with the
// controller, the fish, the equipment component and the screen controls, simple tackle and fish
// templates, the landing net and the hands view. Distances in metres; the lake's surface is at
// y = kWaterY, the shore ends at z = 2 and the angler stands at the origin facing +Z.

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "fishing/FishingTypes.h"
#include "fishing/LevelManager.h"
#include "tests/support/TestWorld.h"

namespace tl {
class Camera;
class Rope;
class Slider;
class Text;
}  // namespace tl

class ActiveEqupment;
class FishingScript;
class FishManager;
class HandsOfFish;
class InfoBoxUI;
class LineTensonBar;
class OriginJoystick;
class Podbierak;
class RodBend;
class SteeringWheel;

namespace fishing_test {

inline constexpr float kWaterY = -0.5f;

// One line of what happened, in the frame it was seen.
struct Event {
    int frame;
    std::string what;
};

struct SceneOptions {
    std::vector<Fishes> normalFish{{0, {0.05f, 0.5f}}};  // roach up to 0.5 kg
    float drag = 0.5f;                                  // the drag slider's value
    bool rope = true;                                   // the simulated line from the rod tip to the float point
};

class FishingTestScene {
public:
    explicit FishingTestScene(tl::testing::TestWorld& world, SceneOptions options = {});

    // ---- scripted play ----
    tl::Vec3 WaterPoint(float forward, float sideways = 0.0f) const;  // on the lake surface, from the angler
    void Aim(tl::Vec3 waterPoint);  // holds the pointer on the point's screen position for one frame
    void PressCast();               // the cast button
    bool Cast(tl::Vec3 waterPoint);  // aim, press and wait until the tackle lies on the water
    void Flick();                    // a sharp upward joystick flick (one frame), then let go
    void Crank(float degreesPerFrame);  // turn the crank this frame (call every frame to keep reeling)
    // Steps until pred(), recording events; false after maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 3000);
    void Step(int frames = 1);
    bool WaitForBite(int kind, int maxFrames = 3000);  // 1 nibble, 2 real bite
    void GiveTackle(int lineId, int lineStock, int hookId, int hookStock, int floatId, int floatStock, int baitId,
                    int baitStock);  // owned and put on

    // ---- what happened ----
    std::vector<Event> events;
    std::vector<std::string> EventNames() const;
    int FrameOf(const std::string& what) const;  // -1 when never seen
    int Stock(const std::string& type, int id) const;  // the player's count, 0 when none
    int FloatBehaviour() const;

    tl::testing::TestWorld& world;
    GameManager* gm = nullptr;
    tl::GameObject* angler = nullptr;
    FishingScript* fishing = nullptr;
    FishManager* fish = nullptr;
    ActiveEqupment* equipment = nullptr;
    LevelManager* level = nullptr;
    tl::GameObject* floatPoint = nullptr;
    tl::GameObject* holder = nullptr;
    tl::GameObject* fishContainer = nullptr;
    tl::GameObject* floatContainer = nullptr;
    tl::Camera* mainCamera = nullptr;
    tl::Camera* floatCamera = nullptr;
    tl::Camera* lureCamera = nullptr;
    OriginJoystick* joystick = nullptr;
    SteeringWheel* wheel = nullptr;
    tl::Slider* drag = nullptr;
    tl::Text* distanceText = nullptr;
    LineTensonBar* bar = nullptr;
    InfoBoxUI* info = nullptr;
    Podbierak* net = nullptr;
    tl::GameObject* hands = nullptr;
    tl::GameObject* catchPanel = nullptr;
    tl::GameObject* realUI = nullptr;
    tl::GameObject* throwButton = nullptr;
    tl::Rope* line = nullptr;

    RodBend* rodBend() const;
    tl::GameObject* attach() const;

private:
    void Record();
    struct Seen {
        FishingMode mode = FishingMode::Idle;
        bool flying = false, fishingMode = false, take = false, cast = false, caught = false, netShown = false,
             handsShown = false, panelShown = false, snag = false;
        FishState state = FishState::OnIdle;
    } seen_;
    int frame_ = 0;
};

// Registers the simple tackle and fish templates under the catalogue's model paths.
void RegisterTestModels();

}  // namespace fishing_test
