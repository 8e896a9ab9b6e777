#pragma once
// The small square view of the lure under water: follows the lure each physics step and sets its
// swimming animation while it moves.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class Camera;
class Image;
class Transform;
}  // namespace tl

class FishingScript;

class LureCamera : public tl::Component {
public:
    tl::Ref<tl::Camera> PlayerCam;
    tl::Ref<tl::Camera> floatCam;
    tl::Ref<tl::Image> imgFrame;
    float floatCamWidth = 0.0f;
    tl::Ref<tl::Transform> CurrentLure;     // the lure model, found by the tag "Lure"
    tl::Quat CurrentLureStartRotation{};
    tl::Vec3 PrevPosition{};
    tl::Ref<FishingScript> fishingScript;

    void Awake() override;
    void FixedUpdate() override;

    void ResetTransformLure();
    float GetVelocity();  // distance moved since the last call, times 1000
};
