/*
 * Builds a lake landscape entirely in code and registers it as a scene. The terrain heights are
 * set first, because the search for the shoreline and the placing of props sample them. The
 * shoreline found that way then positions the camera, the props, the buoy and all that hangs on
 * the buoy: line, splash and the small second view. Trees and grass come from a generator with a
 * fixed seed, so the layout repeats on each run.
 */
#include "scenes/demo/RenderDemo.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/text/TextMesh.h"
#include "scenes/demo/DemoUI.h"

using namespace tl;

namespace {

constexpr float kWaterLevel = 4.0f;
// Samples per side, so 64 cells of 3.125 units each across the 200.
constexpr int kResolution = 65;
const Vec3 kTerrainSize{200, 25, 200};

// A small generator of the scene's own, so the layout never depends on the engine's random numbers.
struct Scatter {
    uint32_t state;
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The top 24 bits fit a
    // float exactly, so the result is at least 0 and always below 1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Takes map coordinates from 0 to 1 and returns a fraction of the terrain's height. The basin's
// middle, (0.5, 0.56), is world (100, 112), the same point where the water is placed and the shore
// search begins; the three must move together.
float HeightAt(float u, float v) {
    float dx = u - 0.5f, dz = v - 0.56f;
    float d = std::sqrt(dx * dx * 1.3f + dz * dz);
    float basin = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.16f, 0.46f, d));
    float hills = Mathf::PerlinNoise(u * 4.0f + 3.1f, v * 4.0f + 1.7f) * 0.55f + Mathf::PerlinNoise(u * 11.0f, v * 11.0f) * 0.15f;
    // The hills are scaled by the basin factor, so the lake bed stays flat at 0.05 * 25 = 1.25,
    // which is 2.75 under the water level.
    return 0.05f + basin * (0.14f + hills * 0.6f);
}

GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position, Vec3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    // Each shape gets a material of its own, so changing one leaves the others alone.
    auto material = Material::Make(color);
    material->specular = 0.25f;
    go->AddComponent<MeshRenderer>(std::move(mesh), material);
    return go;
}

void BuildScene(bool withUI) {
    Engine& engine = Engine::Current();
    auto& s = engine.settings;
    s.fog = true;
    s.fogMode = FogMode::ExponentialSquared;
    s.fogDensity = 0.0055f;
    s.fogColor = {0.7f, 0.8f, 0.88f, 1};
    s.ambientLight = {0.42f, 0.45f, 0.52f, 1};

    // Sun and sky.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({42, -35, 0});
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.05f;
    light->color = {1.0f, 0.95f, 0.86f, 1};

    // Terrain: a lake basin among hills, trees on the slopes, grass along the shore.
    GameObject* ground = GameObject::Create("Terrain");
    Terrain* terrain = ground->AddComponent<Terrain>();
    terrain->size = kTerrainSize;
    terrain->colors.sandHeight = kWaterLevel + 0.7f;
    std::vector<float> heights(static_cast<size_t>(kResolution * kResolution));
    // Rows run along z. Dividing by kResolution - 1 puts the last sample, 64, exactly on the far
    // edge at 1.
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[static_cast<size_t>(z * kResolution + x)] =
                HeightAt(static_cast<float>(x) / (kResolution - 1), static_cast<float>(z) / (kResolution - 1));
    terrain->SetHeights(kResolution, std::move(heights));
    terrain->treeBillboardDistance = 60.0f;
    terrain->treeDistance = 400.0f;
    terrain->detailObjectDistance = 45.0f;
    // Trees and grass draw from this one sequence, so an extra or missing Next() call shifts
    // everything placed after it.
    Scatter rng{20240601u};
    // The limit on tries ends the loop even if too few spots are high enough for 140 trees.
    for (int i = 0; i < 400 && terrain->trees.size() < 140; ++i) {
        // Braces evaluate left to right, so x is always drawn before z. Positions are map
        // fractions, not world units.
        Vec3 p{rng.Next(), 0, rng.Next()};
        float h = HeightAt(p.x, p.z) * kTerrainSize.y;
        if (h < kWaterLevel + 2.5f) continue;
        TreeInstance t;
        t.position = p;
        t.heightScale = 0.8f + rng.Next() * 0.6f;
        t.widthScale = 0.85f + rng.Next() * 0.3f;
        t.color = Color::Lerp({0.13f, 0.3f, 0.14f, 1}, {0.22f, 0.4f, 0.16f, 1}, rng.Next());
        terrain->trees.push_back(t);
    }
    for (int i = 0; i < 3000 && terrain->details.size() < 500; ++i) {
        Vec3 p{rng.Next(), 0, rng.Next()};
        float h = HeightAt(p.x, p.z) * kTerrainSize.y;
        // Keeps grass to ground between 4.6 and 9 high, a band just above the water.
        if (h < kWaterLevel + 0.6f || h > kWaterLevel + 5.0f) continue;
        DetailInstance d;
        d.position = p;
        d.size = 0.45f + rng.Next() * 0.4f;
        d.color = Color::Lerp({0.33f, 0.5f, 0.2f, 1}, {0.45f, 0.58f, 0.25f, 1}, rng.Next());
        terrain->details.push_back(d);
    }

    GameObject* lake = GameObject::Create("Water");
    lake->transform()->SetPosition({100, kWaterLevel, 112});
    lake->AddComponent<WaterSurface>()->size = {420, 420};

    // The angler's spot on the south shore, looking north over the lake: find where the ground leaves
    // the water walking south from the lake's middle.
    float shoreZ = 112;
    while (shoreZ > 10 && terrain->SampleHeight({100, 0, shoreZ}) < kWaterLevel + 0.3f) shoreZ -= 0.5f;
    // Nine units inland from the shore. The search stops at z = 10 at the latest, so this is never
    // below 1 and stays on the terrain.
    const Vec3 stand{100, 0, shoreZ - 9};
    float standY = terrain->SampleHeight(stand);
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({stand.x, standY + 2.2f, stand.z});
    camObj->transform()->LookAt(Vec3{100, kWaterLevel + 0.5f, shoreZ + 40});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 55.0f;
    cam->farClipPlane = 600.0f;
    camObj->AddComponent<Skybox>()->sky = static_cast<int>(SkyType::BrightClouds);

    // Primitives on the shore and on the water.
    auto onGround = [&](float x, float z, float lift) { return Vec3{x, terrain->SampleHeight({x, 0, z}) + lift, z}; };
    // The lift is slightly less than half the crate's height, 0.5 against 0.6, so it sinks a
    // little and shows no gap on sloping ground.
    Shape("Crate", Primitives::Box({1.2f, 1.2f, 1.2f}), {0.6f, 0.42f, 0.24f, 1}, onGround(95.5f, shoreZ - 3.0f, 0.5f), {0, 25, 0});
    Shape("Post", Primitives::Cylinder(0.18f, 2.4f, 16), {0.45f, 0.33f, 0.22f, 1}, onGround(102.5f, shoreZ - 2.0f, 0.9f));
    Shape("Cone", Primitives::Cone(0.6f, 1.4f, 20), {0.9f, 0.5f, 0.12f, 1}, onGround(98.0f, shoreZ - 1.5f, -0.05f));
    Shape("Capsule", Primitives::Capsule(0.35f, 1.6f, 16, 6), {0.3f, 0.45f, 0.75f, 1}, onGround(106.0f, shoreZ - 1.0f, 0.75f), {0, 0, 12});
    const Vec3 buoyAt{101.0f, kWaterLevel + 0.15f, shoreZ + 9};
    GameObject* buoy = Shape("Buoy", Primitives::Sphere(0.45f, 20, 12), {0.9f, 0.15f, 0.12f, 1}, buoyAt);
    buoy->AddComponent<Outline>();
    Shape("Life Ring", Primitives::Torus(0.7f, 0.16f, 28, 10), {0.95f, 0.95f, 0.92f, 1}, {96.0f, kWaterLevel + 0.08f, shoreZ + 5}, {0, 20, 0});

    // A sign over the crate, in 3D text.
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition(onGround(95.5f, shoreZ - 3.0f, 1.2f));
    sign->transform()->SetEulerAngles({0, 25, 0});
    TextMesh* signText = sign->AddComponent<TextMesh>();
    signText->text = "Tight Lines";
    signText->characterSize = 0.35f;
    signText->fontSize = 10;
    signText->anchor = TextAnchor::LowerCenter;
    signText->color = {1.0f, 0.95f, 0.8f, 1};

    // A fishing line from the post's top out to the buoy, sagging a little.
    GameObject* lineObj = GameObject::Create("Line");
    LineRenderer* line = lineObj->AddComponent<LineRenderer>();
    // The 2.1 is the post's lift of 0.9 plus half its height of 2.4; change them together or the
    // line leaves the post's top.
    Vec3 from = onGround(102.5f, shoreZ - 2.0f, 2.1f), to = buoyAt + Vec3{0, 0.4f, 0};
    // Seventeen points. The sine is 0 at both ends, so the line still meets post and buoy, and the
    // sag is deepest, 0.9, at i = 8.
    for (int i = 0; i <= 16; ++i) {
        float t = static_cast<float>(i) / 16.0f;
        line->positions.push_back(Vec3::Lerp(from, to, t) + Vec3{0, -0.9f * std::sin(t * kPi), 0});
    }
    line->startWidth = line->endWidth = 0.03f;
    line->startColor = line->endColor = {0.95f, 0.95f, 0.85f, 1};

    // Splashes rising around the buoy.
    GameObject* splashObj = GameObject::Create("Splash");
    splashObj->transform()->SetPosition(buoyAt + Vec3{0, -0.1f, 0});
    // Tips the emitter so that its cone points straight up.
    splashObj->transform()->SetEulerAngles({-90, 0, 0});
    ParticleSystem* splash = splashObj->AddComponent<ParticleSystem>();
    splash->emissionRate = 45;
    splash->startSpeed = 2.2f;
    splash->coneAngle = 20;
    splash->shapeRadius = 0.5f;
    splash->startLifetime = 0.9f;
    splash->startSize = 0.2f;
    splash->gravityModifier = 0.5f;
    splash->startColor = {0.9f, 0.95f, 1.0f, 0.9f};
    splash->endColor = {0.9f, 0.95f, 1.0f, 0.0f};
    // At 45 a second living 0.9 seconds, about 40 particles exist at once, well under this cap.
    splash->maxParticles = 200;
    splash->randomSeed = 7;

    // A small view from above the buoy in the top-right corner, framed.
    GameObject* pipObj = GameObject::Create("Float Camera");
    pipObj->transform()->SetPosition(buoyAt + Vec3{0, 5.0f, -3.5f});
    pipObj->transform()->LookAt(buoy->transform());
    Camera* pip = pipObj->AddComponent<Camera>();
    pip->depth = 1;
    // Fractions of the screen: the right edge is at 0.98 and the top at 0.96, leaving a thin
    // margin for the frame.
    pip->rect = {0.73f, 0.68f, 0.25f, 0.28f};
    pip->fieldOfView = 40;
    pip->farClipPlane = 200;
    pip->drawFrame = true;
    pip->frameColor = {0.95f, 0.9f, 0.75f, 1};
    pip->outlines = false;

    if (withUI) {
        GameObject* uiRoot = GameObject::Create("Demo UI");
        BuildRenderDemoUI(*uiRoot);
    }
}

}  // namespace

// The flag is captured by value because the builder runs after this call has returned.
void RegisterRenderDemoScene(bool withUI) {
    SceneManager::Register("RenderDemo", -1, [withUI] { BuildScene(withUI); });
}
