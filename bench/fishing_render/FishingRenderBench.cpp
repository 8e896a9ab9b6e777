// Frame cost of the free-fishing lake at 1280x720 on Mesa's software rasteriser with two threads, per
// graphics level (2 is the player's default): the angler idle on the shore, and with the tackle out
// on the water with the float view on.
//
//   cmake --preset bench && cmake --build build/bench --target bench_fishing_render
//   build/bench/bench/fishing_render/bench_fishing_render
//
// TL_FISHING_SHOT=<file.png> also saves the last frame of each run as a picture.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "fishing/FishingScript.h"
#include "scenes/fishing/FishingScenes.h"

namespace {

std::unique_ptr<tl::Platform> g_platform;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void Frame(tl::Engine& engine) {
    engine.Step(1.0f / 30.0f);
    glFinish();  // the rasteriser's work is part of the frame
    g_platform->Present();
}

// Puts the tackle on the water 12 m out, as a cast would, and turns the float view on.
void TackleOut() {
    auto* fishing = tl::GameObject::FindObjectOfType<FishingScript>();
    tl::Camera* cam = tl::Camera::main();
    if (!fishing || !cam) return;
    tl::Vec3 ahead = fishing->transform()->position() + fishing->transform()->forward() * 12.0f;
    ahead.y = 0.0f;
    fishing->throwPoint = ahead;
    fishing->Mode = FishingMode::Fishing;
    fishing->SetIsThrow();
}

void Run(benchmark::State& state, bool tackleOut) {
    if (!g_platform) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    tl::Engine engine(42);
    engine.settings.dataFilesPath = TL_SOURCE_DIR "/data";
    engine.settings.assetsPath = TL_SOURCE_DIR "/assets";
    g_platform->Attach(engine);
    tl::Renderer& renderer = tl::Renderer::Install(engine);
    tl::Audio::Install(engine, tl::AudioOutput::Silent);
    GameManager* gm = CreateGameManagerObject();
    engine.Step(1.0f / 30.0f);
    gm->PlayerData_.graphic_level = static_cast<int>(state.range(0));
    RegisterFishingScenes();
    engine.LoadSceneNow("FreeFishingScene", -1);
    for (int i = 0; i < 15; ++i) Frame(engine);  // shaders, uploads, the tackle built, the graphics level applied
    if (tackleOut) {
        TackleOut();
        for (int i = 0; i < 120; ++i) Frame(engine);
    }
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) Frame(engine);
    state.counters["cpu_ms_all_threads"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    if (const char* shot = std::getenv("TL_FISHING_SHOT")) {
        engine.Step(1.0f / 30.0f);
        std::string path = shot;
        auto dot = path.rfind('.');
        std::string tag = std::string(tackleOut ? "_out" : "_idle") + std::to_string(state.range(0));
        path.insert(dot == std::string::npos ? path.size() : dot, tag);
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) std::fprintf(stderr, "GL error 0x%x\n", e);
        if (!g_platform->SaveScreenshotPNG(path)) std::fprintf(stderr, "could not save %s\n", path.c_str());
        g_platform->Present();
    }
}

void BM_FishingIdle(benchmark::State& state) { Run(state, false); }
void BM_FishingTackleOut(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FishingIdle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FishingTackleOut)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tl::Log::SetEcho(false);
    g_platform = std::make_unique<tl::Platform>();
    if (!g_platform->Init({.mode = tl::PlatformMode::Offscreen})) g_platform.reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_platform.reset();
    return 0;
}
