// tightlines: the game's executable.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "app/Options.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/publisher/InstallPublisher.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "scenes/demo/DemoUI.h"
#include "scenes/demo/RenderDemo.h"
#include "scenes/fishing/FishingScenes.h"
#include "scenes/game/GameScenes.h"
#include "scenes/game/GameServices.h"
#include "ui/DeviceLanguage.h"
#include "ui/LanguageManager.h"
#include "ui/OriginLanguageManager.h"

namespace {

// The player's decimal separator, from the locale the environment names; the process itself keeps
// the "C" number format so stored and data texts read the same everywhere.
char LocaleDecimalSeparator() {
    // The dot stays when the environment's locale cannot be set, or when its separator is longer
    // than one byte and would not fit in a char.
    char sep = '.';
    if (std::setlocale(LC_NUMERIC, "")) {
        if (const char* dp = std::localeconv()->decimal_point; dp && dp[0] && !dp[1]) sep = dp[0];
    }
    std::setlocale(LC_NUMERIC, "C");
    return sep;
}

// Steps the engine without a window: as fast as possible for a fixed number of frames, else in real time.
void RunHeadless(tl::Platform& platform, tl::Engine& engine, int frames) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int i = 0; frames < 0 || i < frames; ++i) {
        platform.PumpEvents(engine);  // Ctrl+C and SIGTERM arrive as a quit request
        if (engine.settings.quitRequested) break;
        if (frames >= 0) {
            // A fixed step makes game time depend on the frame count alone: 90 frames are 3
            // seconds of play however fast they run.
            engine.Step(1.0f / 30.0f);
            continue;
        }
        int fps = engine.settings.targetFrameRate > 0 ? engine.settings.targetFrameRate : 60;
        // The cast is needed because a duration in fractional seconds does not convert implicitly
        // to the clock's whole ticks. At 60 frames a second the wait is about 16.7 ms. It counts
        // from the last wake-up, so a slow frame is not followed by a burst of catch-up frames.
        auto next = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
        auto now = clock::now();
        // Passes the time that really went by, including any oversleep, so the game keeps pace
        // with the clock.
        engine.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "tightlines: %s\n%s", error.c_str(), UsageText().c_str());
        // Exit code 2 means a bad command line, here and for an unknown scene below; failed setup
        // returns 1.
        return 2;
    }
    const AppOptions& opts = *parsed;
    if (opts.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    // The platform outlives the engine: GPU resources go before the context does.
    tl::Platform platform;
    tl::PlatformOptions platformOptions;
    // --headless wins when --screenshot is given too.
    platformOptions.mode = opts.headless ? tl::PlatformMode::Headless
                           : !opts.screenshot.empty() ? tl::PlatformMode::Offscreen
                                                      : tl::PlatformMode::Window;
    if (!platform.Init(platformOptions)) {
        // Only a failed window falls back to headless. A screenshot needs rendering, so without an
        // offscreen context the run ends instead.
        if (platformOptions.mode == tl::PlatformMode::Headless) return 1;
        if (!opts.screenshot.empty()) {
            std::fprintf(stderr, "tightlines: offscreen rendering is not available here\n");
            return 1;
        }
        std::fprintf(stderr, "tightlines: no window could be opened (no display?); running headless\n");
        platformOptions.mode = tl::PlatformMode::Headless;
        if (!platform.Init(platformOptions)) return 1;
    }

    // A given seed repeats the same random sequence; otherwise each run asks the system for a new
    // one.
    tl::Engine engine(opts.seedGiven ? opts.seed : std::random_device{}());
    engine.settings.dataFilesPath = TL_SOURCE_DIR "/data";
    engine.settings.assetsPath = TL_SOURCE_DIR "/assets";
    engine.settings.decimalSeparator = LocaleDecimalSeparator();
    engine.settings.dataPath = opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir;

    auto prefs = tl::Preferences::Open(engine.settings.dataPath, error);
    if (!prefs) {
        std::fprintf(stderr, "tightlines: cannot open the save data in %s: %s\n", engine.settings.dataPath.c_str(),
                     error.c_str());
        return 1;
    }
    // Comes before the catalogue is loaded, so the save can be printed even when the game data is
    // broken.
    if (opts.dumpSave) {
        std::cout << prefs->DumpJson(2) << "\n";
        return 0;
    }
    // The engine takes over the store here; prefs is null from this line on.
    tl::Preferences::Install(engine, std::move(prefs));

    if (!LoadGameCatalogue(error)) {
        std::fprintf(stderr, "tightlines: the catalogue is broken, the game cannot start:\n%s\n", error.c_str());
        return 1;
    }

    platform.Attach(engine);
    tl::Renderer::Install(engine);
    tl::Audio::Install(engine);

    UseDesktopSystemLanguage();
    // 0 is a valid language id, so only a negative value means that none was forced.
    if (opts.language >= 0) SetLanguageOverride(opts.language);
    if (!opts.publisherLanguage.empty()) SetPublisherLanguage(opts.publisherLanguage);
    tl::PublisherOptions publisherOptions;
    // Asks the platform rather than the options, so this is also off after a fallback to headless.
    publisherOptions.placeholderView = platform.hasGL();
    tl::InstallPublisher(engine, opts.publisher, publisherOptions);
#ifndef NDEBUG
    const bool debugBuild = true;
#else
    const bool debugBuild = false;
#endif
    // Builds without NDEBUG bind the keys even when --debug-keys is not given.
    if (opts.debugKeys || debugBuild) tl::BindDesktopPublisherKeys(engine);

    // All scenes have to be registered before the lookups below, which search this list for the
    // starting scene.
    RegisterGameScenes();
    RegisterRenderDemoScene();
    RegisterUIDemoScene();
    RegisterFishingScenes();
    // Without --scene the run starts in the scene whose buildIndex is 0. If several had that
    // index, the last one registered in the list would win, as the loop does not stop at the
    // first.
    std::string first = opts.scene;
    if (first.empty())
        for (const auto& def : tl::SceneManager::RegisteredScenes())
            if (def.buildIndex == 0) first = def.name;
    // The name can only be checked now, as ParseOptions runs before any scene is registered.
    if (!tl::SceneManager::IsRegistered(first)) {
        std::fprintf(stderr, "tightlines: unknown scene '%s'; the scenes are:\n", first.c_str());
        for (const auto& def : tl::SceneManager::RegisteredScenes())
            std::fprintf(stderr, "  %s\n", def.name.c_str());
        return 2;
    }

    // The long-lived objects exist whichever scene the run starts in.
    EnsureGameServices();
    engine.LoadSceneNow(first, -1);
    // Tests for GL and not for --headless, so a run whose window could not be opened takes this
    // path as well.
    if (!platform.hasGL()) {
        tl::Debug::Log("tightlines: running headless (scene " + first + ")");
        RunHeadless(platform, engine, opts.frames);
        return 0;
    }
    tl::RunLoopOptions loop;
    loop.maxFrames = opts.frames;
    if (!opts.screenshot.empty()) {
        // The fixed step keeps rendering speed from changing how much game time passes before the
        // picture.
        loop.fixedDeltaTime = 1.0f / 30.0f;
        // The picture is written after the last frame, so the run must have an end: 30 frames, or
        // one second of game time, unless --frames says otherwise.
        if (loop.maxFrames < 0) loop.maxFrames = 30;
        loop.screenshotPath = opts.screenshot;
    }
    platform.RunLoop(engine, loop);
    return 0;
}
