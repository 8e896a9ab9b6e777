#pragma once
// Desktop keys for the fishing screen, fed into the same controls a finger uses: the arrows or WASD
// move the joystick (walk and turn, aim the rod, pump a fish), Space flicks it up (the strike), R or the
// mouse wheel turns the reel crank, Enter or C presses the cast button, + and - set the drag, X cuts the
// line, K and L keep or release a landed fish, B and F step to the next bait or float. On the angler.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Slider;
}  // namespace tl

class OriginJoystick;
class SteeringWheel;

class FishingKeys : public tl::Component {
public:
    tl::Ref<OriginJoystick> joystick;
    tl::Ref<SteeringWheel> wheel;
    tl::Ref<tl::Slider> dragSlider;
    tl::Ref<tl::GameObject> catchPanel;
    tl::Ref<tl::GameObject> cutLineButton;
    float reelDegreesPerSecond = 540.0f;  // crank turn while R is held
    float wheelNotchDegrees = 30.0f;      // crank turn per mouse-wheel notch
    float flickSeconds = 0.12f;           // how long Space holds the joystick up
    float dragStep = 0.1f;

    void Update() override;

    // The joystick direction the movement keys ask for (each axis in [-1, 1]).
    static tl::Vec2 KeyDirection();

private:
    float flick_ = 0.0f;
    bool onJoystick_ = false;  // the keys are steering the joystick
};
