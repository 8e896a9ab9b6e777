#pragma once
// Private to engine/physics: the Bullet side of ray casts, sweeps and overlaps.

#include <vector>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Physics.h"

namespace tl {

// The collider behind a Bullet object (childIndex picks a part of a body's compound).
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

namespace physics_detail {

constexpr float kMaxRayLength = 10000.0f;  // an "infinite" query is this long

struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const Collider* ignore = nullptr;
    bool staticOnly = false;  // only colliders that belong to no body or controller
    bool Accepts(const Collider* c) const;
};

inline bool HitsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
}

// Hits nearest first; with closestOnly at most one.
std::vector<RaycastHit> CastRay(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance,
                                const QueryFilter& filter, bool closestOnly);
bool CastSphere(btCollisionWorld& world, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                const QueryFilter& filter, RaycastHit* hit);
std::vector<Collider*> OverlapSphereQuery(btCollisionWorld& world, Vec3 center, float radius, const QueryFilter& filter);

struct SweepHit {
    float fraction = 1.0f;
    Vec3 point{};
    Vec3 normal{};
    Collider* collider = nullptr;
};
// The first solid hit of `shape` moved without rotation from `from` to `to`; surfaces facing away
// from the motion or only grazed by it are skipped.
bool Sweep(btCollisionWorld& world, const btConvexShape& shape, Vec3 from, Vec3 to, const QueryFilter& filter,
           SweepHit* hit);

struct Penetration {
    Vec3 normal{};  // direction that pushes the object out
    float depth = 0.0f;
    Collider* collider = nullptr;
};
std::vector<Penetration> Penetrations(btCollisionWorld& world, btCollisionObject& object, const QueryFilter& filter);

}  // namespace physics_detail
}  // namespace tl
