#pragma once
// The window, the GL context, the event pump and the frame loop (SDL2 + libepoxy).
//
//   Platform platform;
//   platform.Init({.mode = PlatformMode::Window});   // or Offscreen / Headless
//   Engine engine;  Renderer::Install(engine);       // the engine must die before the platform
//   platform.RunLoop(engine, {.maxFrames = -1});

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

class Engine;

enum class PlatformMode {
    Window,     // a visible, resizable window
    Offscreen,  // GL without a visible window: SDL's offscreen driver (EGL), else a hidden X11 window
    Headless,   // no video and no GL at all
};

struct PlatformOptions {
    PlatformMode mode = PlatformMode::Window;
    int width = 1280;
    int height = 720;
    std::string title = "Tight Lines";
    bool resizable = true;
    bool gles = false;  // ask for an OpenGL ES 3.0 context instead of desktop GL 3.3 core
};

struct RunLoopOptions {
    int maxFrames = -1;            // stop after this many frames (-1: until quit is requested)
    float fixedDeltaTime = 0.0f;   // > 0: step by this much per frame and never sleep (reproducible runs)
    std::string screenshotPath;    // when set, the last frame is saved as a PNG before it is presented
};

class Platform {
public:
    Platform() = default;
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool Init(const PlatformOptions& options);  // false (and logged) when the requested mode is unavailable
    void Shutdown();

    // Feeds this frame's SDL events into engine.input and engine.settings (size, quit, minimise).
    void PumpEvents(Engine& engine);
    // Runs frames until quit or maxFrames; returns the number of frames stepped.
    int RunLoop(Engine& engine, const RunLoopOptions& options = {});
    void Present();  // swaps the window's buffers

    // Reads the default framebuffer (rows bottom to top, RGBA8). False without a GL context.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    bool SaveScreenshotPNG(const std::string& path) const;

    // Points engine.settings.vibrate at the rumble device, if there is one; applies the sleep setting.
    void Attach(Engine& engine);

    bool hasGL() const { return context_ != nullptr; }
    bool minimized() const { return minimized_; }
    const std::string& backend() const { return backend_; }  // "window", "offscreen-egl", "x11-hidden", "headless"
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    // Non-zero while a GL context made by a Platform is alive; changes with every new context, so GPU
    // handles made under an older one are known to be stale.
    static uint64_t ContextGeneration();

private:
    struct RumbleState {
        void* haptic = nullptr;  // SDL_Haptic*; cleared when the platform shuts down
    };
    bool CreateWindowAndContext(const PlatformOptions& options, bool hidden);
    void ApplySwapInterval(int vSyncCount);
    void UpdateDrawableSize();
    void SyncEngine(Engine& engine);  // display state, screen size, sleep and swap interval
    Vec2 ToScreen(float x, float y) const;

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    void* haptic_ = nullptr;   // SDL_Haptic*
    std::shared_ptr<RumbleState> rumble_;
    bool sdlStarted_ = false;
    bool minimized_ = false;
    bool screenSaverDisabled_ = false;
    int appliedSwapInterval_ = -100;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    std::string backend_;
};

}  // namespace tl
