#pragma once
// CPU-simulated particles (rain, splashes, spray) drawn as camera-facing billboards. Simulated in
// Update on game time with a generator of its own, so effects never disturb the game's random numbers.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace tl {

enum class ParticleShape { Point, Sphere, Box, Cone };
enum class ParticleRenderMode { Billboard, Stretched };  // stretched: streaks along the velocity (rain)

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    // Emission
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;        // length of one cycle (bursts repeat each cycle when looping)
    float emissionRate = 10.0f;   // particles a second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;      // before the quality level's budget is applied
    // Each particle
    float startLifetime = 2.0f;
    float lifetimeRandomness = 0.2f;  // fraction
    float startSpeed = 2.0f;
    float speedRandomness = 0.2f;
    float startSize = 0.1f;
    float sizeRandomness = 0.2f;
    float endSizeFactor = 1.0f;   // size at the end of life as a fraction of the start
    float gravityModifier = 0.0f; // times 9.81 m/s^2 downwards
    float drag = 0.0f;            // velocity lost per second, fraction
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};   // colour over life: start to end
    // Shape, in the transform's space; emission goes along local +Z (cone) or outwards (sphere)
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;      // degrees from +Z
    Vec3 boxSize{1, 1, 1};
    bool worldSpace = true;       // particles stay where they were emitted when the emitter moves
    // Drawing
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 0.05f;    // stretched: streak length per metre a second of speed
    std::shared_ptr<Material> material;  // null: soft round sprite, alpha blended
    uint32_t randomSeed = 1;

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    int budget() const;  // maxParticles scaled by the quality level
    Bounds worldBounds() const;

    // Advances the simulation; Update calls it with the frame's game time.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Rand01();
    void Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 1;
    bool seeded_ = false;
    Bounds bounds_;
};

}  // namespace tl
