#pragma once
// The on-screen joystick: walking and turning, aiming the rod arm, the strike flick, pumping a
// fighting fish. On the knob's UI object; the knob travels up to joystickZone pixels from its start.
// The mouse drives it like a finger; keys feed the same axes (see KeyAxes).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace tl {
class RectTransform;
class Transform;
}  // namespace tl

enum class JoystickType : int { square = 0, circle = 1 };

class OriginJoystick : public tl::Component,
                       public tl::IPointerDownHandler,
                       public tl::IPointerUpHandler,
                       public tl::IDragHandler {
public:
    tl::Vec2 virtualAxes{};                   // output, each axis in [-1, 1]
    int joystickZone = 100;                   // screen pixels the knob can travel
    tl::Vec2 startPosition{};                 // knob rest position on screen
    tl::Vec2 endPosition{};                   // last drag offset
    bool isPointer = false;                   // a finger (or the mouse, or a key) is on the joystick
    tl::Vec2 velocity{};                      // change of the axes over the last physics step
    JoystickType JoystickZoneType = JoystickType::circle;
    tl::Vec2 previousPosition{};              // axes at the last physics step
    float xDegreesPerSecond = 0.0f;           // per-step change of each axis
    float yDegreesPerSecond = 0.0f;
    tl::Ref<tl::Transform> background;        // the ring drawn around the knob's rest position (optional)

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SetupJoystick();
    void SetObjectPosition(std::string_view position_on_screen);  // "Left" or "Right"

    // Pointer events, screen pixels (origin bottom-left).
    void OnPointerDown(tl::Vec2 screen);
    void OnDrag(tl::Vec2 screen);
    void OnPointerUp();
    void OnPointerDown(tl::PointerEventData& e) override;
    void OnDrag(tl::PointerEventData& e) override;
    void OnPointerUp(tl::PointerEventData& e) override;

    // The axes a drag to `screen` gives, for the zone type and size, and where the knob goes.
    static tl::Vec2 DragAxes(JoystickType type, int zone, tl::Vec2 start, tl::Vec2 screen, tl::Vec2& knob);
    // One physics step's change of the axes: per-axis absolute change clamped to [0, 3], the pair
    // shortened to length 3.
    static tl::Vec2 StepVelocity(tl::Vec2 axes, tl::Vec2 previous);

    // Keyboard: a held key direction moves the knob as a finger would (axes in [-1, 1]; zero lets go).
    void KeyAxes(tl::Vec2 axes);

private:
    tl::RectTransform* knob() const;
    tl::Vec2 KnobScreenPosition() const;
    void MoveKnob(tl::Vec2 screen);
    bool keyHeld_ = false;
};
