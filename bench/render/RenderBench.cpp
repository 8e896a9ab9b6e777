// Frame cost of the render demo at 1280x720 on Mesa's software rasteriser with two threads, per
// quality level (and at the default level with the interface panel on top), its draw calls, and the
// resident memory of the running demo. "cpu_ms_all_threads" is the CPU time of every thread per
// frame, a steadier figure than the wall clock on a busy machine.
//
//   cmake --preset bench && cmake --build build/bench --target bench_render && build/bench/bench/render/bench_render
//
// The GL environment (llvmpipe, two rasteriser threads, offscreen SDL) is set here unless already set.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "scenes/demo/RenderDemo.h"

namespace {

std::unique_ptr<tl::Platform> g_platform;

// CPU seconds of every thread of the process (the rasteriser's threads included).
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

void BM_DemoFrame(benchmark::State& state) {
    if (!g_platform) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    tl::Engine engine(42);
    engine.settings.qualityLevel = static_cast<int>(state.range(0));
    g_platform->Attach(engine);
    tl::Renderer& renderer = tl::Renderer::Install(engine);
    RegisterRenderDemoScene(state.range(1) != 0);
    engine.LoadSceneNow("RenderDemo", -1);
    for (int i = 0; i < 10; ++i) {  // warm up: shaders, uploads, particles in the air
        engine.Step(1.0f / 30.0f);
        g_platform->Present();
    }
    double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        engine.Step(1.0f / 30.0f);
        glFinish();  // the rasteriser's work is part of the frame
        g_platform->Present();
    }
    state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["rss_MB"] = ResidentMegabytes();
}
// Arguments: quality level, interface panel (0 without, 1 with).
BENCHMARK(BM_DemoFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0}})
    ->Args({2, 1})
    ->ArgNames({"quality", "ui"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    tl::Log::SetEcho(false);
    g_platform = std::make_unique<tl::Platform>();
    if (!g_platform->Init({.mode = tl::PlatformMode::Offscreen})) g_platform.reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_platform.reset();
    return 0;
}
