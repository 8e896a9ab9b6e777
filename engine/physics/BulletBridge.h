#pragma once
// Private to engine/physics: Bullet types, conversions and the per-component Bullet state.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace tl {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace tl

namespace tl::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// The user pointer of every Bullet object we add: either one collider's own object, or a body's compound.
struct Proxy {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

struct ColliderState {
    Proxy proxy;
    uint64_t id = 0;
    PhysicsWorld* world = nullptr;
    bool registered = false;
    bool isController = false;
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solid, trigger or controller capsule
    bool objectInWorld = false;
    Rigidbody* host = nullptr;  // the body it moves with
    bool compoundChild = false;  // solid part of host's compound
    Vec3 builtScale{};
    uint64_t seenVersion = ~0ull;
};

struct BodyState {
    Proxy proxy;
    uint64_t id = 0;
    PhysicsWorld* world = nullptr;
    bool registered = false;
    bool dirty = true;  // compound, mass or flags to rebuild
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    std::vector<Collider*> children;  // compound child order
    std::vector<uint64_t> childVersions;
    uint64_t seenVersion = ~0ull;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    bool writeBack = false;  // moved by MovePosition/MoveRotation: write the transform after the step
    Vec3 movePosition{};
    Quat moveRotation{};
};

}  // namespace tl::physics_detail
