/*
 * Runs an emitter on the CPU: each step adds the particles due from the steady rate and the
 * bursts, then ages, moves and removes the live ones and refits the bounds. Every new particle
 * goes through Emit, which enforces the budget, and Spawn, which draws its random values. playing_
 * outlasts emitting_, so a stopped system stays playing until its last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"

namespace tl {

// Without an engine the level falls back to 2, whose factor is 1. At level 0 the factor is 0.25,
// so 1000 becomes 250, while a limit of 2 scales to 0.5 and is raised to 1 so that small effects
// don't vanish.
int ParticleSystem::budget() const {
    int level = 2;
    if (Engine* e = Engine::TryCurrent()) level = e->settings.qualityLevel;
    float scaled = static_cast<float>(std::max(maxParticles, 0)) * QualityProfile::ForLevel(level).particleBudget;
    return std::max(maxParticles > 0 ? 1 : 0, static_cast<int>(scaled));
}

// A xorshift generator; the state must never be zero, or it would return zero forever. The top 24
// bits fit a float exactly, so the result is at least 0 and always below 1.
float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!seeded_) {
        // A seed of 0 is replaced by 1 to keep the generator running. Later calls to Play continue
        // the sequence rather than restart it.
        rng_ = randomSeed ? randomSeed : 1u;
        seeded_ = true;
    }
    // Calling Play while already emitting changes nothing; after Stop it starts a new cycle, even
    // if old particles are still alive.
    if (!playing_ || !emitting_) {
        cycleTime_ = 0;
        emitCarry_ = 0;
        // Bursts at time zero go off at once.
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0) Emit(b.count);
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles still alive, Simulate clears playing_ once the last one has gone.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        rng_ = randomSeed ? randomSeed : 1u;
        seeded_ = true;
    }
    int cap = budget();
    // Requests beyond the budget are dropped, not kept for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Vec3 local, dir;
    switch (shape) {
        case ParticleShape::Point:
            local = Vec3::zero();
            dir = Vec3::forward();
            break;
        case ParticleShape::Sphere: {
            Vec3 d{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
            dir = d.sqrMagnitude() > 1e-6f ? d.normalized() : Vec3::up();
            // The cube root spreads particles evenly through the volume; a plain random radius
            // would crowd the centre.
            local = dir * (shapeRadius * std::cbrt(Rand01()));
            break;
        }
        case ParticleShape::Box:
            local = {(Rand01() - 0.5f) * boxSize.x, (Rand01() - 0.5f) * boxSize.y, (Rand01() - 0.5f) * boxSize.z};
            dir = Vec3::forward();
            break;
        case ParticleShape::Cone:
        default: {
            float a = Rand01() * 2.0f * kPi;
            // The square root does the same for a disc's area.
            float r = shapeRadius * std::sqrt(Rand01());
            local = {std::cos(a) * r, std::sin(a) * r, 0};
            // At distance 1 along +Z the sideways reach is at most tan(coneAngle), about 0.47 for
            // 25 degrees.
            float spread = std::tan(coneAngle * kDeg2Rad) * std::sqrt(Rand01());
            float b = Rand01() * 2.0f * kPi;
            dir = Vec3{std::cos(b) * spread, std::sin(b) * spread, 1.0f}.normalized();
            break;
        }
    }
    // Varies a value both ways: 2 with fraction 0.2 gives 1.6 to 2.4.
    auto jitter = [this](float v, float fraction) { return v * (1.0f + fraction * (Rand01() * 2.0f - 1.0f)); };
    Particle p;
    p.lifetime = std::max(jitter(startLifetime, lifetimeRandomness), 0.01f);
    p.size = std::max(jitter(startSize, sizeRandomness), 0.0f);
    float speed = jitter(startSpeed, speedRandomness);
    if (worldSpace) {
        p.position = transform()->TransformPoint(local);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_ && emitting_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        emitCarry_ += emissionRate * QualityProfile::ForLevel(Engine::Current().settings.qualityLevel).particleBudget * dt;
        int n = static_cast<int>(emitCarry_);
        // The fraction is carried over: 10 a second at 0.016 s adds 0.16 a step, so the seventh
        // step reaches 1.12, emits one and keeps 0.12.
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        for (const ParticleBurst& b : bursts)
            if (b.time > before && b.time <= cycleTime_) Emit(b.count);
        if (cycleTime_ >= duration) {
            if (looping) {
                // The overshoot is kept: 5.1 in a 5 second cycle wraps to 0.1, and bursts due by
                // then fire now, since the next step only looks past 0.1.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                for (const ParticleBurst& b : bursts)
                    if (b.time <= cycleTime_) Emit(b.count);
            } else {
                emitting_ = false;
            }
        }
    }
    const Vec3 gravity{0, -9.81f * gravityModifier, 0};
    // Clamped at zero so that strong drag or a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float biggest = 0;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still simulated
            // this step. Order in the vector is not preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        lo = Vec3::Min(lo, p.position);
        hi = Vec3::Max(hi, p.position);
        // The padding must cover the largest size over life plus the streak length, as the box so
        // far holds only centres.
        biggest = std::max(biggest, p.size * std::max(1.0f, endSizeFactor) + p.velocity.magnitude() * lengthScale);
        ++i;
    }
    if (particles_.empty()) {
        bounds_ = Bounds(transform()->position(), Vec3::zero());
        if (!emitting_) playing_ = false;
    } else {
        bounds_ = Bounds::FromMinMax(lo - Vec3(biggest, biggest, biggest), hi + Vec3(biggest, biggest, biggest));
    }
}

Bounds ParticleSystem::worldBounds() const {
    return worldSpace ? bounds_ : bounds_.Transformed(transform()->localToWorldMatrix());
}

void ParticleSystem::Update() { Simulate(Engine::Current().time.deltaTime); }

void ParticleSystem::OnEnable() { RenderWorld::Add(CurrentRenderWorld().particleSystems, this); }
void ParticleSystem::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().particleSystems, this); }

}  // namespace tl
