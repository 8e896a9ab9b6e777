#pragma once
// Collision shapes on game objects. A collider without a rigid body above it is static and follows
// its transform when moved; below a rigid body it becomes part of that body. A trigger collider
// never blocks anything and reports OnTriggerEnter/Stay/Exit(other) to every component of the
// objects involved, when at least one side is a rigid body or a character controller. The object's
// tag and layer are read live; the component's enabled flag switches the collider on and off.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace tl {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    Vec3 center() const { return center_; }  // local offset of the shape
    void SetCenter(Vec3 value);

    Rigidbody* attachedRigidbody() const;  // the body this collider moves with, if any
    uint64_t physicsId() const;            // creation order in the physics world (0 until first enabled)

    void OnEnable() override;
    void OnDisable() override;

    // ---- engine side ----
    physics_detail::ColliderState& state() const { return *state_; }
    // The Bullet shape at the given world scale (absolute values).
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) = 0;
    // Local point where the shape's origin sits (before scale).
    virtual Vec3 ShapeOrigin() const { return center_; }
    virtual bool CanJoinBody() const { return true; }  // may become part of a rigid body
    virtual bool IsController() const { return false; }
    virtual bool FollowsRotation() const { return true; }
    virtual bool IgnoresScale() const { return false; }
    virtual bool SmoothsInternalEdges() const { return false; }  // a triangle surface with seams

protected:
    void ShapeChanged();  // rebuild the shape at the next sync

private:
    std::unique_ptr<physics_detail::ColliderState> state_;
    bool isTrigger_ = false;
    Vec3 center_{};
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 value);
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }  // end to end, caps included
    void SetHeight(float value);
    int direction() const { return direction_; }  // axis: 0 = X, 1 = Y, 2 = Z
    void SetDirection(int axis);
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace tl
