// Registration and the small behaviours of the render components.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skybox.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/Primitives.h"

namespace tl {

// ---- Light ----
void Light::OnEnable() { RenderWorld::Add(CurrentRenderWorld().lights, this); }
// The render world keeps plain pointers, so each component here that registers in OnEnable must
// take itself out of the same list in OnDisable.
void Light::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().lights, this); }

Light* Light::Main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    Light* best = nullptr;
    float bestPower = -1;
    for (Light* l : e->Global<RenderWorld>().lights) {
        // Brightness is weighted by how strongly the eye responds to each colour: a white light of
        // intensity 1 scores 1.0 and beats a pure blue one of intensity 5 at 0.55. Starting from
        // -1 lets a black light still be chosen when there is no other, and on a tie the earlier
        // light stays.
        float power = l->intensity * (l->color.r * 0.3f + l->color.g * 0.59f + l->color.b * 0.11f);
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

// ---- MeshRenderer ----
void MeshRenderer::OnEnable() { RenderWorld::Add(CurrentRenderWorld().meshRenderers, this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().meshRenderers, this); }

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the box shrinks to a point at the object's position, so callers still get a
    // valid box.
    if (!mesh) return Bounds(transform()->position(), Vec3::zero());
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

// ---- Outline ----
void Outline::OnEnable() { RenderWorld::Add(CurrentRenderWorld().outlines, this); }
void Outline::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().outlines, this); }

// ---- Skybox ----
SkyLook SkyLook::For(SkyType type) {
    // The values are matched to the fields of SkyLook by position, so reordering those fields
    // means reordering every entry here.
    switch (type) {
        case SkyType::BrightClouds:
            return {{0.24f, 0.47f, 0.82f, 1}, {0.72f, 0.83f, 0.93f, 1}, {0.52f, 0.56f, 0.56f, 1}, {1.0f, 0.95f, 0.82f, 0.9f},
                    {1.0f, 1.0f, 1.0f, 1}, {0.68f, 0.72f, 0.8f, 1}, 0.45f, 0.012f, 0.0f};
        case SkyType::Overcast:
            return {{0.5f, 0.55f, 0.61f, 1}, {0.7f, 0.73f, 0.76f, 1}, {0.45f, 0.47f, 0.48f, 1}, {0.95f, 0.95f, 0.9f, 0.15f},
                    {0.82f, 0.84f, 0.86f, 1}, {0.55f, 0.58f, 0.62f, 1}, 0.85f, 0.01f, 0.0f};
        case SkyType::Rain:
            return {{0.3f, 0.33f, 0.38f, 1}, {0.48f, 0.51f, 0.55f, 1}, {0.3f, 0.32f, 0.33f, 1}, {0.9f, 0.9f, 0.9f, 0.05f},
                    {0.58f, 0.6f, 0.63f, 1}, {0.3f, 0.32f, 0.36f, 1}, 0.95f, 0.02f, 0.0f};
        case SkyType::Storm:
            return {{0.14f, 0.15f, 0.19f, 1}, {0.3f, 0.31f, 0.35f, 1}, {0.18f, 0.19f, 0.2f, 1}, {0.9f, 0.9f, 1.0f, 0.0f},
                    {0.42f, 0.43f, 0.48f, 1}, {0.16f, 0.17f, 0.2f, 1}, 1.0f, 0.035f, 0.12f};
        case SkyType::Clear:
        default:
            return {{0.2f, 0.45f, 0.85f, 1}, {0.68f, 0.82f, 0.94f, 1}, {0.52f, 0.56f, 0.56f, 1}, {1.0f, 0.96f, 0.85f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 1}, {0.8f, 0.84f, 0.9f, 1}, 0.08f, 0.008f, 0.0f};
    }
}

SkyType Skybox::type() const {
    // The range check comes before the cast, so a number outside the known types falls back to
    // Clear.
    return sky >= 0 && sky < kSkyTypeCount ? static_cast<SkyType>(sky) : SkyType::Clear;
}

Skybox* Skybox::Active() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto& list = e->Global<RenderWorld>().skyboxes;
    // The last skybox in the list wins; when it is disabled, the one before it takes over.
    return list.empty() ? nullptr : list.back();
}

// A xorshift generator. Zero would only ever produce zero, so noise_ must start from a nonzero
// value. Dropping the low 8 bits of a 32-bit state leaves 24, which a float holds exactly, so the
// result stays below 1.
float Skybox::Next() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 24);
}

void Skybox::Update() {
    float dt = Engine::Current().time.deltaTime;
    // Exponential decay makes the fade independent of the frame rate: two steps of 0.05 s dim as
    // much as one of 0.1 s, leaving about half.
    flash *= std::exp(-dt * 7.0f);
    SkyLook l = look();
    // Scaling by dt makes lightning a rate per second: 0.12 at 60 frames per second is a chance of
    // 0.002 per frame, or one flash in about eight seconds on average.
    if (autoLightning && l.lightning > 0 && Next() < l.lightning * dt) flash = 1.0f;
}

void Skybox::OnEnable() { RenderWorld::Add(CurrentRenderWorld().skyboxes, this); }
void Skybox::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().skyboxes, this); }

// ---- WaterSurface ----
namespace {
// Both directions have nearly unit length, so waveLength keeps its meaning in world units.
constexpr float kWaveDir1X = 0.857f, kWaveDir1Z = 0.514f;    // two swells crossing at ~60 degrees
constexpr float kWaveDir2X = -0.371f, kWaveDir2Z = 0.928f;
}  // namespace

float WaterSurface::HeightAt(Vec3 world, float time) const {
    // Must match the water vertex shader.
    float k = 2.0f * kPi / std::max(waveLength, 0.01f);
    // Multiplying by k makes waveSpeed a speed in world units per second, whatever the wavelength.
    // The second swell below moves at 1.21 / 1.37, about 0.88 of that speed, so the two keep
    // shifting against each other.
    float phase = time * waveSpeed * k;
    float a = std::sin((world.x * kWaveDir1X + world.z * kWaveDir1Z) * k + phase);
    float b = std::sin((world.x * kWaveDir2X + world.z * kWaveDir2Z) * k * 1.37f + phase * 1.21f);
    return waveHeight * (a + 0.5f * b);
}

Bounds WaterSurface::worldBounds() const {
    Vec3 p = transform()->position();
    // HeightAt peaks at 1.5 times waveHeight either way, hence a full height of three times that.
    // A waveHeight of 0.2 gives 0.61, and the added 0.01 keeps still water from having a flat box.
    return Bounds(p, {size.x, waveHeight * 3.0f + 0.01f, size.y});
}

const std::shared_ptr<Mesh>& WaterSurface::MeshFor(int cells) {
    // The mesh is rebuilt only when the cell count or size changes. The result refers to the
    // member itself, so a caller that needs the old mesh after another call must copy the pointer.
    if (!mesh_ || cells != meshCells_ || !(meshSize_ == size)) {
        mesh_ = Primitives::Plane(size, cells, cells);
        meshCells_ = cells;
        meshSize_ = size;
    }
    return mesh_;
}

void WaterSurface::OnEnable() { RenderWorld::Add(CurrentRenderWorld().waters, this); }
void WaterSurface::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().waters, this); }

// ---- LineRenderer ----
Vec3 LineRenderer::WorldPoint(int i) const {
    // at() throws for an index out of range, and a negative one turns into a huge size_t and
    // throws as well.
    Vec3 p = positions.at(static_cast<size_t>(i));
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::worldBounds() const {
    if (positions.empty()) return Bounds(transform()->position(), Vec3::zero());
    Vec3 lo = WorldPoint(0), hi = lo;
    for (int i = 1; i < positionCount(); ++i) {
        Vec3 p = WorldPoint(i);
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    // The points alone have no thickness, so the box is padded on every side by the wider end:
    // points from 0 to 4 on x with width 0.5 give -0.5 to 4.5.
    float w = std::max(startWidth, endWidth);
    return Bounds::FromMinMax(lo - Vec3(w, w, w), hi + Vec3(w, w, w));
}

void LineRenderer::OnEnable() { RenderWorld::Add(CurrentRenderWorld().lines, this); }
void LineRenderer::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().lines, this); }

}  // namespace tl
