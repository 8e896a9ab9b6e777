/*
 * Moves an upright capsule through the Bullet world by sweeping it rather than by simulating a
 * body. Move first pushes the capsule out of overlaps, then goes up, sideways and down, carrying
 * one running centre position through all the phases and gathering flags and hits on the way. Only
 * at the end does it write the transform, velocity and flags, and then call the hit handlers.
 * SimpleMove adds gravity on top, using the grounded flag left by the previous move.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace tl {

using namespace physics_detail;

namespace {
constexpr float kContactOffset = 0.01f;  // metres kept between the capsule and what it touches
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;
}  // namespace

GameObject* ControllerColliderHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

CharacterController::~CharacterController() = default;

void CharacterController::SetRadius(float value) {
    value = std::max(1e-3f, value);
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    value = std::max(0.0f, value);
    if (height_ == value) return;
    height_ = value;
    ShapeChanged();
}

// The height includes both caps while Bullet wants only the cylinder between them. With radius
// 0.5, height 2 and scale 1 the cylinder is 2 - 1 = 1; with height 0.6 it would be -0.4, so it is
// clamped to 0 and the capsule becomes a sphere.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vec3 scale) {
    float r = radius_ * std::max(scale.x, scale.z);
    float cylinder = std::max(0.0f, height_ * scale.y - 2.0f * r);
    return std::make_unique<btCapsuleShape>(std::max(1e-3f, r), cylinder);
}

unsigned CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled() || !state().registered) return kCollisionNone;
    PhysicsWorld& world = *state().world;
    // Sync before looking at the object and shape, since pending shape changes are applied there.
    world.SyncTransforms();
    auto& s = state();
    if (!s.object || !s.shape) return kCollisionNone;
    // A tiny motion keeps the old flags, so a character standing still remains grounded without
    // sweeping again.
    if (motion.magnitude() < minMoveDistance_) {
        velocity_ = Vec3::zero();
        return flags_;
    }
    btCollisionWorld& bw = world.bulletWorld();
    // The cast relies on BuildShape returning a capsule, which is convex, as a sweep needs.
    const auto& shape = static_cast<const btConvexShape&>(*s.shape);
    Transform* t = transform();
    const Vec3 offset = Vec3::Scale(center(), t->lossyScale());
    const Vec3 startFeet = t->position();
    Vec3 pos = startFeet + offset;  // capsule centre
    QueryFilter filter;
    filter.hitTriggers = false;
    // Without this the capsule would find its own collision object in the queries.
    filter.ignore = this;

    // Moves the Bullet object and refreshes its bounding box, so the broadphase does not work from
    // the old place.
    auto place = [&](Vec3 p) {
        btTransform pose(btQuaternion::getIdentity(), ToBt(p));
        s.object->setWorldTransform(pose);
        bw.updateSingleAabb(s.object.get());
    };

    // Out of anything that moved into us since the last move.
    for (int i = 0; i < kMaxDepenetration; ++i) {
        place(pos);
        auto pens = Penetrations(bw, *s.object, filter);
        if (pens.empty()) break;
        // Resolves just the deepest overlap and then tests again, because one push often clears
        // the others too. The extra millimetre keeps the capsule from ending exactly on the
        // surface.
        auto deepest = std::max_element(pens.begin(), pens.end(),
                                        [](const Penetration& a, const Penetration& b) { return a.depth < b.depth; });
        pos += deepest->normal * (deepest->depth + 1e-3f);
    }

    std::vector<ControllerColliderHit> hits;
    const Vec3 direction = motion.normalized();
    const float length = motion.magnitude();
    // Keeps one hit per collider, the first in the move, so a floor already met while going
    // sideways is not recorded again on landing.
    auto record = [&](const SweepHit& h) {
        for (const auto& existing : hits)
            if (existing.collider == h.collider) return;
        hits.push_back({this, h.collider, h.point, h.normal, direction, length});
    };
    auto sweep = [&](Vec3 from, Vec3 to, SweepHit& h) { return Sweep(bw, shape, from, to, filter, &h); };
    // Smallest upward part of a normal that still counts as ground: a 45 degree limit gives about
    // 0.707. The small subtraction lets a slope exactly at the limit pass despite rounding.
    const float minWalkableY = std::cos(slopeLimit_ * Mathf::Deg2Rad) - 1e-4f;

    unsigned flags = kCollisionNone;
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);
    const Vec3 horizontal{motion.x, 0.0f, motion.z};
    const bool sideways = horizontal.sqrMagnitude() > 1e-10f;
    const float lift = sideways ? stepOffset_ : 0.0f;

    // 1. Up: the move's rise plus the step offset, so low obstacles pass beneath.
    float lifted = 0.0f;
    if (rise + lift > 0.0f) {
        SweepHit h;
        float want = rise + lift;
        float got = want;
        if (sweep(pos, pos + Vec3(0, want, 0), h)) {
            got = std::max(0.0f, h.fraction * want - kContactOffset);
            // Reported only when the caller asked to rise; a ceiling that merely cuts the step
            // lift short is no collision of the requested move.
            if (rise > 0.0f && h.normal.y < -0.3f) {
                flags |= kCollisionAbove;
                record(h);
            }
        }
        pos.y += got;
        // Only the part gained beyond the requested rise is undone later. Walking with a step of
        // 0.3 under a ceiling hit at half way gives 0.15 - 0.01 = 0.14 lifted.
        lifted = std::max(0.0f, got - rise);
    }

    // 2. Sideways, sliding along what is hit; steep faces act as vertical walls.
    const Vec3 beforeSide = pos;
    if (sideways) {
        Vec3 remaining = horizontal;
        for (int i = 0; i < kMaxSlides && remaining.sqrMagnitude() > 1e-10f; ++i) {
            SweepHit h;
            float len = remaining.magnitude();
            if (!sweep(pos, pos + remaining, h)) {
                pos += remaining;
                break;
            }
            float dist = std::max(0.0f, h.fraction * len - kContactOffset);
            pos += remaining * (dist / len);
            remaining = remaining * (1.0f - dist / len);
            record(h);
            Vec3 n = h.normal;
            // Flattening the normal keeps a steep slope from turning sideways motion into a climb.
            // A face with no horizontal part leaves nothing to slide along, so the loop ends.
            if (n.y < minWalkableY) {
                flags |= kCollisionSides;
                n.y = 0.0f;
                n = n.normalized();
                if (n == Vec3::zero()) break;
            }
            // Removes the part going into the surface. On a walkable normal (-0.6, 0.8, 0), a
            // remainder of (1, 0, 0) becomes (0.64, 0.48, 0), which runs up the slope.
            remaining = remaining - n * Vec3::Dot(remaining, n);
            // Stops once sliding would turn against the requested direction, as it can in a tight
            // corner.
            if (Vec3::Dot(remaining, horizontal) <= 0.0f) break;
        }
    }

    // 3. Down: undo the step lift and apply the move's fall; walking, follow ground up to a step lower
    // (so slopes are walked down, not floated off); feel for ground within the skin.
    const float drop = lifted + fall;
    const float snap = sideways && motion.y <= 0.0f ? stepOffset_ : 0.0f;
    const float probe = motion.y > 0.0f ? 0.0f : skinWidth_;
    // Sweeps further than it may move: the probe only detects ground, while drop and snap limit
    // the descent. With 0.3 lifted, no fall and default settings the reach is 0.3 + 0.3 + 0.08 =
    // 0.68. On a miss just the drop is applied, so walking off a ledge does not pull the capsule
    // down by the snap.
    auto descend = [&](SweepHit& h) -> bool {
        const float reach = drop + snap + probe;
        if (reach <= 0.0f) return false;
        if (!sweep(pos, pos - Vec3(0, reach, 0), h)) {
            pos.y -= drop;
            return false;
        }
        float dist = std::max(0.0f, h.fraction * reach - kContactOffset);
        pos.y -= std::min(dist, drop + snap);
        return true;
    };
    // A sweep touching an edge reports the edge's normal; the face beside it decides whether one can stand there.
    const float footRadius = radius_ * std::max(std::fabs(t->lossyScale().x), std::fabs(t->lossyScale().z));
    auto faceNormal = [&](const SweepHit& h) {
        Vec3 fromAxis{h.point.x - pos.x, 0.0f, h.point.z - pos.z};
        if (fromAxis.magnitude() > footRadius - kContactOffset) return h.normal;  // a side contact, not underfoot
        // Steps 2 cm against the horizontal part of the normal, onto the face beyond the edge, and
        // casts down from 5 cm above to 5 cm below the contact height.
        Vec3 inward{-h.normal.x, 0.0f, -h.normal.z};
        inward = inward.normalized() * 0.02f;
        auto rays = CastRay(bw, h.point + inward + Vec3(0, 0.05f, 0), Vec3::down(), 0.1f, filter, true);
        return rays.empty() ? h.normal : rays.front().normal;
    };
    SweepHit ground;
    bool landed = descend(ground);
    if (landed) ground.normal = faceNormal(ground);
    // Needs a real gain in height, over 1 mm, so ordinary contact with a steep face at the
    // starting level keeps its sideways progress.
    if (landed && ground.normal.y < minWalkableY && sideways && pos.y > startFeet.y + offset.y + 1e-3f) {
        // That step led up onto a slope too steep to stand on: keep the climb, not the ground gained.
        pos = beforeSide;
        landed = descend(ground);
        if (landed) ground.normal = faceNormal(ground);
    }
    if (landed) {
        record(ground);
        flags |= ground.normal.y >= minWalkableY ? kCollisionBelow : kCollisionSides;
    }

    place(pos);
    const Vec3 endFeet = pos - offset;
    t->SetPosition(endFeet);
    // The Bullet object is already in place, so this version is noted as seen and the write above
    // does not count as an outside change.
    s.seenVersion = t->version();
    const float dt = Time::deltaTime();
    // Measured from the position before overlaps were resolved, so that push is included; a zero
    // time step gives zero instead of a division by zero.
    velocity_ = dt > 0.0f ? (endFeet - startFeet) / dt : Vec3::zero();
    flags_ = flags;

    // Handlers run last, when position and flags are already stored, and may change the object.
    // Hence the copied list of Refs, tested before each call, and the check that the hit collider
    // is still registered.
    if (!hits.empty()) {
        std::vector<Ref<Component>> receivers;
        for (const auto& c : gameObject()->components()) receivers.emplace_back(c.get());
        for (const auto& hit : hits)
            for (auto& r : receivers)
                if (Component* c = r.get())
                    if (hit.collider && hit.collider->state().registered) c->OnControllerColliderHit(hit);
    }
    return flags;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    const float dt = Time::deltaTime();
    // Vertical input in speed is ignored. Fall speed builds up while airborne and restarts from
    // zero on the ground, where the probe in Move finds the floor without any downward motion.
    fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + PhysicsWorld::Get().gravity().y * dt;
    Move(Vec3(speed.x, fallSpeed_, speed.z) * dt);
    return isGrounded();
}

}  // namespace tl
