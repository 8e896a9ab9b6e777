#pragma once
// The motions of the fishing scene's models, driven by their animation parameters (the clips an
// animation controller would play), and small scene behaviours: the angler's arms, the float, the
// hooked fish, the hanging tackle, water rings, pop-ups and keeping the angler on the ground.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
class Transform;
class Text;
struct Material;
}  // namespace tl

class FishManager;

// The arms' poses from the booleans RaciczkiScript sets: idle sway, walking bob, the long cast's
// swing back and forward, the side casts, the strike, and looking at a fish on the hook.
class ArmPose : public tl::Component {
public:
    tl::Ref<tl::Transform> rig;  // posed under the camera, at the shoulder
    tl::Vec3 restPosition{};     // the rig's local position at rest
    std::vector<tl::Ref<tl::Transform>> wrist;  // hand and rod: turned about the hand for the cast
    void Update() override;

private:
    std::vector<tl::Quat> wristRest_;
    tl::Vec3 wristEuler_{};
    float clock_ = 0.0f;
    float castClock_ = -1.0f;  // seconds into a cast swing, -1 when none
    int castKind_ = 0;         // 1 long, 2 left, 3 right
    tl::Vec3 euler_{};
    tl::Vec3 offset_{};
};

// The float on its container: "FloatBehaviour" 0 rest, 1 nibble, 2 bite, 4 settling, 5 towed.
class FloatBob : public tl::Component {
public:
    void Update() override;

private:
    float clock_ = 0.0f;
    int last_ = -1;
    float since_ = 0.0f;  // seconds in the current behaviour
};

// The fish container's clips: "Idle", "OnNear", "OnWater" (thrashing) and "Jumping".
class FishContainerMotion : public tl::Component {
public:
    void Update() override;

private:
    float clock_ = 0.0f;
    float jump_ = -1.0f;  // seconds into a jump
    int lastFrame_ = -1;
    float thrash_ = 0.0f;
};

// Keeps a dynamic tackle part hanging below its parent's rest point (as a short line would) while it is
// not driven by code.
class HangFromParent : public tl::Component {
public:
    tl::Vec3 restLocal{0, -0.35f, 0};
    float stiffness = 40.0f;
    float damping = 6.0f;
    void FixedUpdate() override;
};

// A water ring spreading out and fading (the ring template's own animation).
class RingSpread : public tl::Component {
public:
    float seconds = 1.8f;
    std::shared_ptr<tl::Material> material;
    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
    float scale_ = 1.0f;
};

// A pop-up or marker that removes itself after a while.
class TimedRemove : public tl::Component {
public:
    float seconds = 2.5f;
    void Start() override;
    void Remove();
};

// Walks the angler down slopes: the character controller falls onto the ground each frame.
class GroundFollow : public tl::Component {
public:
    float fallSpeed = 6.0f;  // m/s
    void LateUpdate() override;
};

// Shows its object only while the tackle is out (the cut-line button).
class ShowWhileFishing : public tl::Component {
public:
    tl::Ref<tl::GameObject> target;
    void LateUpdate() override;
};
