/*
 * Polls the keyboard and mouse wheel once a frame and passes the results to the joystick, crank,
 * drag slider, FishingScript and ActiveEqupment. The last two are looked up on the same object
 * each frame, and a missing target just loses its keys. Action keys depend on screen state: a cast
 * needs an active throw button, keep and release an open catch panel.
 */
#include "fishing/FishingKeys.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"  // Slider.h needs the full type
#include "engine/ui/Slider.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishingScript.h"
#include "fishing/OriginJoystick.h"
#include "fishing/SteeringWheel.h"

using tl::Input;
using tl::KeyCode;
using tl::Vec2;

Vec2 FishingKeys::KeyDirection() {
    // Opposite keys cancel: D with A gives 1 - 1 = 0 on x.
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    return {held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow),
            held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow)};
}

void FishingKeys::Update() {
    const float dt = tl::Time::deltaTime();
    FishingScript* fishing = GetComponent<FishingScript>();
    ActiveEqupment* equipment = GetComponent<ActiveEqupment>();

    // Joystick: movement keys, and Space as the upward flick that strikes.
    if (Input::GetKeyDown(KeyCode::Space)) flick_ = flickSeconds;
    Vec2 dir = KeyDirection();
    // The flick overrides the vertical keys, even S. With 0.12 s at 60 frames a second it lasts 8
    // frames, the press frame included.
    if (flick_ > 0.0f) {
        flick_ -= dt;
        dir.y = 1.0f;
    }
    // Diagonals are cut to length 1: W with D turns (1, 1) into about (0.71, 0.71).
    if (dir.magnitude() > 1.0f) dir = dir.normalized();
    if (joystick && joystick->gameObject()->activeInHierarchy()) {
        if (dir != Vec2::zero()) {
            joystick->KeyAxes(dir);
            onJoystick_ = true;
        } else if (onJoystick_) {
            // Sends a single zero when the keys let go; sending it every idle frame would
            // overwrite a finger's input.
            joystick->KeyAxes(Vec2::zero());
            onJoystick_ = false;
        }
    } else {
        onJoystick_ = false;
    }

    // Reel crank: R held or the mouse wheel.
    if (wheel) {
        if (Input::GetKey(KeyCode::R)) wheel->TurnBy(reelDegreesPerSecond * dt);
        const float scroll = Input::mouseScrollDelta().y;
        // The scroll sign is dropped, so scrolling either way turns the crank the same way.
        if (scroll != 0.0f) wheel->TurnBy(std::fabs(scroll) * wheelNotchDegrees);
    }

    if (dragSlider) {
        if (Input::GetKeyDown(KeyCode::Equals) || Input::GetKeyDown(KeyCode::Plus))
            dragSlider->SetValue(dragSlider->value() + dragStep);
        if (Input::GetKeyDown(KeyCode::Minus)) dragSlider->SetValue(dragSlider->value() - dragStep);
    }

    if (fishing) {
        const bool cast = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::C);
        if (cast && fishing->throwButton && fishing->throwButton->activeInHierarchy()) fishing->ThrowRod();
        if (Input::GetKeyDown(KeyCode::X) && fishing->Mode == FishingMode::Fishing && !fishing->isTrowFly)
            fishing->CutLineManual();
    }
    if (equipment) {
        const bool landed = catchPanel && catchPanel->activeInHierarchy();
        if (landed && Input::GetKeyDown(KeyCode::K)) equipment->KeepFishBtn();
        if (landed && Input::GetKeyDown(KeyCode::L)) equipment->ReleaseFishBtn();
        const bool idle = fishing && fishing->Mode == FishingMode::Idle;
        if (idle && Input::GetKeyDown(KeyCode::B)) equipment->NextBait();
        if (idle && Input::GetKeyDown(KeyCode::F)) equipment->NextFloat();
    }
}
