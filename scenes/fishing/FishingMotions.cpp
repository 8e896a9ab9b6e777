/*
 * Poses the fishing scene's models with curves worked out in code from named booleans and numbers.
 * The arms, float and fish follow one pattern: private clocks add up frame time, the current state
 * picks a target, and the result is written as a local pose on top of whatever the parent does.
 * Hanging tackle is steered through its rigid body's velocity instead. The rest are small helpers
 * that fade rings, time out pop-ups, press the angler down and toggle an object.
 */
#include "scenes/fishing/FishingMotions.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "fishing/FishManager.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingScript.h"

using namespace tl;

namespace {
Vec3 LerpVec(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
float Smooth(float t) { return Mathf::SmoothStep(0.0f, 1.0f, t); }
}  // namespace

// ---- arms ----

void ArmPose::Update() {
    if (!rig) return;
    const float dt = Time::deltaTime();
    clock_ += dt;
    GameObject* go = gameObject();
    int kind = 0;
    if (AnimGetBool(go, "isThrow")) kind = 1;
    else if (AnimGetBool(go, "isSmallThrowLeft")) kind = 2;
    else if (AnimGetBool(go, "isSmallThrowRight")) kind = 3;
    // A swing starts when the kind changes, so a boolean held for many frames does not restart it.
    // Resetting castKind_ below rearms it, while castClock_ runs on to its own end.
    if (kind != 0 && castKind_ != kind) {
        castKind_ = kind;
        castClock_ = 0.0f;
    }
    if (kind == 0) castKind_ = 0;

    // Rest rotations are taken before the first pose is written. Later poses build on them and not
    // on the current rotation, which would pile up frame after frame. Null entries get an identity
    // so the two lists keep matching indices.
    if (wristRest_.size() != wrist.size()) {
        wristRest_.clear();
        for (const auto& w : wrist) wristRest_.push_back(w ? w->localRotation() : Quat::identity());
    }
    Vec3 euler{}, offset{}, wristEuler{};
    if (castClock_ >= 0.0f) {
        // The rod goes back over the shoulder from the wrist, then the forward flick sends the tackle out.
        const float t = castClock_;
        // Climbs from 0 to 1 by 0.55 s, drops through zero to -0.4 at 0.8 s and eases back to 0 at
        // 1.3 s, where the clock is switched off. At 0.275 s it is 0.5.
        const float back = t < 0.55f ? Smooth(t / 0.55f) : (t < 0.8f ? 1.0f - Smooth((t - 0.55f) / 0.25f) * 1.4f : -0.4f * (1.0f - Smooth((t - 0.8f) / 0.5f)));
        if (castKind_ == 1 || castKind_ == 0) {
            wristEuler = {-50.0f * back, 0, 0};
            euler = {-8.0f * back, 0, 0};
            offset = {0, 0.04f * back, 0.03f * back};
        } else {
            wristEuler = {-10.0f * back, (castKind_ == 2 ? -50.0f : 50.0f) * back, 0};
        }
        castClock_ += dt;
        if (castClock_ > 1.3f) castClock_ = -1.0f;
    } else if (AnimGetBool(go, "isBlockFish")) {
        euler = {-28, 0, 0};  // the strike
    } else if (AnimGetBool(go, "isLookOnFish")) {
        wristEuler = {-15, -10, 0};  // the rod lifted to look at the fish on the hook
    } else if (AnimGetBool(go, "isWalking")) {
        offset = {0.008f * std::sin(clock_ * 4.0f), 0.014f * std::sin(clock_ * 8.0f), 0};
        euler = {2.0f * std::sin(clock_ * 8.0f), 0, 0};
    } else {
        offset = {0, 0.004f * std::sin(clock_ * 1.3f), 0};
    }
    // Closes a share of the gap to the target: at 60 frames a second about 0.3 per frame during a
    // cast and 0.13 otherwise. The clamp stops a long frame from overshooting.
    const float k = Mathf::Clamp01(dt * (castClock_ >= 0.0f ? 18.0f : 8.0f));
    euler_ = LerpVec(euler_, euler, k);
    offset_ = LerpVec(offset_, offset, k);
    wristEuler_ = LerpVec(wristEuler_, wristEuler, k);
    rig->SetLocalEulerAngles(euler_);
    rig->SetLocalPosition(offset_ + restPosition);
    for (size_t i = 0; i < wrist.size(); ++i)
        if (wrist[i]) wrist[i]->SetLocalRotation(wristRest_[i] * Quat::Euler(wristEuler_));
}

// ---- float ----

void FloatBob::Update() {
    Transform* t = transform();
    if (t->childCount() == 0) return;
    Transform* model = t->GetChild(0);
    const auto* params = gameObject()->GetComponent<AnimationParameters>();
    const float speed = params ? std::max(params->speed, 0.1f) : 1.0f;
    const float dt = Time::deltaTime() * speed;
    clock_ += dt;
    const int b = AnimGetInteger(gameObject(), "FloatBehaviour");
    // A change restarts since_, so the new behaviour's curve begins at its start and not somewhere
    // in the middle.
    if (b != last_) {
        last_ = b;
        since_ = 0.0f;
    }
    since_ += dt;
    float y = 0, tilt = 0;
    switch (b) {
        case 1:  // nibbles: quick small dips
            // The clipped sine leaves pauses between dips, and the slower one varies their depth
            // between 0.2 and 1 times 0.014.
            y = -0.014f * std::max(0.0f, std::sin(since_ * 13.0f)) * (0.6f + 0.4f * std::sin(since_ * 3.1f));
            tilt = 6.0f * std::sin(since_ * 9.0f);
            break;
        case 2:  // a bite: the float goes under
            y = -0.16f * Smooth(std::min(since_ / 0.35f, 1.0f)) + 0.01f * std::sin(since_ * 7.0f);
            tilt = 12.0f * Smooth(std::min(since_ / 0.35f, 1.0f));
            break;
        case 4:  // landed: lying flat, then cocking upright
            tilt = 85.0f * (1.0f - Smooth(std::min(since_ / 0.9f, 1.0f)));
            y = 0.003f * std::sin(clock_ * 2.0f);
            break;
        case 5:  // towed through the water
            tilt = 35.0f;
            y = -0.006f;
            break;
        default:  // at rest, bobbing on the ripples
            y = 0.004f * std::sin(clock_ * 2.2f);
            tilt = 2.0f * std::sin(clock_ * 1.3f);
            break;
    }
    model->SetLocalPosition({0, y, 0});
    model->SetLocalEulerAngles({tilt, 0, 0});
}

// ---- hooked fish ----

void FishContainerMotion::Update() {
    const auto* params = gameObject()->GetComponent<AnimationParameters>();
    if (!params || !params->enabled()) return;
    const float dt = Time::deltaTime();
    clock_ += dt;
    Transform* t = transform();
    GameObject* go = gameObject();
    if (AnimGetBool(go, "Idle")) {  // still: the controller poses the container itself now
        thrash_ = 0.0f;
        jump_ = -1.0f;
        return;
    }
    // The time is topped up while the boolean holds and runs out after it clears. Swings shrink
    // over the last second: with 0.5 left the yaw peaks at 14 degrees.
    if (AnimGetBool(go, "OnWater") || AnimGetBool(go, "OnNear")) thrash_ = AnimGetBool(go, "OnWater") ? 3.0f : 1.5f;
    if (AnimGetBool(go, "Jumping") && jump_ < 0.0f) jump_ = 0.0f;
    // With nothing running the transform is left untouched. The last active frame has already
    // written a level pose, because the thrash amplitude or the jump's sine has come back to about
    // 0.
    if (thrash_ <= 0.0f && jump_ < 0.0f) return;
    float yaw = 0, lift = 0, roll = 0;
    if (thrash_ > 0.0f) {
        thrash_ = std::max(0.0f, thrash_ - dt);
        yaw = 28.0f * std::sin(clock_ * 13.0f) * std::min(thrash_, 1.0f);
        roll = 10.0f * std::sin(clock_ * 9.0f) * std::min(thrash_, 1.0f);
    }
    if (jump_ >= 0.0f) {
        const float u = jump_ / 0.9f;
        lift = 1.3f * std::sin(kPi * std::min(u, 1.0f));
        roll = 40.0f * std::sin(kPi * std::min(u, 1.0f));
        jump_ += dt;
        if (u >= 1.0f) jump_ = -1.0f;
    }
    t->SetLocalPosition({0, lift, 0});
    t->SetLocalEulerAngles({0, yaw, roll});
}

// ---- hanging tackle ----

void HangFromParent::FixedUpdate() {
    auto* rb = GetComponent<Rigidbody>();
    Transform* parent = transform()->parent();
    if (!rb || !parent || rb->isKinematic()) return;
    const float dt = Time::deltaTime();
    const Vec3 target = parent->TransformPoint(restLocal);
    Vec3 v = rb->velocity();
    // A damped spring: with the default stiffness, a part at rest 0.1 away gets an acceleration of
    // 4. The target is recomputed from the parent each step, so the part trails a moving parent.
    const Vec3 a = (target - transform()->position()) * stiffness - v * damping;
    rb->SetVelocity(v + a * dt);
}

// ---- rings and pop-ups ----

void RingSpread::Start() {
    scale_ = transform()->localScale().x;
    if (auto* r = GetComponent<MeshRenderer>(); r && r->material) {
        // The ring fades its own copy, since writing alpha to a shared material would fade
        // whatever else uses it.
        material = std::make_shared<Material>(*r->material);
        r->material = material;
    }
}

void RingSpread::Update() {
    age_ += Time::deltaTime();
    const float u = Mathf::Clamp01(age_ / seconds);
    // The square root spreads the ring fast at first: after a quarter of the time it already has
    // 0.625 of its full size.
    const float s = scale_ * (0.25f + 0.75f * std::sqrt(u));
    transform()->SetLocalScale({s, s, s});
    if (material) material->color.a = 0.7f * (1.0f - u);
}

// Set seconds before Start runs, because the delay is handed to Invoke here.
void TimedRemove::Start() { Invoke(&TimedRemove::Remove, seconds); }
void TimedRemove::Remove() { Object::Destroy(gameObject()); }

// ---- the angler ----

void GroundFollow::LateUpdate() {
    auto* cc = GetComponent<CharacterController>();
    if (!cc || !cc->enabled()) return;
    cc->Move({0, -fallSpeed * Time::deltaTime(), 0});
}

void ShowWhileFishing::LateUpdate() {
    const FishingScript* fs = GameObject::FindObjectOfType<FishingScript>();
    const bool show = fs && (fs->isFishingMode || FishingScript::isZaczep()) && !fs->isTrowFly;
    if (target && target->activeSelf() != show) target->SetActive(show);
}
