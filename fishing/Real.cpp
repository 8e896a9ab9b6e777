/*
 * Runs the reel from the crank: while the wheel has velocity the animation plays and the spinners
 * turn, otherwise the animation speed is set to zero. Start links wheel and reel both ways, which
 * is how SoundPlayer reaches the reel's speed.
 */
#include "fishing/Real.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fishing/FishingAnim.h"
#include "fishing/SteeringWheel.h"

void Real::Start() {
    if (leftHandObject) leftHandObject->SetActive(false);
    if (!steeringWheel) steeringWheel = tl::GameObject::FindObjectOfType<SteeringWheel>(true);
    if (steeringWheel) steeringWheel->reel = this;
}

float Real::animationSpeed() const {
    const auto* params = gameObject()->GetComponent<AnimationParameters>();
    return params ? params->speed : 0.0f;
}

void Real::Update() {
    if (steeringWheel && steeringWheel->velocity > 0) {
        AnimSetBool(gameObject(), "isRealRotation", true);
        AnimSetSpeed(gameObject(), steeringWheel->velocity * 20.0f);
    } else {
        AnimSetSpeed(gameObject(), 0.0f);  // the spool stops where it is
    }
    const float speed = animationSpeed();
    if (speed <= 0) return;
    // At speed 0.5 and a frame of 0.02 s a part turns 360 * 0.5 * 0.02 = 3.6 degrees.
    for (const Spinner& s : spinners)
        if (s.part) s.part->Rotate(s.axis, degreesPerSecond * speed * tl::Time::deltaTime());
}
