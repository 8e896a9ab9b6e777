/*
 * Connects collider components to the physics world and turns their settings into Bullet shapes.
 * Enabling registers a collider and disabling removes it; while it is registered, a changed
 * property only marks it dirty, and the world later asks BuildShape for a new shape at the current
 * scale. The box, sphere and capsule differ only in their dimensions and in how they answer that
 * request.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace tl {

using namespace physics_detail;

namespace {
constexpr float kMinExtent = 1e-4f;  // metres; Bullet dislikes degenerate shapes
}

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->proxy.collider = this; }

// Derived members are gone by now, so RemoveCollider must not need BuildShape or other overrides
// here. The registered check skips a second removal after OnDisable and covers a collider never
// enabled, whose world is null.
Collider::~Collider() {
    if (state_->registered) state_->world->RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (state_->registered) state_->world->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 value) {
    if (center_ == value) return;
    center_ = value;
    ShapeChanged();
}

// Does nothing while unregistered; the new value waits in its field.
void Collider::ShapeChanged() {
    if (state_->registered) state_->world->MarkColliderDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->registered ? state_->host : nullptr; }

uint64_t Collider::physicsId() const { return state_->id; }

void BoxCollider::SetSize(Vec3 value) {
    if (size_ == value) return;
    size_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) {
    Vec3 half = Vec3::Scale(size_, scale) * 0.5f;
    // Negative sizes are mirrored to positive, and a zero size becomes a very thin box instead of
    // a flat one.
    half = Vec3::Max(Vec3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)), Vec3(kMinExtent, kMinExtent, kMinExtent));
    return std::make_unique<btBoxShape>(ToBt(half));
}

void SphereCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(kMinExtent, std::fabs(radius_) * s));
}

void CapsuleCollider::SetRadius(float value) {
    if (radius_ == value) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (height_ == value) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) {
    // Height follows the scale of the capsule's own axis, radius the larger of the other two.
    // Radius 0.5 and height 2 along Y at scale (1, 3, 2) give r = 1 and a cylinder of 6 - 2 = 4.
    float along = scale[direction_];
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != direction_) across = std::max(across, scale[i]);
    float r = std::max(kMinExtent, std::fabs(radius_) * across);
    float cylinder = std::max(0.0f, std::fabs(height_) * along - 2.0f * r);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace tl
