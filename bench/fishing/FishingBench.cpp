// Per-frame cost of the fishing scene's game logic, headless: the angler, the fish, the equipment, the
// screen controls, the simulated line and the physics, with a fish fighting on the line.
//   bench_fishing --benchmark_filter=Fight   (aim: under 1 ms a frame)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "fishing/FishManager.h"
#include "fishing/FishingScript.h"
#include "tests/fishing/controller/FishingTestScene.h"

namespace {

using fishing_test::FishingTestScene;
using fishing_test::SceneOptions;

void Report(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// One frame (1/30 s) with a 6 kg carp fighting: it makes runs, the reel gives line under them and the
// line draws the tackle back.
void BM_FrameWithFishFighting(benchmark::State& state) {
    tl::testing::TestWorld world(99);
    SceneOptions options;
    options.normalFish = {{13, {1.0f, 8.0f}}};
    options.drag = 0.7f;
    FishingTestScene s(world, options);
    if (!s.Cast(s.WaterPoint(15.0f))) {
        state.SkipWithError("the tackle never landed");
        return;
    }
    s.fish->next_take_time = 1e9f;
    s.fish->fish_weight = 6.0f;
    s.fish->CreateFish(13);
    FishManager::isCatch() = true;
    s.Step(30);
    std::vector<double> samples;
    samples.reserve(20000);
    int runs = 0;
    bool running = false;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (s.fish->isFishForce && !running) ++runs;
        running = s.fish->isFishForce;
        if (s.fish->fishState != FishState::OnWater) {
            state.SkipWithError("the fight ended");
            break;
        }
    }
    Report(state, samples);
    state.counters["runs"] = runs;  // the fish really fought
}
BENCHMARK(BM_FrameWithFishFighting)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One frame with the tackle lying on the water waiting for a bite.
void BM_FrameWaitingForABite(benchmark::State& state) {
    tl::testing::TestWorld world(98);
    FishingTestScene s(world);
    if (!s.Cast(s.WaterPoint(15.0f))) {
        state.SkipWithError("the tackle never landed");
        return;
    }
    s.fish->next_take_time = 1e9f;
    std::vector<double> samples;
    samples.reserve(20000);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, samples);
}
BENCHMARK(BM_FrameWaitingForABite)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
