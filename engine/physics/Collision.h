#pragma once
// Contacts between solid colliders, for components that want them: derive from CollisionReceiver
// beside Component. Reported after each physics step when at least one side is a rigid body
// (kinematic ones included, so a kinematic boat learns that it touches the shore).

#include <vector>

#include "engine/core/Math.h"

namespace tl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{};
    Vec3 normal{};  // pointing from the other collider towards this one
    float separation = 0.0f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // ours
    Vec3 relativeVelocity{};           // the other's velocity minus ours
    std::vector<ContactPoint> contacts;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

class CollisionReceiver {
public:
    virtual ~CollisionReceiver() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace tl
