#pragma once
// Carried by every reel model: runs the reel's animation (bool "isRealRotation", speed = crank
// velocity x 20) with the reel crank, turning its rotor, and owns the angler's left hand on the handle.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Transform;
}  // namespace tl

class SteeringWheel;

class Real : public tl::Component {
public:
    tl::Ref<tl::GameObject> leftHandObject;   // the left hand on the crank handle
    tl::Ref<tl::GameObject> LineSzpula;       // the spool, drawn with the line's material
    tl::Ref<SteeringWheel> steeringWheel;
    struct Spinner {
        tl::Ref<tl::Transform> part;          // the rotor, the handle
        tl::Vec3 axis{0, 0, 1};               // local axis it turns about
    };
    std::vector<Spinner> spinners;            // turned while the reel runs
    float degreesPerSecond = 360.0f;          // their turn at animation speed 1

    float animationSpeed() const;             // the reel animation's speed

    void Start() override;
    void Update() override;
};
