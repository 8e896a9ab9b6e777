#pragma once
// The small square view of the float in a corner of the screen, with a frame shown while it is on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Camera;
class Image;
}  // namespace tl

class FloatCamera : public tl::Component {
public:
    tl::Ref<tl::Camera> PlayerCam;   // the main camera
    tl::Ref<tl::Camera> floatCam;    // this view's camera
    tl::Ref<tl::Image> imgFrame;     // frame drawn around the view
    float floatCamWidth = 0.0f;      // viewport width fraction that makes the view square
    tl::Ref<tl::GameObject> target;  // the float container the view follows

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};
