#pragma once
// Carried by every reel model: spins the spool and handle with the reel crank and owns the angler's
// left hand on the crank handle.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Animator;
}  // namespace tl

class SteeringWheel;

class Real : public tl::Component {
public:
    tl::Ref<tl::Animator> animator;           // bool "isRealRotation"; its speed follows the crank
    tl::Ref<tl::GameObject> leftHandObject;   // the left hand on the crank handle
    tl::Ref<tl::GameObject> LineSzpula;       // the spool, drawn with the line's material
    tl::Ref<SteeringWheel> steeringWheel;

    void Start() override;
    void Update() override;
};
