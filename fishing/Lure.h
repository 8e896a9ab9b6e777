#pragma once
// On every spinning lure model: the lure sinks while the crank rests and rises while reeling with
// the rod held high; fish take it only inside its depth band. Heights are lureChild's local y.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

class FishingScript;
class LureCamera;

class Lure : public tl::Component {
public:
    tl::Ref<tl::GameObject> lureChild;       // the visible lure, moved up and down inside the model
    tl::Ref<tl::GameObject> lureAnimator;    // carries the animation int "Anim": 1 swimming, 0 still
    float lureWeightGravityUp = 0.1f;        // rise rate while reeling
    float lureWeightGravityDown = 0.1f;      // sink rate per second while not reeling
    tl::Vec2 lureTakeRegion{-0.02f, 0.0f};   // lower and upper bound of the take band
    bool isTakeRegion = false;
    tl::Ref<FishingScript> fishing;
    tl::Ref<LureCamera> lure_camera;
    tl::Vec3 localPositionStart{};
    float y_pos_dst = 0.033f;

    static constexpr float kTop = 0.033f;     // rest height out of the water
    static constexpr float kBottom = -0.033f;

    void Awake() override;
    void Update() override;

    void LureSetup();
};
