#pragma once
// The physics scene of one engine (an engine global): owns the Bullet world, runs the fixed-step
// pipeline and keeps the trigger and contact bookkeeping. Each step, in order:
//   1. colliders and bodies pick up transform changes (kinematic bodies follow their transforms,
//      moved static colliders update, a moved dynamic body is teleported);
//   2. pre-step listeners;  3. the Bullet step;  4. dynamic bodies write their transforms;
//   5. post-step listeners (the rope);  6. trigger and collision callbacks.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class btCollisionWorld;

namespace tl {

class CharacterController;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();  // registers its FixedStep system with the current engine
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Get();  // the current engine's world, made on first use

    Vec3 gravity() const;
    void SetGravity(Vec3 g);
    bool queriesHitTriggers = true;

    void Step(float dt);
    void SyncTransforms();
    int stepCount() const { return stepCount_; }

    // Work run inside every step, in registration order; see the order above. Returns an id.
    int AddStepListener(std::function<void(float)> preStep, std::function<void(float)> postStep);
    void RemoveStepListener(int id);

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers);
    // For work inside a step (the world is in sync): the nearest solid collider that belongs to no body.
    bool RaycastStatic(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit);

    // Engine side, called by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void MarkColliderDirty(Collider* c);  // shape or trigger flag changed
    void MarkBodyDirty(Rigidbody* b);     // kind, mass or flags changed
    btCollisionWorld& bulletWorld();
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int stepCount_ = 0;
};

}  // namespace tl
