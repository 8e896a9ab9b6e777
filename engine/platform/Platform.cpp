/*
 * Owns the SDL window, the GL context, the rumble device and the frame loop that drives the
 * engine. Init starts SDL for one of three modes, and Shutdown undoes whatever part of that
 * succeeded. RunLoop attaches the engine, then pumps events, steps, presents and paces frame after
 * frame. SyncEngine carries the display state to the engine once the events of a frame are
 * handled. The context generation counters are shared by the whole process; the other state
 * belongs to one Platform.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/KeyMap.h"

namespace tl {

namespace {

// The GL context is a process-wide resource, so its generation is process-wide too.
std::atomic<uint64_t> g_liveGeneration{0};
// Only ever counts up, while the live value drops to 0 at shutdown. The first context gets 1,
// shutdown makes the live value 0, and the next context gets 2, so an old number does not come
// back.
std::atomic<uint64_t> g_lastGeneration{0};

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

}  // namespace

uint64_t Platform::ContextGeneration() { return g_liveGeneration.load(); }

Platform::~Platform() { Shutdown(); }

bool Platform::Init(const PlatformOptions& options) {
    // Init has no code to release an earlier window or context, so Shutdown must come between two
    // calls.
    assert(!sdlStarted_ && "Platform::Init called twice");
    if (options.mode == PlatformMode::Headless) {
        // Events only: Ctrl+C still arrives as a quit request.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            Debug::LogError(std::string("SDL events unavailable: ") + SDL_GetError());
            return false;
        }
        // With no window and no context, the size, swap and present code further down turns into
        // no-ops.
        sdlStarted_ = true;
        backend_ = "headless";
        return true;
    }

    if (options.mode == PlatformMode::Offscreen) {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        // A driver named in the environment wins; the hint is set only when the variable is
        // missing or empty.
        if (!chosen || !*chosen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // The window is attempted only after SDL_Init succeeds, which CreateWindowAndContext
        // counts on when it marks SDL as started.
        bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && CreateWindowAndContext(options, true);
        if (ok) {
            backend_ = std::string(SDL_GetCurrentVideoDriver()) == "offscreen" ? "offscreen-egl" : "x11-hidden";
        } else {
            // The SDL error is read before Shutdown, whose own SDL calls could replace it.
            Debug::LogWarning(std::string("offscreen GL failed (") + SDL_GetError() + ")");
            // Removes a half-made window or context and quits SDL, so that the next SDL_Init
            // chooses its video driver afresh.
            Shutdown();
            // An X11 window needs a display to connect to, so without one the fallback stops here
            // with a clear message.
            const char* display = std::getenv("DISPLAY");
            if (!display || !*display) {
                Debug::LogError("no offscreen GL: the offscreen driver failed and DISPLAY is not set");
                return false;
            }
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !CreateWindowAndContext(options, true)) {
                Debug::LogError(std::string("no offscreen GL: hidden X11 window failed: ") + SDL_GetError());
                Shutdown();
                return false;
            }
            backend_ = "x11-hidden";
        }
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !CreateWindowAndContext(options, false)) {
            Debug::LogError(std::string("could not open the window: ") + SDL_GetError());
            Shutdown();
            return false;
        }
        backend_ = "window";
    }

    // Rumble is optional: a missing haptic subsystem or device only means vibration is logged.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        // Stops at the first device that can rumble; a device that opens but cannot rumble is
        // closed again.
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
            } else if (h) {
                SDL_HapticClose(h);
            }
        }
    }
    // glGetString needs a current context, which CreateWindowAndContext has set up by now in both
    // remaining modes.
    Debug::Log("platform: " + backend_ + ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool Platform::CreateWindowAndContext(const PlatformOptions& options, bool hidden) {
    // Set before anything here can fail, because SDL_Init has already succeeded: Shutdown then
    // knows it has to call SDL_Quit even if no window is made.
    sdlStarted_ = true;
    // SDL reads the GL attributes when it makes the window and the context, so they must be set
    // before both.
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!w) return false;
    // Stored at once, so that Shutdown destroys the window if the context below cannot be made.
    window_ = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return false;
    context_ = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // Published only after the context is current, so a non-zero generation means there is a
    // context to make handles in.
    g_liveGeneration = ++g_lastGeneration;
    UpdateDrawableSize();
    return true;
}

// Releases in reverse order of creation: the rumble device, the context, the window, then SDL
// itself. Handles are nulled as they go, so a repeated call, such as the destructor after a failed
// Init, finds nothing left to release.
void Platform::Shutdown() {
    if (haptic_) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
        haptic_ = nullptr;
    }
    // The vibrate callback in the engine's settings may outlive the device. Clearing the shared
    // pointer sends it to its logging branch and keeps it off a closed handle.
    if (rumble_) rumble_->haptic = nullptr;
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
        // Inside the context branch, so shutting down a headless platform leaves another
        // platform's generation alone.
        g_liveGeneration = 0;
    }
    if (window_) {
        SDL_DestroyWindow(AsWindow(window_));
        window_ = nullptr;
    }
    if (sdlStarted_) {
        if (screenSaverDisabled_) SDL_EnableScreenSaver();
        SDL_Quit();
        sdlStarted_ = false;
    }
    screenSaverDisabled_ = false;
    // ApplySwapInterval never asks for a negative interval, so this value matches no request and
    // the next context gets its interval set.
    appliedSwapInterval_ = -100;
}

void Platform::UpdateDrawableSize() {
    if (!window_) return;
    SDL_GetWindowSize(AsWindow(window_), &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(AsWindow(window_), &drawableWidth_, &drawableHeight_);
    // If SDL reports no usable drawable size, one pixel per window point is assumed.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
}

void Platform::Attach(Engine& engine) {
    // The state is made once and reused, so callbacks installed by an earlier Attach see the same
    // device pointer.
    if (!rumble_) rumble_ = std::make_shared<RumbleState>();
    rumble_->haptic = haptic_;
    std::weak_ptr<RumbleState> rumble = rumble_;
    // The callback keeps this raw pointer and sits in the engine's own settings, so the engine
    // must stay at the same address for as long as the callback can be called. The platform may go
    // first, since the rumble state is held weakly.
    Engine* e = &engine;
    engine.settings.vibrate = [e, rumble] {
        // Counts requests with or without a device, so the number does not depend on the hardware.
        ++e->settings.vibrationCount;
        auto r = rumble.lock();
        if (r && r->haptic) {
            SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(r->haptic), 0.75f, 400);
        } else {
            Debug::Log("vibrate (no vibration device)");
        }
    };
    SyncEngine(engine);
}

// Runs from Attach and at the end of PumpEvents. Settings the game changes during a step, such as
// vSyncCount or sleepTimeout, therefore take effect with the next pump.
void Platform::SyncEngine(Engine& engine) {
    auto& display = engine.Global<DisplayState>();
    display.hasGL = context_ != nullptr;
    display.minimized = minimized_;
    display.drawableWidth = drawableWidth_;
    display.drawableHeight = drawableHeight_;
    // Without a window the engine keeps the screen size already in its settings.
    if (window_) {
        engine.settings.screenWidth = drawableWidth_;
        engine.settings.screenHeight = drawableHeight_;
    }
    bool neverSleep = engine.settings.sleepTimeout == SleepTimeout::NeverSleep;
    // SDL is called only when the wish differs from what was last applied, not on every frame.
    if (sdlStarted_ && neverSleep != screenSaverDisabled_) {
        if (neverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
        screenSaverDisabled_ = neverSleep;
    }
    if (context_) ApplySwapInterval(engine.settings.vSyncCount);
}

void Platform::ApplySwapInterval(int vSyncCount) {
    // Negative counts are treated as 0, vsync off, so they cannot select SDL's adaptive mode of
    // -1.
    int interval = vSyncCount < 0 ? 0 : vSyncCount;
    if (interval == appliedSwapInterval_) return;
    // Recorded before the call and kept even when it fails, so an unsupported interval is tried
    // and logged once and not again on every frame.
    appliedSwapInterval_ = interval;
    if (SDL_GL_SetSwapInterval(interval) != 0)
        Debug::Log("swap interval " + std::to_string(interval) + " not supported here: " + SDL_GetError());
}

Vec2 Platform::ToScreen(float x, float y) const {
    // Window points to framebuffer pixels, flipped to a bottom-left origin.
    float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    // With a 720-point window backed by 1440 pixels, sy is 2: y = 0 gives 1439, the top pixel row,
    // and y = 100 gives 1239.
    return {x * sx, static_cast<float>(drawableHeight_) - 1.0f - y * sy};
}

// Drains the whole SDL queue, so input and window changes that arrived since the last pump are
// seen by the same step. It must run on the thread that set up SDL video.
void Platform::PumpEvents(Engine& engine) {
    InputState& input = engine.input;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.settings.quitRequested = true; break;
            // Going to the background on a phone counts as minimised, which stops presenting and
            // slows the loop.
            case SDL_APP_WILLENTERBACKGROUND: minimized_ = true; break;
            case SDL_APP_DIDENTERFOREGROUND: minimized_ = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateDrawableSize(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Key-ups that happen elsewhere never arrive: let go of everything held.
                        for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
                            input.SetKey(static_cast<KeyCode>(k), false);
                        // These are the three button numbers MouseButtonFromSdl can return.
                        for (int b = 0; b < 3; ++b) input.SetMouseButton(b, false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE: engine.settings.quitRequested = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key counts as one press.
                if (e.key.repeat) break;
                if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) input.SetKey(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION: input.SetMousePosition(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The position goes first, so that a click is seen where it happened even if no
                // motion event came before it.
                input.SetMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (int b = MouseButtonFromSdl(e.button.button); b >= 0) input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports reversed values; multiplying by -1 brings them back to
                // the usual direction.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.AddScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch is taken as present from the first finger event on; nothing here turns it
                // off again.
                input.touchSupported = true;
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger coordinates are normalised to the window, top-left origin.
                Vec2 p{e.tfinger.x * static_cast<float>(drawableWidth_),
                       (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
                input.SetTouch(static_cast<int>(e.tfinger.fingerId), p, phase);
                break;
            }
            default: break;
        }
    }
    // Comes after the loop, so several resize events in one frame reach the engine as one final
    // size.
    SyncEngine(engine);
}

void Platform::Present() {
    if (window_ && context_) SDL_GL_SwapWindow(AsWindow(window_));
}

int Platform::RunLoop(Engine& engine, const RunLoopOptions& options) {
    Attach(engine);
    FramePacer pacer;
    pacer.Start();
    int frames = 0;
    // A positive fixed step makes the run independent of the clock: the measured time is ignored
    // and the loop does not sleep.
    bool realTime = options.fixedDeltaTime <= 0.0f;
    while (!engine.settings.quitRequested && (options.maxFrames < 0 || frames < options.maxFrames)) {
        double measured = pacer.BeginFrame();
        PumpEvents(engine);
        // A quit found while pumping ends the loop before the step, so the returned count covers
        // only frames that were stepped.
        if (engine.settings.quitRequested) break;
        engine.Step(realTime ? FramePacer::ClampFrameSeconds(measured) : options.fixedDeltaTime);
        ++frames;
        // With maxFrames 3 this is true once frames reaches 3. With 0 the loop body does not run,
        // so no screenshot is taken.
        bool last = options.maxFrames >= 0 && frames >= options.maxFrames;
        // Must come before Present: after a buffer swap the content of the back buffer is
        // undefined.
        if (last && !options.screenshotPath.empty()) SaveScreenshotPNG(options.screenshotPath);
        if (!minimized_) Present();
        if (realTime) {
            // Minimised: tick slowly to save the battery; otherwise honour the game's frame rate.
            int rate = minimized_ ? 10 : engine.settings.targetFrameRate;
            // A rate of 0 or less returns at once; a minimised window gets 10 ticks a second, a
            // budget of 0.1 s each.
            pacer.SleepRemainder(rate);
        }
    }
    return frames;
}

// Meant for a frame that is drawn but not yet presented, as in RunLoop. The width and height are
// left untouched when there is no context.
bool Platform::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!context_) return false;
    width = drawableWidth_;
    height = drawableHeight_;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The read binding, the read buffer and the pack alignment stay as set here after the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

bool Platform::SaveScreenshotPNG(const std::string& path) const {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Debug::LogError("screenshot not saved (no GL context): " + path);
        return false;
    }
    // The default framebuffer has no meaningful alpha once composited: store it opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // The writer logs its own failure, so no second message is needed.
    if (!WritePngBottomUp(path, w, h, pixels.data())) return false;
    Debug::Log("screenshot saved: " + path);
    return true;
}

}  // namespace tl
