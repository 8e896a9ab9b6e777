/*
 * Wraps one Bullet rigid body as a component. Setters for mass, drag and flags clamp and store a
 * plain field, then mark the body dirty so the world applies it at a sync. Velocities skip that
 * path and go straight to the Bullet body, which exists from construction on. Poses come from
 * Bullet while the body is in the world and from the transform otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace tl {

using namespace physics_detail;

// There is no motion state (nullptr), so poses pass only through explicit world transform calls.
// Bullet keeps raw pointers to the compound and the proxy, so state_ owns them along with the
// body.
Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    state_->proxy.body = this;
    state_->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, state_->compound.get(), btVector3(0, 0, 0));
    state_->body = std::make_unique<btRigidBody>(info);
    state_->body->setUserPointer(&state_->proxy);
}

// Runs before state_ is destroyed, so the world lets go of the Bullet body while it still exists.
Rigidbody::~Rigidbody() {
    if (state_->registered) state_->world->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
    if (state_->registered) state_->world->RemoveBody(this);
}

void Rigidbody::Changed() {
    if (state_->registered) state_->world->MarkBodyDirty(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats zero mass as static, so SetMass(0) stores 1e-7 instead.
    kg = std::max(kg, 1e-7f);
    if (mass_ == kg) return;
    mass_ = kg;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    // Clamping comes before the comparison, so SetDrag(-1) on a body with drag 0 changes nothing
    // and marks nothing dirty.
    value = std::max(0.0f, value);
    if (drag_ == value) return;
    drag_ = value;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    value = std::max(0.0f, value);
    if (angularDrag_ == value) return;
    angularDrag_ = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    Changed();
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (freezeRotation_ == value) return;
    freezeRotation_ = value;
    Changed();
}

Vec3 Rigidbody::velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 v) {
    state_->body->setLinearVelocity(ToBt(v));
    // A sleeping body would not move with its new velocity, so a non-zero one wakes it; setting
    // zero lets it sleep on.
    if (v != Vec3::zero()) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 w) {
    state_->body->setAngularVelocity(ToBt(w));
    if (w != Vec3::zero()) state_->body->activate(true);
}

Vec3 Rigidbody::position() const {
    return state_->inWorld ? FromBt(state_->body->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
    return state_->inWorld ? FromBt(state_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetPosition(Vec3 p) {
    transform()->SetPosition(p);
    auto& s = *state_;
    if (!s.inWorld) return;
    btTransform pose = s.body->getWorldTransform();
    pose.setOrigin(ToBt(p));
    s.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so a
    // teleport moves both or it would count as fast motion.
    s.body->setInterpolationWorldTransform(pose);
    s.world->bulletWorld().updateSingleAabb(s.body.get());
    // Records the version that SetPosition above just produced, so this change is not taken for an
    // outside move of the transform.
    s.seenVersion = transform()->version();
    if (!isKinematic_) s.body->activate(true);
}

// Works like SetPosition, but keeps Bullet's origin and replaces only the orientation.
void Rigidbody::SetRotation(Quat q) {
    transform()->SetRotation(q);
    auto& s = *state_;
    if (!s.inWorld) return;
    btTransform pose = s.body->getWorldTransform();
    pose.setRotation(ToBt(q.normalized()));
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.world->bulletWorld().updateSingleAabb(s.body.get());
    s.seenVersion = transform()->version();
    if (!isKinematic_) s.body->activate(true);
}

// With mass 2 and a force of 10, Impulse adds 5 m/s and VelocityChange 10 m/s at once, while Force
// and Acceleration apply 10 N and 20 N that act when the next step integrates them.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    auto& s = *state_;
    if (isKinematic_ || !s.registered) return;
    if (s.dirty) s.world->SyncTransforms();  // mass must be in place before an impulse
    btRigidBody& b = *s.body;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    auto& s = *state_;
    if (isKinematic_ || !s.registered || freezeRotation_) return;
    if (s.dirty) s.world->SyncTransforms();
    btRigidBody& b = *s.body;
    switch (mode) {
        case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: {
            // Torque is inertia times angular acceleration, and Bullet stores the inverse inertia,
            // so it is inverted back. A near-singular tensor has no usable inverse and gets no
            // torque.
            btMatrix3x3 inv = b.getInvInertiaTensorWorld();
            if (std::fabs(inv.determinant()) > 1e-12f) b.applyTorque(inv.inverse() * ToBt(torque));
            break;
        }
        case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque)); break;
    }
    b.activate(true);
}

// A registered body only stores the target, so position() keeps its old value until a step and a
// second call before then replaces the first.
void Rigidbody::MovePosition(Vec3 p) {
    if (!state_->registered) {
        transform()->SetPosition(p);
        return;
    }
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!state_->registered) {
        transform()->SetRotation(q);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = q.normalized();
}

// Kinematic bodies and bodies outside the world never count as sleeping.
bool Rigidbody::IsSleeping() const { return state_->inWorld && !isKinematic_ && !state_->body->isActive(); }

void Rigidbody::WakeUp() { state_->body->activate(true); }

}  // namespace tl
