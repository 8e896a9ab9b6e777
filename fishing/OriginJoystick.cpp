/*
 * Turns pointer drags and key directions into a pair of axes and moves the knob to match. Both
 * inputs meet in OnDrag, where DragAxes measures the offset from startPosition; OnPointerUp zeroes
 * the axes and brings the knob back. SetupJoystick must record the rest position before a drag,
 * and FixedUpdate measures how far the axes moved since the previous step.
 */
#include "fishing/OriginJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

using tl::Vec2;

void OriginJoystick::Awake() { SetupJoystick(); }

void OriginJoystick::OnDisable() {
    // A hidden joystick lets go, so nothing keeps steering while it is away.
    if (isPointer) OnPointerUp();
}

void OriginJoystick::SetupJoystick() {
    velocity = Vec2::zero();
    startPosition = KnobScreenPosition();
    if (background) background->SetPosition(tl::Vec3(startPosition));
}

void OriginJoystick::SetObjectPosition(std::string_view position_on_screen) {
    tl::RectTransform* rt = knob();
    if (rt && (position_on_screen == "Left" || position_on_screen == "Right")) {
        const bool left = position_on_screen == "Left";
        const Vec2 anchor{left ? 0.0f : 1.0f, 0.0f};
        const float y = rt->anchoredPosition().y;
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition({left ? 150.0f : -150.0f, y});
        rt->Refresh();
    }
    // Runs after the move, so startPosition matches the new corner; other strings skip the move
    // but still record it.
    SetupJoystick();
}

Vec2 OriginJoystick::DragAxes(JoystickType type, int zone, Vec2 start, Vec2 screen, Vec2& knobAt) {
    const float z = static_cast<float>(zone > 0 ? zone : 1);
    if (type == JoystickType::circle) {
        Vec2 offset = screen - start;
        // With zone 100, a drag of (300, 400) has length 500 and is cut to (60, 80), giving axes
        // (0.6, 0.8).
        if (offset.magnitude() > z) offset = offset.normalized() * z;
        knobAt = start + offset;
        return offset / z;
    }
    const Vec2 raw = screen - start;
    // The square zone limits each axis alone and drops fractions of a pixel: zone 100 and a drag
    // of (150.7, -30.9) give (100, -30), so axes (1, -0.3).
    const float dx = tl::Mathf::Clamp(std::trunc(raw.x), -z, z);
    const float dy = tl::Mathf::Clamp(std::trunc(raw.y), -z, z);
    knobAt = start + Vec2{dx, dy};
    return (knobAt - start) / z;
}

Vec2 OriginJoystick::StepVelocity(Vec2 axes, Vec2 previous) {
    const float x = tl::Mathf::Clamp(std::fabs(axes.x - previous.x), 0.0f, 3.0f);
    const float y = tl::Mathf::Clamp(std::fabs(axes.y - previous.y), 0.0f, 3.0f);
    Vec2 v{x, y};
    if (v.magnitude() > 3.0f) v = v.normalized() * 3.0f;
    return v;
}

void OriginJoystick::FixedUpdate() {
    xDegreesPerSecond = tl::Mathf::Clamp(std::fabs(virtualAxes.x - previousPosition.x), 0.0f, 3.0f);
    yDegreesPerSecond = tl::Mathf::Clamp(std::fabs(virtualAxes.y - previousPosition.y), 0.0f, 3.0f);
    velocity = StepVelocity(virtualAxes, previousPosition);
    // Overwritten last, since the lines above need the old axes. A release from (0.8, 0) shows as
    // velocity (0.8, 0) for one step, then zero.
    previousPosition = virtualAxes;
}

void OriginJoystick::OnPointerDown(Vec2 /*screen*/) { isPointer = true; }

void OriginJoystick::OnDrag(Vec2 screen) {
    Vec2 knobAt;
    virtualAxes = DragAxes(JoystickZoneType, joystickZone, startPosition, screen, knobAt);
    endPosition = knobAt - startPosition;
    MoveKnob(knobAt);
}

void OriginJoystick::OnPointerUp() {
    virtualAxes = Vec2::zero();
    MoveKnob(startPosition);
    isPointer = false;
    keyHeld_ = false;
}

void OriginJoystick::KeyAxes(Vec2 axes) {
    if (axes == Vec2::zero()) {
        // Only a key-driven hold ends here, so idle keys do not interrupt a finger's drag.
        if (keyHeld_) OnPointerUp();
        return;
    }
    keyHeld_ = true;
    isPointer = true;
    const float z = static_cast<float>(joystickZone > 0 ? joystickZone : 1);
    // Scaled to pixels because DragAxes divides by the zone again; in a circle zone (1, 1) comes
    // out near (0.71, 0.71).
    OnDrag(startPosition + axes * z);
}

void OriginJoystick::OnPointerDown(tl::PointerEventData& e) { OnPointerDown(e.position); }
void OriginJoystick::OnDrag(tl::PointerEventData& e) { OnDrag(e.position); }
void OriginJoystick::OnPointerUp(tl::PointerEventData& /*e*/) { OnPointerUp(); }

tl::RectTransform* OriginJoystick::knob() const { return gameObject()->GetComponent<tl::RectTransform>(); }

Vec2 OriginJoystick::KnobScreenPosition() const {
    if (tl::RectTransform* rt = knob()) rt->Refresh();
    return Vec2(transform()->position());
}

void OriginJoystick::MoveKnob(Vec2 screen) {
    transform()->SetPosition(tl::Vec3(screen));
    // Set again after the knob, so the ring stays put even if it is the knob's child.
    if (background) background->SetPosition(tl::Vec3(startPosition));
}
