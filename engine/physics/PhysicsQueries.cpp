/*
 * Runs ray, sphere, sweep and contact queries against a Bullet world and turns the results into
 * engine colliders, points and normals. Each query hands Bullet a callback object with two stages:
 * needsCollision drops whole broadphase objects cheaply, then addSingleResult maps the reported
 * shape back to a collider through ColliderOf and asks QueryFilter::Accepts. The callbacks hold
 * the filter by reference and live on the stack for one call. Nothing here syncs transforms first,
 * so answers reflect the poses Bullet currently holds.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace tl::physics_detail {

namespace {

constexpr float kGrazing = 0.02f;  // cosine below which a sweep only brushes past a surface

// Objects without a user pointer have no collider to report, so they are left out before any
// contact is computed.
bool HasProxy(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != nullptr;
}

// Skips objects the filter refuses as a whole before Bullet tests their shapes.
bool MayAccept(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    auto* p = static_cast<const Proxy*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!p) return false;
    if (p->collider) return filter.Accepts(p->collider);
    // A body may carry several colliders with different layers, so just the body-wide conditions
    // can be decided here; Accepts judges the child that was actually hit.
    return !filter.staticOnly && p->body->detectCollisions();
}

// For a compound, Bullet passes the child's index in m_triangleIndex. A plain convex shape comes
// with no info, and the resulting -1 makes ColliderOf fall back to the body's first collider.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCollector : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    btVector3 from, to;
    float length;
    bool closestOnly;
    std::vector<RaycastHit> hits;

    RayCollector(const QueryFilter& f, btVector3 a, btVector3 b, float len, bool closest)
        : filter(f), from(a), to(b), length(len), closestOnly(closest) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, filter); }

    // The returned fraction tells Bullet how much of the ray is still of interest. With
    // closestOnly it shrinks to the new hit, so farther objects drop out; otherwise it stays at
    // its starting value and later hits at any distance are still collected.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction lets the ray pass through a refused collider instead of
        // being cut short there.
        if (!filter.Accepts(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = c;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = FromBt(n.safeNormalize());
        h.distance = r.m_hitFraction * length;
        if (closestOnly) {
            // A closer hit replaces the earlier one, which keeps the list at one entry at most.
            hits.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        hits.push_back(h);
        return closestOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

// Keeps the earliest acceptable hit of a moving convex shape. CastSphere and Sweep share it and
// differ in skipAtStart: true drops hits at fraction 0, false keeps them but demands that the
// surface opposes the motion.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    btVector3 motion;
    bool skipAtStart;
    SweepHit best;
    bool any = false;

    SweepCollector(const QueryFilter& f, btVector3 m, bool skipStart) : filter(f), motion(m), skipAtStart(skipStart) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, filter); }

    // The grazing test compares directions: with normal (0,1,0), motion (1,-0.01,0) gives a cosine
    // of about 0.01, below kGrazing, and slides past, while (1,-0.05,0) gives about 0.05 and
    // counts as a hit.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!filter.Accepts(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal cannot be normalized and gives no direction to judge the hit by.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Fraction 0 means the shape already touches the collider where it starts.
        if (skipAtStart && r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // Surfaces being left, or only grazed, do not stop a sweep.
        if (!skipAtStart && -n.dot(motion.normalized()) < kGrazing) return m_closestHitFraction;
        // Of two hits at the same fraction the one reported first is kept.
        if (any && r.m_hitFraction >= best.fraction) return m_closestHitFraction;
        any = true;
        best.fraction = r.m_hitFraction;
        best.point = FromBt(r.m_hitPointLocal);
        best.normal = FromBt(n);
        best.collider = c;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

bool QueryFilter::Accepts(const Collider* c) const {
    // The null test must come first because ColliderOf can return null; the rest drops colliders
    // that are unregistered or disabled but may still be known to Bullet.
    if (!c || c == ignore || !c->state().registered || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger() && !hitTriggers) return false;
    const int layer = c->gameObject()->layer;
    // The range is checked before the shift, since shifting a 32-bit value by a negative amount or
    // by more than 31 is undefined. Layer 3 tests bit value 8 of the mask.
    if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) & (1u << layer))) return false;
    const Rigidbody* host = c->state().host;
    if (host && !host->detectCollisions()) return false;
    // A trigger riding on a body also has a host, so staticOnly refuses it as well.
    if (staticOnly && (host || c->IsController())) return false;
    return true;
}

std::vector<RaycastHit> CastRay(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance,
                                const QueryFilter& filter, bool closestOnly) {
    Vec3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused together with zero and
    // negative ones.
    if (dir == Vec3::zero() || !(maxDistance > 0.0f)) return {};
    // An infinite distance becomes kMaxRayLength, which keeps the end point finite.
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb(filter, from, to, length, closestOnly);
    world.rayTest(from, to, cb);
    // Bullet reports hits in no useful order. Equal distances fall back to physicsId, so the
    // result does not depend on the traversal.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->physicsId() < b.collider->physicsId();
    });
    // cb.hits is a member of a local, which C++ does not move implicitly on return; without
    // std::move the vector would be copied.
    return std::move(cb.hits);
}

bool CastSphere(btCollisionWorld& world, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                const QueryFilter& filter, RaycastHit* hit) {
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    float length = std::min(maxDistance, kMaxRayLength);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // The true flag makes the cast ignore colliders the sphere already overlaps at its origin.
    SweepCollector cb(filter, ToBt(dir), true);
    world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.any) return false;
    if (hit) {
        hit->collider = cb.best.collider;
        hit->point = cb.best.point;
        hit->normal = cb.best.normal;
        // The fraction refers to the capped length, not to maxDistance: 0.25 of a 20 unit cast is
        // a distance of 5.
        hit->distance = cb.best.fraction * length;
    }
    return true;
}

std::vector<Collider*> OverlapSphereQuery(btCollisionWorld& world, Vec3 center, float radius, const QueryFilter& filter) {
    struct Collector : btCollisionWorld::ContactResultCallback {
        const QueryFilter& filter;
        const btCollisionObject* self;
        std::vector<Collider*> found;
        Collector(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return HasProxy(proxy); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet also reports points that are near but still apart; a positive distance is a
            // gap, not an overlap.
            if (cp.getDistance() > 0.0f) return 0;
            // Bullet may pass the probe as either object, so the other side and its child index
            // have to be picked accordingly.
            bool selfFirst = w0->getCollisionObject() == self;
            Collider* c = selfFirst ? ColliderOf(w1->getCollisionObject(), i1) : ColliderOf(w0->getCollisionObject(), i0);
            // One collider can yield several contact points, hence the search before adding it.
            if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return 0;
        }
    };
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest just reads its shape and pose, so both
    // can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Collector cb(filter, &probe);
    world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->physicsId() < b->physicsId(); });
    return std::move(cb.found);
}

bool Sweep(btCollisionWorld& world, const btConvexShape& shape, Vec3 from, Vec3 to, const QueryFilter& filter,
           SweepHit* hit) {
    // A move shorter than about 1e-6 has no usable direction for the grazing test.
    if ((to - from).sqrMagnitude() < 1e-12f) return false;
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(to));
    SweepCollector cb(filter, ToBt(to - from), false);
    world.convexSweepTest(&shape, a, b, cb);
    if (!cb.any) return false;
    if (hit) *hit = cb.best;
    return true;
}

// Gives one entry per contact point, so a collider touched at four points appears four times. The
// object may itself be in the world, which is why needsCollision excludes it.
std::vector<Penetration> Penetrations(btCollisionWorld& world, btCollisionObject& object, const QueryFilter& filter) {
    struct Collector : btCollisionWorld::ContactResultCallback {
        const QueryFilter& filter;
        const btCollisionObject* self;
        std::vector<Penetration> found;
        Collector(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->getUserPointer() != nullptr;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Points at exactly zero distance are dropped too, so each reported depth is above
            // zero.
            if (cp.getDistance() >= 0.0f) return 0;
            bool selfFirst = w0->getCollisionObject() == self;
            Collider* c = selfFirst ? ColliderOf(w1->getCollisionObject(), i1) : ColliderOf(w0->getCollisionObject(), i0);
            if (!filter.Accepts(c)) return 0;
            // The normal points from object 1 towards object 0.
            Vec3 n = FromBt(cp.m_normalWorldOnB) * (selfFirst ? 1.0f : -1.0f);
            // Penetration is a negative distance in Bullet: -0.03 becomes a depth of 0.03.
            found.push_back({n, -cp.getDistance(), c});
            return 0;
        }
    };
    Collector cb(filter, &object);
    world.contactTest(&object, cb);
    return std::move(cb.found);
}

}  // namespace tl::physics_detail
