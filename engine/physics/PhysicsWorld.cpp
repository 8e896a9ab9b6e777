/*
 * Mirrors the engine's colliders and rigid bodies into a Bullet world, steps it, writes the
 * resulting poses back and turns contacts into trigger and collision callbacks. Registration and
 * property changes mostly just set dirty flags; Refresh later settles which body each collider
 * belongs to and rebuilds what is stale. A solid collider under a body becomes a child of that
 * body's compound, while others get a Bullet object of their own. Step runs sync, pre listeners,
 * simulation, write back, post listeners and events in that order. Transform version numbers
 * distinguish moves made by game code from poses written by the simulation itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"

namespace tl {

using namespace physics_detail;

namespace {

constexpr float kTriggerContact = 0.0f;      // manifold distance at which a trigger counts as entered
constexpr float kCollisionContact = 0.005f;  // and at which solids count as touching
constexpr float kSleepLinear = 0.1f;         // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.1f;        // rad/s
constexpr float kRollingFriction = 0.02f;    // so balls come to rest instead of rolling on for ever

// A mirrored object has a negative scale, but shape sizes need positive numbers.
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Compares squared lengths to avoid a square root; tol is a distance in the vector's own units.
bool NearlyEqual(Vec3 a, Vec3 b, float tol = 1e-6f) { return (a - b).sqrMagnitude() <= tol * tol; }

// What the broadphase needs to know about one Bullet object.
struct ObjectInfo {
    bool moving = false;  // a body, a controller or a trigger riding on a body
    bool dynamic = false;
    bool trigger = false;
    bool controller = false;
    bool detect = true;
    // Lets PairWanted recognise two objects that belong to the same body.
    const Rigidbody* host = nullptr;
};

// The proxy's body is tested first, since a proxy carrying a body stands for the whole compound. A
// solid collider with its own object stays non-moving even if it has a host.
ObjectInfo Describe(const Proxy& p) {
    ObjectInfo i;
    if (p.body) {
        i.moving = true;
        i.dynamic = !p.body->isKinematic();
        i.detect = p.body->detectCollisions();
        i.host = p.body;
        return i;
    }
    Collider* c = p.collider;
    const auto& s = c->state();
    if (s.isController) {
        i.moving = true;
        i.controller = true;
        return i;
    }
    i.host = s.host;
    if (s.host) i.detect = s.host->detectCollisions();
    i.trigger = c->isTrigger();
    // A trigger without a body counts as fixed, so it pairs with moving objects but not with
    // walls.
    i.moving = i.trigger && s.host != nullptr;
    return i;
}

// Decides whether two objects may ever produce contacts. A wall and a fixed trigger give no pair
// because neither moves; a body and a trigger riding on that same body give none because they
// share a host.
bool PairWanted(const Proxy& a, const Proxy& b) {
    ObjectInfo ia = Describe(a), ib = Describe(b);
    if (!ia.detect || !ib.detect) return false;
    if (!ia.moving && !ib.moving) return false;
    if (ia.host && ia.host == ib.host) return false;
    if (ia.controller || ib.controller) {
        // Controllers find solids by sweeping; contacts matter only for triggers and for bodies they push.
        const ObjectInfo& other = ia.controller ? ib : ia;
        // Two controllers therefore never pair, nor do a controller and a kinematic body, since
        // neither counts as trigger or dynamic.
        return other.trigger || other.dynamic;
    }
    return true;
}

// Bodies touching a seam between terrain triangles get the face normal, not the edge's. Bullet's
// helper expects the triangle as the contact's second object, so a first-object triangle is swapped in.
bool SmoothSeams(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                 const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Bullet calls this hook for contacts where an object carries CF_CUSTOM_MATERIAL_CALLBACK,
    // which BuildOwnObject sets for colliders that smooth internal edges.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        auto swap = [&cp] {
            std::swap(cp.m_localPointA, cp.m_localPointB);
            std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
            cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
        };
        // The contact is swapped, adjusted and swapped back, so the rest of Bullet still sees its
        // points and normal in the original object order.
        swap();
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
        swap();
    }
    return false;
}

// Takes the place of Bullet's group and mask test. Bullet asks it when a pair is about to be
// created, so a changed answer takes effect once the object has been removed and added again.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // An object with no proxy cannot be described, so it gets no pairs.
        if (!a || !b) return false;
        return PairWanted(*a, *b);
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// Orders the two ids so that a pair has one key whichever side Bullet lists first: ids 7 and 3
// give {3, 7} both ways.
PairKey KeyOf(Collider* a, Collider* b) {
    uint64_t ia = a->physicsId(), ib = b->physicsId();
    return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

// Components that receive a collider's callbacks: its object's and its body's object's.
std::vector<Ref<Component>> ReceiversOf(Collider* c) {
    // The list is a snapshot of references, so a callback that adds or removes components does not
    // disturb the loop that delivers events.
    std::vector<Ref<Component>> out;
    auto add = [&out](GameObject* go) {
        for (const auto& comp : go->components()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    if (Rigidbody* rb = c->attachedRigidbody())
        if (rb->gameObject() != c->gameObject()) add(rb->gameObject());
    return out;
}

// For a body this is its linear velocity, without the extra speed that spin gives a point away
// from the centre. Colliders with neither body nor controller count as standing still.
Vec3 VelocityOf(Collider* c) {
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->velocity();
    if (c->IsController()) return static_cast<CharacterController*>(c)->velocity();
    return {};
}

}  // namespace

// Finds the collider for a Bullet object and child index. Objects with their own collider ignore
// the index; for a body, the index selects from the list RebuildBody filled in the same order as
// the compound.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    auto* p = static_cast<const Proxy*>(object->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    const auto& kids = p->body->state().children;
    if (kids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(kids.size())) return kids[static_cast<size_t>(childIndex)];
    // Reached when the index is not a usable child index, as when a lone shape is used without its
    // compound and Bullet reports -1.
    return kids.front();
}

// Holds the Bullet world, the registration lists and the pairs found in the last step. The raw
// pointers in the lists are not owned here.
struct PhysicsWorld::Impl {
    struct Listener {
        int id;
        std::function<void(float)> pre, post;
    };
    struct TriggerPair {
        PairKey key;
        Ref<Collider> a, b;
    };
    struct ContactPair {
        PairKey key;
        Ref<Collider> a, b;
        std::vector<ContactPoint> contactsOnA;  // normals pointing towards a
    };

    // The declaration order matters: the dispatcher points at config and the world points at the
    // four members before it, so they must be built first and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider*> colliders;  // registration order; null slots until compacted
    std::vector<Rigidbody*> bodies;
    // Set when a removal leaves null slots; Compact clears it.
    bool listsDirty = false;
    // Set when a collider's host may have changed, so Refresh must search for hosts again.
    bool structureDirty = true;
    // Set when solid geometry outside the bodies appears, moves or goes away, because a sleeping
    // body might have been resting on it.
    bool wakeAll = false;
    // Starts at 1 because an id of 0 marks something never registered. Colliders and bodies draw
    // from the same counter.
    uint64_t nextId = 1;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    // Keeps last step's result, which DispatchEvents compares with the new one to tell enter, stay
    // and exit apart.
    std::vector<TriggerPair> triggerPairs;  // sorted by key
    std::vector<ContactPair> contactPairs;  // sorted by key

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        gContactAddedCallback = SmoothSeams;  // Bullet's hook is process-wide; it holds no state
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~Impl() {
        // Objects die before engine globals, so this only guards against a component outliving the world.
        auto& objects = world.getCollisionObjectArray();
        while (objects.size() > 0) world.removeCollisionObject(objects[objects.size() - 1]);
    }

    // Removals null a slot instead of erasing it, and the gaps are closed here. Refresh calls this
    // first, which is why its loops can use entries without a null check.
    void Compact() {
        if (!listsDirty) return;
        colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
        bodies.erase(std::remove(bodies.begin(), bodies.end(), nullptr), bodies.end());
        listsDirty = false;
    }

    // Walks from the collider's own object up through its parents and returns the nearest
    // registered body. An unregistered body is passed over and the search goes on above it.
    // Controllers never join a body.
    static Rigidbody* FindHost(Collider* c) {
        if (c->IsController()) return nullptr;
        for (Transform* t = c->transform(); t; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
                if (rb->state().registered) return rb;
        return nullptr;
    }

    static Vec3 ShapeScale(Collider* c) { return c->IgnoresScale() ? Vec3::one() : Abs(c->transform()->lossyScale()); }

    // World pose for a collider with its own object. The offset keeps the sign of the scale
    // although ShapeScale drops it: scale (-2,1,1) with ShapeOrigin (1,0,0) shifts the shape to
    // (-2,0,0), so a mirrored object mirrors its offset.
    static btTransform OwnPose(Collider* c) {
        Transform* t = c->transform();
        Quat r = c->FollowsRotation() ? t->rotation() : Quat::identity();
        Vec3 scale = c->IgnoresScale() ? Vec3::one() : t->lossyScale();
        Vec3 origin = t->position() + r * Vec3::Scale(c->ShapeOrigin(), scale);
        return MakeTransform(origin, r);
    }

    static btTransform BodyPose(Rigidbody* b) {
        Transform* t = b->transform();
        return MakeTransform(t->position(), t->rotation());
    }

    // Takes a collider out of Bullet entirely (own object out of the world, host compound emptied).
    void Detach(Collider* c) {
        auto& s = c->state();
        if (s.objectInWorld) {
            world.removeCollisionObject(s.object.get());
            s.objectInWorld = false;
            // Bodies asleep on this solid must notice that it has gone; a trigger supports
            // nothing.
            if (!c->isTrigger()) wakeAll = true;
        }
        // The compound holds raw pointers to its children's shapes, so the whole body is taken
        // apart before this collider's shape can be freed.
        if (s.compoundChild && s.host) DetachBody(s.host);
    }

    // Takes the body out of the world and empties its compound, leaving it dirty so that the next
    // Refresh rebuilds it. It may be called on a body that is already out.
    void DetachBody(Rigidbody* b) {
        auto& s = b->state();
        if (s.inWorld) {
            world.removeRigidBody(s.body.get());
            s.inWorld = false;
        }
        while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
        // The compound, children and childVersions share one index, so they have to be emptied
        // together.
        s.children.clear();
        s.childVersions.clear();
        s.dirty = true;
    }

    // Builds or rebuilds the separate Bullet object of a collider that is not part of a compound.
    // The old object goes first because it points at the shape that is about to be replaced.
    void BuildOwnObject(Collider* c) {
        auto& s = c->state();
        if (s.objectInWorld) {
            world.removeCollisionObject(s.object.get());
            s.objectInWorld = false;
        }
        s.object.reset();
        Vec3 scale = ShapeScale(c);
        s.shape = c->BuildShape(scale);
        s.builtScale = scale;
        s.shapeDirty = false;
        // Records the pose's version now, so the next sync does not mistake it for a fresh move.
        s.seenVersion = c->transform()->version();
        // Without a shape there is no object, and the collider stays out of the world until a
        // later Refresh tries again.
        if (!s.shape) return;
        btTransform pose = OwnPose(c);
        if (s.isController) {
            auto body = std::make_unique<btRigidBody>(0.0f, nullptr, s.shape.get());
            // Bullet marks a body of zero mass as static; a controller is moved by code, so it is
            // made kinematic instead.
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            s.object = std::move(body);
        } else {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            // Bullet still generates contacts for such an object but does not push anything with
            // it, and those contacts are what DispatchEvents reads.
            if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (c->SmoothsInternalEdges()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            s.object->setCollisionFlags(flags);
        }
        // Must be set before the object enters the world, since PairFilter refuses objects without
        // a user pointer while the broadphase is creating pairs.
        s.object->setUserPointer(&s.proxy);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        if (s.isController) world.addRigidBody(static_cast<btRigidBody*>(s.object.get()));
        else world.addCollisionObject(s.object.get());
        s.objectInWorld = true;
        // A body asleep where this solid appears has to wake up and respond to it.
        if (!c->isTrigger() && !s.isController) wakeAll = true;
    }

    // Assembles a body's compound from its colliders, copies the body's settings to Bullet and
    // adds it to the world. DetachBody comes first because it leaves dirty set, which is cleared
    // right after it.
    void RebuildBody(Rigidbody* b) {
        auto& s = b->state();
        DetachBody(b);
        s.dirty = false;
        if (!s.registered) return;
        btRigidBody* rb = s.body.get();
        Transform* bt = b->transform();
        const Vec3 bp = bt->position();
        const Quat inv = Quat::Inverse(bt->rotation());
        // Child order follows registration order, and thus so do the child indices that contacts
        // and queries report.
        for (Collider* c : colliders) {
            if (!c) continue;
            auto& cs = c->state();
            if (!cs.compoundChild || cs.host != b) continue;
            Vec3 scale = ShapeScale(c);
            // An unchanged shape is reused, so moving a child does not force its geometry to be
            // built again.
            if (cs.shapeDirty || !cs.shape || !NearlyEqual(cs.builtScale, scale)) {
                cs.shape = c->BuildShape(scale);
                cs.builtScale = scale;
                cs.shapeDirty = false;
            }
            if (!cs.shape) continue;
            Transform* ct = c->transform();
            Vec3 origin = ct->position() + ct->rotation() * Vec3::Scale(c->ShapeOrigin(), ct->lossyScale());
            // Converts the child's world pose into the body's frame: with an unrotated body at
            // (10,0,0), an origin of (12,0,0) becomes (2,0,0).
            btTransform local(ToBt(inv * ct->rotation()), ToBt(inv * (origin - bp)));
            s.compound->addChildShape(local, cs.shape.get());
            // Goes in step with addChildShape, so that index i means the same collider in the
            // compound and in both lists.
            s.children.push_back(c);
            s.childVersions.push_back(ct->version());
        }
        // A lone collider at the body's origin is used as it is: cheaper, and Bullet sweeps only convex
        // shapes against fast motion.
        bool single = s.children.size() == 1;
        if (single) {
            const btTransform& local = s.compound->getChildTransform(0);
            single = local.getOrigin().length2() < 1e-12f && local.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
        }
        // The compound keeps its child even when it is bypassed, because ChildrenMoved reads the
        // stored child pose from it.
        rb->setCollisionShape(single ? s.compound->getChildShape(0) : s.compound.get());

        int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b->isKinematic()) {
            rb->setMassProps(0.0f, btVector3(0, 0, 0));
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must not fall asleep, and the forced call overrides whatever state
            // it had.
            rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            // Zero mass would make Bullet treat the body as immovable, so a tiny positive mass is
            // the lower limit.
            float mass = std::max(b->mass(), 1e-6f);
            // An empty compound has no extent to derive an inertia from; it stays zero.
            if (!s.children.empty()) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
            rb->setMassProps(mass, inertia);
            rb->setCollisionFlags(flags);
            // Bullet's ordinary state setter refuses to leave DISABLE_DEACTIVATION, so a body that
            // was kinematic has to be forced back before it can sleep again.
            if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
            rb->activate(true);
        }
        rb->updateInertiaTensor();
        const float dt = 0.02f;  // drag is defined per fixed step
        auto damping = [dt](float drag) {
            // Bullet multiplies velocity by (1 - damping)^dt, so this solves for the damping that
            // gives 1 / (1 + drag * dt) per step. A drag of 1 gives 1 / 1.02 per step, about 0.37
            // after 50 steps, hence a damping of about 0.63.
            return Mathf::Clamp(1.0f - std::pow(1.0f / (1.0f + std::max(0.0f, drag) * dt), 1.0f / dt), 0.0f, 1.0f);
        };
        rb->setDamping(damping(b->drag()), damping(b->angularDrag()));
        // A factor of 0 cancels the effect of torques, so contacts cannot spin the body.
        rb->setAngularFactor(b->freezeRotation() ? 0.0f : 1.0f);
        rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
        rb->setRollingFriction(kRollingFriction);
        rb->setSpinningFriction(kRollingFriction);
        // Without the flag, adding the body to the world would overwrite its gravity with the
        // world's.
        if (b->useGravity()) rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Comes after setMassProps because Bullet stores gravity as a force computed from the
        // mass.
        rb->setGravity(b->useGravity() ? world.getGravity() : btVector3(0, 0, 0));

        // Small fast bodies sweep instead of tunnelling through thin colliders.
        if (!b->isKinematic() && !s.children.empty()) {
            btVector3 lo, hi;
            rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = hi - lo;
            float smallest = std::min({ext.x(), ext.y(), ext.z()});
            // A smallest extent of 0.2 gives a threshold of 0.02 and a swept radius of 0.08:
            // motion beyond 0.02 in one step is swept with a sphere that fits inside the shape.
            rb->setCcdMotionThreshold(smallest * 0.1f);
            rb->setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            // A threshold of zero turns the swept test off.
            rb->setCcdMotionThreshold(0.0f);
        }

        btTransform pose = BodyPose(b);
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        s.seenVersion = bt->version();
        // The proxy must be in place before addRigidBody, as PairFilter reads it while pairs are
        // formed.
        s.proxy.body = b;
        rb->setUserPointer(&s.proxy);
        // Kinematic bodies that collide with nothing (rope links) stay out of the world.
        if (b->isKinematic() && !b->detectCollisions()) return;
        world.addRigidBody(rb);
        // Not reached by the bodies kept out above; with inWorld false, sync and write back skip
        // them.
        s.inWorld = true;
    }

    // Brings Bullet in line with the registered components: first the hosts, then the separate
    // objects, then the bodies. Bodies come last because the first two passes may mark them dirty.
    void Refresh() {
        Compact();
        if (structureDirty) {
            structureDirty = false;
            for (Collider* c : colliders) {
                auto& s = c->state();
                Rigidbody* host = FindHost(c);
                // A trigger under a body keeps its own object and just remembers its host.
                bool child = host && !c->isTrigger() && c->CanJoinBody();
                if (host == s.host && child == s.compoundChild) continue;
                // Must run while s.host still names the old host, since Detach uses it to empty
                // that body's compound.
                Detach(c);
                if (s.host) s.host->state().dirty = true;
                s.host = host;
                s.compoundChild = child;
                if (host) host->state().dirty = true;
                // Makes the second pass build a separate object, or makes RebuildBody build a
                // fresh child shape.
                s.shapeDirty = true;
            }
        }
        for (Collider* c : colliders) {
            auto& s = c->state();
            if (s.compoundChild) {
                // A child has no object of its own, so a stale shape is repaired by rebuilding its
                // body.
                if (s.shapeDirty && s.host) s.host->state().dirty = true;
                continue;
            }
            // The second condition retries colliders whose BuildShape returned nothing last time.
            if (s.shapeDirty || (!s.objectInWorld && s.shape == nullptr)) BuildOwnObject(c);
        }
        for (Rigidbody* b : bodies)
            if (b->state().dirty) RebuildBody(b);
    }

    // Picks up transform changes made by game code since the last step.
    void SyncFromTransforms(bool stepping) {
        Refresh();
        for (Collider* c : colliders) {
            auto& s = c->state();
            Transform* t = c->transform();
            const uint64_t v = t->version();
            if (v == s.seenVersion) continue;
            // Colliders inside a compound are recorded here too, though for them it just serves to
            // notice a change of parent; ChildrenMoved keeps separate versions.
            s.seenVersion = v;
            if (FindHost(c) != s.host) {  // re-parented
                structureDirty = true;
                continue;
            }
            if (s.compoundChild || !s.objectInWorld) continue;
            // A Bullet shape is built for one scale, so a new scale needs a new shape rather than
            // a new pose.
            if (!NearlyEqual(ShapeScale(c), s.builtScale)) {
                BuildOwnObject(c);
                continue;
            }
            btTransform pose = OwnPose(c);
            s.object->setWorldTransform(pose);
            s.object->setInterpolationWorldTransform(pose);
            // Without this the broadphase would keep the old bounds until the next step, and a
            // query in between could miss the object.
            world.updateSingleAabb(s.object.get());
            if (!c->isTrigger() && !s.isController) wakeAll = true;
        }
        // Gives re-parented colliders their new host before the bodies are examined.
        if (structureDirty) Refresh();

        for (Rigidbody* b : bodies) {
            auto& s = b->state();
            if (!s.inWorld) continue;
            btRigidBody* rb = s.body.get();
            Transform* t = b->transform();
            if (ChildrenMoved(b)) {
                RebuildBody(b);
                continue;
            }
            const uint64_t v = t->version();
            // A changed transform is treated as a teleport: Bullet takes the new pose, and this
            // code leaves the velocity alone.
            if (v != s.seenVersion) {
                btTransform pose = BodyPose(b);
                rb->setWorldTransform(pose);
                rb->setInterpolationWorldTransform(pose);
                if (!b->isKinematic()) rb->activate(true);
                world.updateSingleAabb(rb);
                s.seenVersion = v;
            }
            if (stepping && (s.hasMovePosition || s.hasMoveRotation)) {
                // Starting from the current pose lets a request for position alone keep the
                // rotation, and the other way round.
                btTransform pose = rb->getWorldTransform();
                if (s.hasMovePosition) pose.setOrigin(ToBt(s.movePosition));
                if (s.hasMoveRotation) pose.setRotation(ToBt(s.moveRotation));
                rb->setWorldTransform(pose);
                // For a kinematic body the interpolation pose is left at the old place, and Bullet
                // derives its velocity from the difference: 0.1 m in a 0.02 s step gives 5 m/s,
                // which is what pushes other bodies. A dynamic body gets both poses, so it jumps
                // without gaining speed.
                if (!b->isKinematic()) {
                    rb->setInterpolationWorldTransform(pose);
                    rb->activate(true);
                }
                world.updateSingleAabb(rb);
                s.hasMovePosition = s.hasMoveRotation = false;
                // WriteBackBodies otherwise skips kinematic bodies, and the Transform would miss
                // this move.
                s.writeBack = true;
            }
        }
        // Done once at the end, however many solids changed during the sync.
        if (wakeAll) {
            wakeAll = false;
            for (Rigidbody* b : bodies)
                if (b->state().inWorld && !b->isKinematic()) b->state().body->activate(true);
        }
    }

    // A compound part moved relative to its body (game code moved a child object).
    bool ChildrenMoved(Rigidbody* b) {
        auto& s = b->state();
        bool any = false;
        for (size_t i = 0; i < s.children.size(); ++i)
            if (s.children[i]->transform()->version() != s.childVersions[i]) any = true;
        if (!any) return false;
        Transform* bt = b->transform();
        const Vec3 bp = bt->position();
        const Quat inv = Quat::Inverse(bt->rotation());
        for (size_t i = 0; i < s.children.size(); ++i) {
            Collider* c = s.children[i];
            Transform* ct = c->transform();
            // Stored even if nothing moved in relation to the body, so the full comparison is not
            // repeated on the next sync.
            s.childVersions[i] = ct->version();
            Vec3 origin = ct->position() + ct->rotation() * Vec3::Scale(c->ShapeOrigin(), ct->lossyScale());
            Vec3 local = inv * (origin - bp);
            const btTransform& was = s.compound->getChildTransform(static_cast<int>(i));
            // The wider tolerance absorbs rounding from going through world space; without it a
            // moving body could be rebuilt over and over.
            if (!NearlyEqual(local, FromBt(was.getOrigin()), 1e-4f)) return true;
            if (Quat::Angle(inv * ct->rotation(), FromBt(was.getRotation())) > 0.01f) return true;
            if (!NearlyEqual(ShapeScale(c), c->state().builtScale)) return true;
        }
        return false;
    }

    void WriteBackBodies() {
        for (Rigidbody* b : bodies) {
            auto& s = b->state();
            if (!s.inWorld) continue;
            btRigidBody* rb = s.body.get();
            // Sleeping bodies have not moved, and kinematic ones follow their Transform unless a
            // move request set writeBack.
            bool moved = (!b->isKinematic() && rb->isActive()) || s.writeBack;
            if (!moved) continue;
            s.writeBack = false;
            const btTransform& pose = rb->getWorldTransform();
            Transform* t = b->transform();
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            // Remembers the version this write produced; otherwise the next sync would take it for
            // a move by game code and teleport the body. The children's versions are refreshed for
            // the same reason.
            s.seenVersion = t->version();
            for (size_t i = 0; i < s.children.size(); ++i) s.childVersions[i] = s.children[i]->transform()->version();
        }
    }

    // Sends one trigger event to the receivers of self; kind is 0 for exit, 1 for enter and
    // anything else for stay.
    void Deliver(Collider* self, Collider* other, int kind) {
        Ref<Collider> otherRef(other);
        for (auto& r : ReceiversOf(self)) {
            Component* comp = r.get();
            // Both references are read again for each receiver because an earlier callback may
            // have destroyed the component or the other collider.
            Collider* o = otherRef.get();
            if (!comp || !o) continue;
            switch (kind) {
                case 0: comp->OnTriggerExit(o); break;
                case 1: comp->OnTriggerEnter(o); break;
                default: comp->OnTriggerStay(o); break;
            }
        }
    }

    void DeliverCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& contacts, int kind) {
        Collision col;
        col.collider = other;
        col.thisCollider = self;
        // Velocity of the other side as seen from self, read after the solver has run: if self
        // moves at 3 along x towards a wall, this is -3 along x.
        col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        col.contacts = contacts;
        for (auto& r : ReceiversOf(self)) {
            // Components that do not implement CollisionReceiver are skipped, and so are those
            // destroyed by an earlier callback.
            auto* receiver = dynamic_cast<CollisionReceiver*>(r.get());
            if (!receiver || !r.get()) continue;
            switch (kind) {
                case 0: receiver->OnCollisionExit(col); break;
                case 1: receiver->OnCollisionEnter(col); break;
                default: receiver->OnCollisionStay(col); break;
            }
        }
    }

    // A collider can still exist after being unregistered, so both conditions are needed before
    // events go to it.
    static bool Live(const Ref<Collider>& c) { return c && c->state().registered; }

    // Turns Bullet's contact points into per-pair events in three stages: collect and orient the
    // points, sort and merge them by key, then compare with the previous step's lists.
    void DispatchEvents() {
        std::vector<TriggerPair> triggers;
        std::vector<ContactPair> contacts;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // The lookup is done per point because one manifold can cover several children of
                // the same body.
                Collider* c0 = ColliderOf(o0, pt.m_index0);
                Collider* c1 = ColliderOf(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                if (c0->isTrigger() || c1->isTrigger()) {
                    // Bullet keeps points that are still slightly apart, and a trigger is not
                    // entered until the gap closes.
                    if (pt.getDistance() > kTriggerContact) continue;
                    triggers.push_back({KeyOf(c0, c1), Ref<Collider>(c0), Ref<Collider>(c1)});
                    continue;
                }
                if (pt.getDistance() > kCollisionContact || c0->IsController() || c1->IsController()) continue;
                // Contacts between two colliders without a body raise no collision event.
                if (!c0->attachedRigidbody() && !c1->attachedRigidbody()) continue;
                PairKey key = KeyOf(c0, c1);
                // The lower id becomes a. If c0 has id 7 and c1 has id 3, the key is {3, 7}, a is
                // c1 and the normal is negated so that it points towards a.
                bool swap = c0->physicsId() != key.first;
                Collider* a = swap ? c1 : c0;
                Collider* b = swap ? c0 : c1;
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normalTowardsA = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
                // The two surfaces each have their own contact point; the midpoint serves both
                // sides alike.
                Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                contacts.push_back({key, Ref<Collider>(a), Ref<Collider>(b),
                                    {ContactPoint{point, normalTowardsA, pt.getDistance(), a, b}}});
            }
        }
        auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
        // Sorting puts equal keys side by side, which unique needs, and gives has the order its
        // binary search relies on.
        std::stable_sort(triggers.begin(), triggers.end(), byKey);
        triggers.erase(std::unique(triggers.begin(), triggers.end(),
                                   [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                       triggers.end());
        for (auto& t : triggers)  // keep each pair in id order
            if (t.a->physicsId() != t.key.first) std::swap(t.a, t.b);
        std::stable_sort(contacts.begin(), contacts.end(), byKey);
        std::vector<ContactPair> merged;
        // Each entry still carries exactly one point here; points with the same key are gathered
        // under one pair. The stable sort keeps them in manifold order.
        for (auto& c : contacts) {
            if (!merged.empty() && merged.back().key == c.key) {
                merged.back().contactsOnA.push_back(c.contactsOnA.front());
            } else {
                merged.push_back(std::move(c));
            }
        }

        // Exits, then enters, then stays; each pair in id order, first side first.
        std::vector<TriggerPair> previous = std::move(triggerPairs);
        // The member lists are replaced before the first callback runs, and the loops below walk
        // local lists that callbacks cannot reach.
        triggerPairs = triggers;
        std::vector<ContactPair> previousContacts = std::move(contactPairs);
        contactPairs = merged;

        auto has = [](const auto& list, const PairKey& key) {
            return std::binary_search(list.begin(), list.end(), key,
                                      [](const auto& x, const auto& y) { return KeyLess(x, y); });
        };
        for (const auto& p : previous)
            if (!has(triggers, p.key) && Live(p.a) && Live(p.b)) {
                Deliver(p.a.get(), p.b.get(), 0);
                // Checked again because the first delivery may have removed either collider.
                if (Live(p.a) && Live(p.b)) Deliver(p.b.get(), p.a.get(), 0);
            }
        for (const auto& p : triggers)
            if (!has(previous, p.key) && Live(p.a) && Live(p.b)) {
                Deliver(p.a.get(), p.b.get(), 1);
                if (Live(p.a) && Live(p.b)) Deliver(p.b.get(), p.a.get(), 1);
            }
        for (const auto& p : triggers)
            if (has(previous, p.key) && Live(p.a) && Live(p.b)) {
                Deliver(p.a.get(), p.b.get(), 2);
                if (Live(p.a) && Live(p.b)) Deliver(p.b.get(), p.a.get(), 2);
            }

        // Contacts are stored from a's point of view; the second side needs the normals reversed
        // and the colliders exchanged.
        auto flipped = [](const std::vector<ContactPoint>& in) {
            std::vector<ContactPoint> out = in;
            for (auto& c : out) {
                c.normal = -c.normal;
                std::swap(c.thisCollider, c.otherCollider);
            }
            return out;
        };
        for (const auto& p : previousContacts)
            if (!has(merged, p.key) && Live(p.a) && Live(p.b)) {
                // The surfaces no longer touch, so an exit carries no contact points.
                DeliverCollision(p.a.get(), p.b.get(), {}, 0);
                if (Live(p.a) && Live(p.b)) DeliverCollision(p.b.get(), p.a.get(), {}, 0);
            }
        for (const auto& p : merged) {
            if (!Live(p.a) || !Live(p.b)) continue;
            // Enter and stay are chosen per pair, so contacts are delivered in key order with both
            // kinds mixed.
            int kind = has(previousContacts, p.key) ? 2 : 1;
            DeliverCollision(p.a.get(), p.b.get(), p.contactsOnA, kind);
            if (Live(p.a) && Live(p.b)) DeliverCollision(p.b.get(), p.a.get(), flipped(p.contactsOnA), kind);
        }
    }

    // binary_search compares element with key and key with element, so the overloads below extract
    // a key from whichever type arrives.
    template <class A, class B>
    static bool KeyLess(const A& x, const B& y) {
        return KeyOfItem(x) < KeyOfItem(y);
    }
    static const PairKey& KeyOfItem(const PairKey& k) { return k; }
    static const PairKey& KeyOfItem(const TriggerPair& p) { return p.key; }
    static const PairKey& KeyOfItem(const ContactPair& p) { return p.key; }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // Registers Step as a system of the fixed-step phase, so the engine drives the simulation.
    Engine::Current().AddSystem(FramePhase::FixedStep, [this] { Step(Engine::Current().time.fixedDeltaTime); });
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Global<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));
    // Slots can be null between a removal and the next Compact, hence the check. Sleeping dynamic
    // bodies are woken because a change of gravity may set them moving.
    for (Rigidbody* b : impl_->bodies)
        if (b && b->state().inWorld && !b->isKinematic()) b->state().body->activate(true);
}

void PhysicsWorld::Step(float dt) {
    // A step of zero or negative length does nothing: no listener runs and no event is sent.
    if (dt <= 0.0f) return;
    ++stepCount_;
    Impl& m = *impl_;
    m.SyncFromTransforms(true);
    // Indexing and copying the function let a listener add or remove listeners while it runs; a
    // reallocation or a cleared entry does not destroy the function being executed.
    for (size_t i = 0; i < m.listeners.size(); ++i)
        if (auto pre = m.listeners[i].pre) pre(dt);
    // With zero substeps allowed, Bullet advances by exactly one step of dt instead of splitting
    // or accumulating time.
    m.world.stepSimulation(dt, 0);
    // Comes before the post listeners and events, so both see the Transforms of the finished step.
    m.WriteBackBodies();
    for (size_t i = 0; i < m.listeners.size(); ++i)
        if (auto post = m.listeners[i].post) post(dt);
    m.DispatchEvents();
}

// Brings poses and structure up to date without consuming queued move requests.
void PhysicsWorld::SyncTransforms() { impl_->SyncFromTransforms(false); }

// Either function may be empty; Step skips it. The returned id is what RemoveStepListener expects,
// and ids are not reused.
int PhysicsWorld::AddStepListener(std::function<void(float)> preStep, std::function<void(float)> postStep) {
    int id = impl_->nextListenerId++;
    impl_->listeners.push_back({id, std::move(preStep), std::move(postStep)});
    return id;
}

void PhysicsWorld::RemoveStepListener(int id) {
    auto& list = impl_->listeners;
    for (auto& l : list)
        if (l.id == id) l.pre = l.post = nullptr;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Impl::Listener& l) { return !l.pre && !l.post; }),
               list.end());
}

// Just records the collider; its host, shape and Bullet object are worked out by the next Refresh.
// Adding it twice has no effect.
void PhysicsWorld::AddCollider(Collider* c) {
    auto& s = c->state();
    if (s.registered) return;
    s.registered = true;
    // The id survives removal and re-adding, so orderings by physicsId stay the same for this
    // collider.
    if (s.id == 0) s.id = impl_->nextId++;
    s.world = this;
    s.isController = c->IsController();
    s.shapeDirty = true;
    s.host = nullptr;
    s.compoundChild = false;
    impl_->colliders.push_back(c);
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    auto& s = c->state();
    if (!s.registered) return;
    // Must precede the resets below, as it needs the host and the object that they clear.
    impl_->Detach(c);
    if (s.host) s.host->state().dirty = true;
    s.registered = false;
    s.host = nullptr;
    s.compoundChild = false;
    // The object points at the shape, so it is released first.
    s.object.reset();
    s.shape.reset();
    for (auto& slot : impl_->colliders)
        if (slot == c) slot = nullptr;
    impl_->listsDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    auto& s = b->state();
    if (s.registered) return;
    s.registered = true;
    if (s.id == 0) s.id = impl_->nextId++;
    s.world = this;
    s.dirty = true;
    impl_->bodies.push_back(b);
    // Colliders on or below this object may now find it as their nearest host.
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    auto& s = b->state();
    if (!s.registered) return;
    impl_->DetachBody(b);
    // FindHost accepts registered bodies only, so the next host search passes this one by.
    s.registered = false;
    for (auto& slot : impl_->bodies)
        if (slot == b) slot = nullptr;
    impl_->listsDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::MarkColliderDirty(Collider* c) {
    auto& s = c->state();
    if (!s.registered) return;
    // Until that sync the collider is missing from Bullet, and with it the whole body if it was
    // part of a compound.
    impl_->Detach(c);  // the shape may be freed before the next sync
    s.shapeDirty = true;
    impl_->structureDirty = true;  // a trigger flag change moves the collider in or out of its body
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
    auto& s = b->state();
    if (!s.registered) return;
    // Removing the body also drops its broadphase pairs, so PairFilter judges them afresh with the
    // new settings once Refresh has added it again.
    impl_->DetachBody(b);
    impl_->structureDirty = true;
}

// ---- queries ----

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    // Makes the ray see Transforms that game code changed after the last step.
    SyncTransforms();
    QueryFilter filter{layerMask, HitsTriggers(triggers, queriesHitTriggers), nullptr};
    auto hits = CastRay(impl_->world, origin, direction, maxDistance, filter, true);
    if (hits.empty()) return false;
    // The caller's hit is written on success alone and stays untouched on a miss.
    if (hit) *hit = hits.front();
    return true;
}

// Unlike Raycast, this lets the ray continue through what it meets and returns the accepted hits
// sorted by distance.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    SyncTransforms();
    QueryFilter filter{layerMask, HitsTriggers(triggers, queriesHitTriggers), nullptr};
    return CastRay(impl_->world, origin, direction, maxDistance, filter, false);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, RaycastHit* hit) {
    SyncTransforms();
    QueryFilter filter{layerMask, HitsTriggers(triggers, queriesHitTriggers), nullptr};
    // A local result is filled first, so a miss leaves the caller's hit as it was.
    RaycastHit h;
    if (!CastSphere(impl_->world, origin, radius, direction, maxDistance, filter, &h)) return false;
    if (hit) *hit = h;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    SyncTransforms();
    QueryFilter filter{layerMask, HitsTriggers(triggers, queriesHitTriggers), nullptr};
    return OverlapSphereQuery(impl_->world, center, radius, filter);
}

// Unlike the other queries it does not sync first, so geometry moved since the last sync is still
// hit at its old place.
bool PhysicsWorld::RaycastStatic(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
    // The values follow the member order of QueryFilter: triggers are refused, no collider is
    // ignored and staticOnly is on.
    QueryFilter filter{layerMask, false, nullptr, true};
    auto hits = CastRay(impl_->world, origin, direction, maxDistance, filter, true);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

// Gives direct access to the Bullet world without a sync; a caller that needs current poses calls
// SyncTransforms beforehand.
btCollisionWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

}  // namespace tl
