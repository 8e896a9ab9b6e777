#pragma once
// The reel crank: a round picture the player turns with a finger (or the mouse) to wind in line.
// Turning it either way makes `velocity` positive; a released crank springs back to angle 0.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class Image;
class CanvasGroup;
}  // namespace tl

class Real;
class FishingScript;

class SteeringWheel : public tl::Component {
public:
    tl::Ref<tl::Image> steeringWheel;        // the crank picture, rotated on screen
    float wheelFreeSpeed = 10.0f;            // degrees per frame the released crank turns back towards 0
    float centerDeadZoneRadius = 5.0f;       // pixels around the centre in which finger motion is ignored
    float defaultAlpha = 0.5f;               // opacity when idle
    float activeAlpha = 1.0f;                // opacity when held
    bool Interactable = true;                // the crank follows the finger
    float wheelAngle = 0.0f;                 // accumulated crank angle, degrees; the picture shows -wheelAngle
    float wheelTempAngle = 0.0f;             // finger angle at the last frame, degrees
    float wheelNewAngle = 0.0f;              // finger angle now
    bool isHold = false;                     // a finger holds the crank
    tl::Vec2 wheelCenter{};                  // crank centre on screen
    tl::Vec2 touchPos{};                     // finger position on screen
    float velocity = 0.0f;                   // reel speed read by the fishing parts, >= 0
    tl::Ref<Real> reel;
    tl::Ref<FishingScript> fishingScript;    // read for its strike flag isCast
    tl::Vec3 previousEuler{};                // last displayed rotation
    float yDegreesPerSecond = 0.0f;          // its change in this frame

    void Start() override;
    void Update() override;

    void SetupWheel();
    void SetObjectPosition(std::string_view position_on_screen);  // "Left" or "Right"
    void ShowHideHandLeft(bool show);

    // Pointer events, screen pixels (origin bottom-left).
    void OnPointerDown(tl::Vec2 screen);
    void OnPointerUp();
    void OnDrag(tl::Vec2 screen);
    void OnEndDrag();

    // Keyboard or mouse wheel: turn the crank by this many degrees this frame as if a finger did.
    void TurnBy(float degrees);

    // The unsigned angle, degrees, between the screen's up direction and (point - centre).
    static float FingerAngle(tl::Vec2 centre, tl::Vec2 point);
    // One frame of the crank's speed: towards `degreesThisFrame` / 150 by at most 0.5 * dt when held,
    // towards 0 by the same step when not.
    static float NextVelocity(float velocity, bool held, float degreesThisFrame, float dt);

private:
    bool PictureLive() const;
    tl::Image* picture() const;
    void SetOpacity(float alpha);
    float turnRequest_ = 0.0f;   // degrees asked for by keys since the last frame
    bool keyHold_ = false;       // the hold comes from keys, not a finger
    bool keyTurned_ = false;     // TurnBy was called since the last frame
};
