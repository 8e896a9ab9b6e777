// Cost of the fishing line: one physics step with a live line of the usual size, the same step without
// the line, and one rebuild with unchanged and with changed link counts.
//   bench_rope --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/rope/Rope.h"

namespace {

using namespace tl;

// A shore terrain, a water trigger, the rod tip and the float lying 15 m out, as on a fishing scene.
struct Scene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(1u);
    GameObject* tip = nullptr;
    GameObject* floatPoint = nullptr;
    Rope* rope = nullptr;

    explicit Scene(bool withRope, int links = 25, int tailLinks = 5) {
        auto data = std::make_shared<TerrainData>();
        data->resolution = 129;
        data->size = {200, 20, 200};
        data->heights.resize(129 * 129);
        for (int z = 0; z < 129; ++z)
            for (int x = 0; x < 129; ++x) data->heights[static_cast<size_t>(z * 129 + x)] = x < 64 ? 0.1f : 0.0f;
        GameObject* ground = GameObject::Create("Terrain");
        ground->transform()->SetPosition({-128, -1, -100});
        ground->AddComponent<TerrainCollider>()->SetTerrainData(data);
        GameObject* water = GameObject::Create("Water");
        water->transform()->SetPosition({50, -0.5f, 0});
        auto* w = water->AddComponent<BoxCollider>();
        w->SetSize({100, 1, 200});
        w->SetIsTrigger(true);

        tip = GameObject::Create("LinePoint");
        tip->transform()->SetPosition({-1, 2.5f, 0});
        floatPoint = GameObject::Create("FloatPoint");
        floatPoint->transform()->SetPosition({14, 0, 3});
        floatPoint->AddComponent<BoxCollider>()->SetSize({0.05f, 0.1f, 0.05f});
        floatPoint->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (withRope) {
            rope = GameObject::Create("Line")->AddComponent<Rope>();
            rope->nodes.resize(2);
            rope->nodes[0] = {tip->transform(), 15.7f, links, true, {}};
            rope->nodes[1] = {floatPoint->transform(), 1.0f, tailLinks, false, {}};
            rope->collideWithWater = true;
            rope->groundLayers = ~0;
            rope->Rebuild();
        } else {
            PhysicsWorld::Get();
        }
        engine->Step(2.0f);  // settle (frames are capped, so a few steps at once)
        for (int i = 0; i < 100; ++i) engine->Step(0.02f);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    PhysicsWorld& world = PhysicsWorld::Get();
    int frame = 0;
    for (auto _ : state) {
        // The rod tip sways as the angler aims, so the line never rests.
        scene.tip->transform()->SetPosition({-1, 2.5f + 0.1f * static_cast<float>(frame++ % 20) * 0.05f, 0});
        world.Step(0.02f);
    }
    state.SetLabel(state.range(0) ? "with a 25+5 link line" : "no line");
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RopeRebuild(benchmark::State& state) {
    Scene scene(true);
    const bool change = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        if (change) {  // between the fishing counts and the close-up counts, as the game switches them
            bool close = (i++ % 2) == 0;
            scene.rope->nodes[0].linkCount = close ? 10 : 25;
            scene.rope->nodes[1].linkCount = close ? 1 : 5;
        }
        scene.rope->Rebuild();
        if (change) {
            state.PauseTiming();
            scene.engine->Step(0.0f);  // dropped link objects go at the end of a frame
            state.ResumeTiming();
        }
    }
    state.SetLabel(change ? "link counts changed (objects made and dropped)" : "same link counts");
}
BENCHMARK(BM_RopeRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
