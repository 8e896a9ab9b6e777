#pragma once
// A simulated body. Its colliders are those on its object and on children without a body of their
// own. Dynamic bodies are moved by the simulation and write their transforms after each step;
// kinematic bodies follow their transforms (or MovePosition/MoveRotation) and push dynamic ones.
// Velocities are metres per second, angular velocity radians per second, mass kilograms.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tl {

namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared, ignoring mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, ignoring mass
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    float drag() const { return drag_; }  // linear: velocity scales by 1 / (1 + drag * dt) each step
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    // The body's pose; setting it moves body and transform at once (a teleport).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Moves to the pose during the next step; a kinematic body gains the matching velocity.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    // ---- engine side ----
    physics_detail::BodyState& state() const { return *state_; }

private:
    void Changed();

    std::unique_ptr<physics_detail::BodyState> state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool freezeRotation_ = false;
};

}  // namespace tl
