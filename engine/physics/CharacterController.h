#pragma once
// An upright capsule moved only by Move(): it slides along what it hits, climbs steps up to
// stepOffset, walks slopes up to slopeLimit and reports each collider it touched during a move to
// every component of its object (OnControllerColliderHit). It blocks dynamic bodies, and counts as a
// moving collider for triggers. Gravity is the caller's business (SimpleMove applies it).

#include "engine/physics/Collider.h"

namespace tl {

class CharacterController;
class GameObject;
class Rigidbody;
class Transform;

enum CollisionFlags : unsigned {
    kCollisionNone = 0,
    kCollisionSides = 1u << 0,
    kCollisionAbove = 1u << 1,
    kCollisionBelow = 1u << 2,
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    Vec3 moveDirection{};  // of the whole move, normalised
    float moveLength = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class CharacterController : public Collider {
public:
    ~CharacterController() override;

    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }  // end to end, caps included
    void SetHeight(float value);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees) { slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 180.0f); }
    float stepOffset() const { return stepOffset_; }  // metres
    void SetStepOffset(float metres) { stepOffset_ = std::max(0.0f, metres); }
    float skinWidth() const { return skinWidth_; }  // ground closer than this counts as touched
    void SetSkinWidth(float metres) { skinWidth_ = std::max(0.0f, metres); }
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float metres) { minMoveDistance_ = std::max(0.0f, metres); }

    // Moves by `motion` metres, sliding along obstacles; returns where it was blocked.
    unsigned Move(Vec3 motion);
    // Moves at `speed` metres per second for this frame's time, with gravity; returns isGrounded.
    bool SimpleMove(Vec3 speed);

    bool isGrounded() const { return (flags_ & kCollisionBelow) != 0; }
    unsigned collisionFlags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // of the last move

    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) override;
    bool CanJoinBody() const override { return false; }
    bool IsController() const override { return true; }
    bool FollowsRotation() const override { return false; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    unsigned flags_ = kCollisionNone;
    Vec3 velocity_{};
    float fallSpeed_ = 0.0f;  // SimpleMove's gravity
};

}  // namespace tl
