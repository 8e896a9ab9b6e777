#pragma once
// The angler's controller on a fishing scene: walking and turning, aiming and casting, the tackle's
// flight, drawing the tackle in, arm aiming, lifting out or calling the landing net, the line's
// shape, and (FishingScriptTension.cpp) the tension inputs, rod bending, snags and line cuts.
// Distances in metres, angles in degrees, times in seconds.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "fishing/FishingTypes.h"

namespace tl {
class GameObject;
class Transform;
class Text;
class Slider;
class Rope;
struct Prefab;
struct ControllerColliderHit;
}  // namespace tl

class OriginJoystick;
class SteeringWheel;
class ActiveEqupment;
class FishManager;
class LineTensonBar;
class SoundPlayer;

class FishingScript : public tl::Component {
public:
    FishingMode Mode = FishingMode::Idle;
    FishingMethod Method = FishingMethod::Float;
    tl::Ref<OriginJoystick> joystic;           // walking, turning, arm aiming, strike
    tl::Ref<tl::GameObject> realUI;            // reel panel (crank and drag) shown while fishing
    float RotateSpeed = 5.0f;                  // turning rate factor
    float WalkingSpeed = 0.1f;                 // walking speed factor
    float fishingHandSpeed = 1.0f;             // degrees of arm swing per unit of joystick axis
    tl::Ref<tl::Transform> upperarmBone;
    tl::Ref<tl::GameObject> floatPointRope;    // end of the line carrying float or lure (rigid body, box collider)
    tl::Ref<tl::GameObject> lurePointContainer;  // holder of the hooked fish under the float point (rigid body)
    tl::Ref<tl::GameObject> linePoint;         // start anchor of the line
    std::shared_ptr<tl::Prefab> ThrowCurrsor;  // cast target marker
    std::shared_ptr<tl::Prefab> RollCurrsor;   // marker on the tackle while the crank is held
    tl::Ref<tl::GameObject> throwButton;       // cast button, placed on screen at the cast target
    tl::Ref<tl::GameObject> floatContainer;    // float model holder; animator int "FloatBehaviour"
    float throwMaxRange = 20.0f;               // cast reach; the rod's range_cast once a rod is built
    bool isCast = false;                       // true for 1.5 s after a strike
    std::shared_ptr<tl::Prefab> waterFishFx;   // splash effect
    std::shared_ptr<tl::Prefab> waterWaveFx;   // expanding water ring (carries WaterFxWave)
    tl::Ref<tl::GameObject> podbierak;         // the landing net
    tl::Ref<tl::GameObject> handsFishView;     // the fish held in the angler's hands
    std::vector<tl::Ref<tl::Component>> HandRightRenderer;  // the right hand's renderers
    float RotationAngle = 0.0f;                // this frame's turn, from the joystick
    float rightLeftAngle = 0.0f;               // rod arm swing, degrees
    float upDownAngle = 0.0f;
    tl::Vec3 throwPoint{};                     // chosen cast target
    bool isTrowFly = false;                    // the tackle is flying to throwPoint
    tl::Ref<tl::GameObject> currentThrowUiCurrsor;
    tl::Ref<tl::GameObject> currentRollCurrsor;
    tl::Ref<tl::GameObject> lineRodAttach;     // the rod's attach point: all distances and heights are taken here
    bool isFishingMode = false;                // the tackle lies on the water and bites may come
    bool isBlockRotation = false;              // set by boat driving, sonar, equipment selection
    bool isBlockThrow = false;
    float rod_bend_by_throw = 0.0f;
    float rod_bend_by_throw_dir = 0.0f;
    float rod_bend_by_fish = 0.0f;
    float rod_bend_by_fish_dir = 0.0f;
    bool isRopeUpdate = false;                 // rebuild the rope at the next throttle tick
    float ropeUpdateTime = 0.0f;               // rebuild throttle clock, physics seconds
    float startLineLenght = 1.22f;             // rest length of rope node 0 (the rod's rod_line_lenght)
    int startLineSegments_1 = 0;               // rest link counts of rope nodes 0 and 1
    int startLineSegments_2 = 0;
    float startLineDiameter = 0.0f;
    float line_strenght = 1.0f;                // factor of the speed the tackle is drawn in
    float virtual_rope_lenght = 0.0f;          // line out, as the game counts it
    tl::Ref<LineTensonBar> lineBar;
    bool isPlayerCollide = false;              // walked into water, being pushed back
    tl::Vec3 tempLastPosition{};               // last position on terrain
    tl::Vec3 colideBoatPointTerrain{};         // where a boat last touched the shore
    tl::Ref<tl::Rope> rope;                    // draws and simulates the line
    tl::Ref<FishManager> fishManager;
    tl::Ref<ActiveEqupment> activeEqupment;
    tl::Ref<tl::Text> DistanceObject;          // distance read-out
    tl::Ref<tl::Slider> breakSlider;           // the reel's drag, 0 to 1; its object carries the drag click

    // Per-engine static flag: the tackle is snagged.
    static bool& isZaczep();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const tl::ControllerColliderHit& hit) override;

    void ThrowRod();            // the cast button
    void SetIsThrow();          // 1 s after ThrowRod: the flight starts
    void PulledRod();           // lifts the tackle out, ends fishing
    void PulledRodPodbierak();  // landing-net step for heavy fish
    void SetToIdle();           // 1 s after PulledRod
    void ResetHands();
    void ShowHideJoystick(bool show);
    void ShowHideUIreal(bool show);
    void HideShowRightHand(bool show);
    void DrawThrowUICurrsor(tl::Vec3 point);
    void DestroyThrowUICurrsor();
    void DrawRollCurrsor();
    void DestroyRollCurrsor();
    void SmoothLook(tl::Vec3 point);
    void AddWaterCircleFx(tl::Vec3 position, float size);
    bool AddWaterCircleFxOnce(tl::Vec3 position, float size);
    void SetRopeDiameter(float diameter);
    void RestartRopeDiameter();
    void SetRopeSegmentsLink(int node1, int node2);
    void RestartRopeSegmentsLink();
    void ResetLineLenght();
    void RegenerateRope();
    void ResetBendRod();
    float GetLineDiffrent() const;  // straight float point to attach point minus virtual_rope_lenght

    // Tension, bending and tackle loss.
    void AiRodBending();
    void RodBending();
    bool ZaczepControler();  // resolves a snag held at full tension; true if tackle was lost
    void CutFishOut();       // the line broke with a fish on
    void CutLineManual();    // the player cuts the line

    // Frame steps, public for tests and the boat.
    void Throw();
    void PlayerController();

    float DragValue() const;  // the drag slider's value, 0 when there is none

private:
    bool pressOnControl_ = false;  // the held press began on a button or slider, so it does not aim a cast
    void FindParts();
    void Walking();
    void Fishing();
    void RopeLength(int node, float length);
    void RebuildRope();
    float CrankSpeed() const;
    bool CrankHeld() const;
    void SetFloatBehaviour(int value);
    void SetCameraEnabled(const char* tag, bool enabled);
    void SetTackleCollidersEnabled(bool enabled);
    void SetFloatPointKinematic(bool kinematic);
    bool FloatPointKinematic() const;
    void SetFloatPointColliderEnabled(bool enabled);
    bool NetShown() const;
    bool NetInUse() const;
    void LoseTackle(bool bait, bool hook, bool floatToo);
};
