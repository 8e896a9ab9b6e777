/*
 * Turns finger drags and key presses into a crank angle, and the crank's on-screen rotation into a
 * reel speed. The pointer handlers and TurnBy only record what was asked for; Update applies it
 * once per frame, rotating the picture and moving velocity towards the measured turn. Finger and
 * keys share isHold, and keyHold_ tells which of them owns it. SetupWheel has to run before any
 * finger angle is taken, since it caches the centre that the angles are measured from.
 */
#include "fishing/SteeringWheel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fishing/FishingScript.h"
#include "fishing/Real.h"

using tl::Vec2;

void SteeringWheel::Start() {
    if (!fishingScript) fishingScript = tl::GameObject::FindObjectOfType<FishingScript>();
    SetupWheel();
}

tl::Image* SteeringWheel::picture() const { return steeringWheel.get(); }

bool SteeringWheel::PictureLive() const {
    tl::Image* img = picture();
    return img && img->enabled() && img->gameObject()->activeInHierarchy();
}

// A canvas group takes precedence over the image's own colour, which then stays untouched.
void SteeringWheel::SetOpacity(float alpha) {
    tl::Image* img = picture();
    if (!img) return;
    if (auto* group = img->gameObject()->GetComponent<tl::CanvasGroup>()) {
        group->alpha = alpha;
    } else {
        img->color.a = alpha;
    }
}

void SteeringWheel::SetupWheel() {
    tl::Image* img = picture();
    if (!img) return;
    if (auto* rt = img->gameObject()->GetComponent<tl::RectTransform>()) rt->Refresh();
    // The centre is a cached copy, so SetupWheel must run again whenever the picture moves, as
    // SetObjectPosition does.
    wheelCenter = Vec2(img->transform()->position());
    SetOpacity(defaultAlpha);
    auto* trigger = img->gameObject()->GetComponent<tl::EventTrigger>();
    // Reusing the trigger and assigning its handlers lets SetupWheel run repeatedly without
    // stacking callbacks.
    if (!trigger) trigger = img->gameObject()->AddComponent<tl::EventTrigger>();
    tl::Ref<SteeringWheel> self(this);
    trigger->onPointerDown = [self](tl::PointerEventData& e) {
        e.Use();
        if (self) self->OnPointerDown(e.position);
    };
    trigger->onPointerUp = [self](tl::PointerEventData& e) {
        e.Use();
        if (self) self->OnPointerUp();
    };
    trigger->onDrag = [self](tl::PointerEventData& e) {
        e.Use();
        if (self) self->OnDrag(e.position);
    };
    trigger->onEndDrag = [self](tl::PointerEventData&) {
        if (self) self->OnEndDrag();
    };
}

// Any other string leaves the picture in place but still repeats the setup. The sides mirror each
// other: x is 150 from the left edge or -150 from the right, and y is kept.
void SteeringWheel::SetObjectPosition(std::string_view position_on_screen) {
    tl::Image* img = picture();
    if (img && (position_on_screen == "Left" || position_on_screen == "Right")) {
        if (auto* rt = img->gameObject()->GetComponent<tl::RectTransform>()) {
            const bool left = position_on_screen == "Left";
            const Vec2 anchor{left ? 0.0f : 1.0f, 0.0f};
            const float y = rt->anchoredPosition().y;
            rt->SetAnchors(anchor, anchor);
            rt->SetAnchoredPosition({left ? 150.0f : -150.0f, y});
            rt->Refresh();
        }
    }
    SetupWheel();
}

void SteeringWheel::OnPointerDown(Vec2 screen) {
    isHold = true;
    touchPos = screen;
    // Starting from the finger's present angle keeps the first held frame from adding a jump.
    wheelTempAngle = FingerAngle(wheelCenter, screen);
}

void SteeringWheel::OnPointerUp() { isHold = false; }
void SteeringWheel::OnDrag(Vec2 screen) { touchPos = screen; }
void SteeringWheel::OnEndDrag() { isHold = false; }

void SteeringWheel::TurnBy(float degrees) {
    if (!PictureLive()) return;
    // The first call on a free crank claims it for the keys. While a finger holds it keyHold_ is
    // false, so the request is dropped.
    if (!isHold) keyHold_ = true;
    if (!keyHold_) return;  // a finger has the crank
    isHold = true;
    keyTurned_ = true;
    turnRequest_ += degrees;
}

float SteeringWheel::FingerAngle(Vec2 centre, Vec2 point) { return Vec2::Angle({0, 1}, point - centre); }

// Example: 15 degrees in a frame gives a target of 0.1; with dt 0.02 the step is 0.01, so reaching
// it from rest takes ten frames.
float SteeringWheel::NextVelocity(float v, bool held, float degreesThisFrame, float dt) {
    if (held) return tl::Mathf::MoveTowards(v, degreesThisFrame / 150.0f, 0.5f * dt);
    return v > 0 ? tl::Mathf::MoveTowards(v, 0.0f, 0.5f * dt) : v;
}

void SteeringWheel::ShowHideHandLeft(bool show) {
    if (!reel || !reel->leftHandObject) return;
    if (reel->leftHandObject->activeSelf() != show) reel->leftHandObject->SetActive(show);
}

void SteeringWheel::Update() {
    const float dt = tl::Time::deltaTime();
    // Must be tested before keyTurned_ is cleared below: one whole frame without TurnBy ends a key
    // hold.
    if (keyHold_ && !keyTurned_) {  // the keys let go
        keyHold_ = false;
        isHold = false;
    }
    keyTurned_ = false;
    // There is no return here, so velocity still runs down while the picture is hidden.
    if (!PictureLive()) {
        isHold = false;
        keyHold_ = false;
        turnRequest_ = 0;
        ShowHideHandLeft(false);
    }
    tl::Image* img = picture();
    if (isHold) {
        ShowHideHandLeft(!(fishingScript && fishingScript->isCast));
        // The picture still has the rotation written by the last Update, so the measured speed
        // trails the input by one frame.
        const tl::Vec3 euler = img ? img->transform()->localEulerAngles() : tl::Vec3{};
        // The shortest turn between the two pictures, so passing 0/360 degrees is no jump.
        yDegreesPerSecond = std::fabs(tl::Mathf::DeltaAngle(previousEuler.z, euler.z));
        previousEuler = euler;
    } else {
        ShowHideHandLeft(false);
    }
    velocity = NextVelocity(velocity, isHold, isHold ? yDegreesPerSecond : 0.0f, dt);
    if (!img) return;

    if (!isHold) {
        SetOpacity(defaultAlpha);
        if (wheelAngle != 0) {
            // With a speed of 10, an angle of 25 goes 15, 5, 0. The return skips the rotation
            // below, so the picture shows 0 one frame later.
            if (std::fabs(wheelAngle) < wheelFreeSpeed) {
                wheelAngle = 0;
                return;
            }
            wheelAngle -= wheelFreeSpeed * (wheelAngle > 0 ? 1.0f : -1.0f);
        }
    } else if (Interactable) {
        SetOpacity(activeAlpha);
        if (keyHold_) {
            wheelAngle += turnRequest_;
            turnRequest_ = 0;
        } else {
            wheelNewAngle = FingerAngle(wheelCenter, touchPos);
            // Close to the centre a tiny movement swings the angle widely. The temp angle is still
            // updated there, so leaving the zone causes no jump.
            if (Vec2::Distance(touchPos, wheelCenter) > centerDeadZoneRadius) {
                const float turn = wheelNewAngle - wheelTempAngle;
                // The angle is unsigned, so a clockwise finger raises it on the right but lowers
                // it on the left. Going from 100 to 90 on the left gives -10, negated to +10.
                wheelAngle += touchPos.x > wheelCenter.x ? turn : -turn;
            }
            wheelTempAngle = wheelNewAngle;
        }
    }
    img->transform()->SetLocalEulerAngles({0, 0, -wheelAngle});
}
