/*
 * Keeps a streak emitter over the water near the camera and recycles a set of ripple objects. A
 * ripple's age drives it: negative means waiting, zero up to rippleSeconds means spreading, and
 * when either phase ends LateUpdate calls Place for a new spot. Place tests the spot with a ray
 * and resets the age; Shape turns the age into size and fade.
 */
#include "fishing/RainShower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace tl;

namespace {
constexpr float kRippleAlpha = 0.55f;
constexpr float kProbeHeight = 40.0f;  // ripple rays start this far above the water
}  // namespace

// The generator would return zero for ever from a zero state, so seed 0 becomes 1.
void RainShower::Awake() { rng_ = seed ? seed : 1u; }

void RainShower::Init() {
    initialised_ = true;
    state_.resize(ripples.size());
    for (size_t i = 0; i < ripples.size(); ++i) {
        GameObject* r = ripples[i].get();
        if (!r) continue;
        // Each ripple fades on its own copy of the material.
        if (auto* mr = r->GetComponent<MeshRenderer>(); mr && mr->material) {
            state_[i].material = std::make_shared<Material>(*mr->material);
            mr->material = state_[i].material;
        }
        // Spread the first ripples over one life, so they do not all start together.
        state_[i].age = -rippleSeconds * static_cast<float>(i) / static_cast<float>(ripples.size());
        // Hidden until Place finds water. Three ripples of 0.9 s start at ages 0, -0.3 and -0.6,
        // so their first placements come at about 0.9, 0.3 and 0.6 s.
        r->SetActive(false);
    }
}

void RainShower::OnEnable() {
    if (!water) water = GameObject::FindWithTag("Water");
}

float RainShower::Next01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float RainShower::RippleAge(size_t index) const { return index < state_.size() ? state_[index].age : -1.0f; }

void RainShower::Place(size_t index) {
    GameObject* r = ripples[index].get();
    const Camera* cam = Camera::main();
    // The age is left as it is, so an expired ripple tries again next frame.
    if (!r || !cam || !water) return;
    const Vec3 c = cam->transform()->position();
    const float angle = Next01() * 2.0f * kPi;
    const float distance = std::sqrt(Next01()) * rippleRadius;  // even over the disc
    const float waterY = water->transform()->position().y;
    const Vec3 p{c.x + std::cos(angle) * distance, waterY, c.z + std::sin(angle) * distance};

    // Cast from 40 above with length 41, the ray reaches 1 below the water level; a bank or object
    // hit first rejects the spot.
    RaycastHit hit;
    const bool onWater = Physics::Raycast(p + Vec3{0, kProbeHeight, 0}, Vec3::down(), hit, kProbeHeight + 1.0f) &&
                         hit.collider && hit.collider->gameObject() == water.get();
    // A miss waits up to half a life, 0.45 s by default, before another try.
    state_[index].age = onWater ? 0.0f : -Next01() * rippleSeconds * 0.5f;
    r->SetActive(onWater);
    if (!onWater) return;
    r->transform()->SetPosition({p.x, waterY + 0.015f, p.z});
    Shape(index);
}

void RainShower::Shape(size_t index) {
    const RippleState& s = state_[index];
    const float u = Mathf::Clamp01(s.age / rippleSeconds);
    // Growth is quick, then slow: a quarter into its life the ripple has 0.575 of its full size
    // and an alpha of about 0.41.
    const float size = rippleSize * (0.15f + 0.85f * std::sqrt(u));
    ripples[index]->transform()->SetLocalScale({size, size, size});
    if (s.material) s.material->color.a = kRippleAlpha * (1.0f - u);
}

void RainShower::LateUpdate() {
    if (!initialised_) Init();
    if (!water) water = GameObject::FindWithTag("Water");
    const Camera* cam = Camera::main();
    if (cam && water && streaks) {
        const Vec3 c = cam->transform()->position();
        Vec3 f = cam->transform()->forward();
        f.y = 0.0f;
        // Looking straight down leaves no horizontal direction, so world forward is used instead.
        f = f.sqrMagnitude() > 1e-8f ? f.normalized() : Vec3::forward();
        streaks->SetPosition({c.x + f.x * ahead, water->transform()->position().y + height, c.z + f.z * ahead});
        streaks->SetRotation(Quat::Euler(90.0f, std::atan2(f.x, f.z) * kRad2Deg, 0.0f));  // falling, box ahead
    }

    const float dt = Time::deltaTime();
    // Ripples added after Init have no state and are skipped.
    for (size_t i = 0; i < ripples.size() && i < state_.size(); ++i) {
        RippleState& s = state_[i];
        const bool waiting = s.age < 0.0f;
        s.age += dt;
        if (waiting) {
            if (s.age >= 0.0f) Place(i);
            continue;
        }
        if (s.age >= rippleSeconds) {
            Place(i);
            continue;
        }
        if (ripples[i]) Shape(i);
    }
}
