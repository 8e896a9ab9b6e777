// Game-state and frame-loop costs.
//   bench_core --benchmark_repetitions=1 --benchmark_filter=AddSubItem   (per-call percentiles printed)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace {

// One AddSubItem end to end on an on-disk store (buy one hook, use it up again), with the median and
// 99th percentile of single calls reported as counters.
void BM_AddSubItem(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("tl-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    tl::Engine engine(1);
    engine.settings.dataFilesPath = TL_SOURCE_DIR "/data";
    std::string error;
    auto prefs = tl::Preferences::Open(dir, error);
    if (!prefs) {
        state.SkipWithError(error.c_str());
        return;
    }
    tl::Preferences::Install(engine, std::move(prefs));
    GameManager* gm = CreateGameManagerObject();
    engine.Step(1.0f / 30.0f);
    std::vector<double> samples;
    samples.reserve(100000);
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = gm->PlayerData_.AddSubItem(4, "Hook", (i++ & 1) ? -1 : 1);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AddSubItem)->Unit(benchmark::kMicrosecond)->Iterations(5000);

struct Idle : tl::Component {};
struct Busy : tl::Component {
    float acc = 0;
    void Update() override { acc += 1.0f; }
};

// An empty frame of a scene with 1,000 components, 50 of which have per-frame work.
void BM_EmptyFrame(benchmark::State& state) {
    tl::Engine engine(1);
    for (int i = 0; i < 1000; ++i) {
        auto* go = tl::GameObject::Create("o" + std::to_string(i));
        if (i % 20 == 0) go->AddComponent<Busy>();
        else go->AddComponent<Idle>();
    }
    engine.Step(1.0f / 30.0f);
    for (auto _ : state) engine.Step(1.0f / 30.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
