// The platform layer: key and button mapping, frame pacing arithmetic, SDL events fed into the engine,
// the frame loop with screenshots, vibration and the screen-sleep switch. Windows are offscreen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// Several keys may share one result: both enter keys give Return, and the back key acts as Escape.
// A key without a mapping, such as caps lock, gives None.
TEST(KeyMap, SdlKeysBecomeTheGamesKeys) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_KP_PLUS, KeyCode::Plus},  {SDLK_MINUS, KeyCode::Minus},   {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    // SDL numbers the buttons left 1, middle 2, right 3, while the engine uses 0 for left, 1 for
    // right and 2 for middle. Subtracting one would swap right and middle. Buttons outside these
    // three give -1.
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_X1), -1);
}

TEST(FramePacer, BudgetsAndStepsStayInBounds) {
    EXPECT_DOUBLE_EQ(FramePacer::TargetFrameSeconds(30), 1.0 / 30.0);
    // A target of zero or less means no frame limit, so the budget is 0 and nothing is divided by
    // it.
    EXPECT_DOUBLE_EQ(FramePacer::TargetFrameSeconds(-1), 0.0);
    EXPECT_DOUBLE_EQ(FramePacer::TargetFrameSeconds(0), 0.0);
    // A negative time, as from a clock that went backwards, becomes 0 instead of running the game
    // in reverse.
    EXPECT_FLOAT_EQ(FramePacer::ClampFrameSeconds(-0.5), 0.0f);
    EXPECT_FLOAT_EQ(FramePacer::ClampFrameSeconds(0.016), 0.016f);
    EXPECT_FLOAT_EQ(FramePacer::ClampFrameSeconds(12.0), 0.25f);  // a stall is not one huge step
}

TEST(ImageFile, PngsRoundTripAndAreStoredTopRowFirst) {
    const std::string path = std::string(TL_BINARY_DIR) + "/platform_roundtrip.png";
    // 2x2, rows bottom to top: bottom row red, green; top row blue, white.
    const uint8_t bottomUp[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(WritePngBottomUp(path, 2, 2, bottomUp));
    // stb_image reads the file independently of the engine's own reader. If the writer and
    // ReadPngBottomUp() both forgot to flip the rows, the round trip alone would still succeed.
    int w = 0, h = 0, n = 0;
    stbi_uc* topDown = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(topDown, nullptr);
    // Blue at 255 with red at 0 rules out the red, green and white pixels, so this one value pair
    // identifies the corner.
    EXPECT_EQ(topDown[2], 255);  // first stored pixel: the blue one, top left
    EXPECT_EQ(topDown[0], 0);
    stbi_image_free(topDown);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadPngBottomUp(path, back, w, h));
    EXPECT_EQ(back, std::vector<uint8_t>(bottomUp, bottomUp + sizeof(bottomUp)));
    // Started after the successful read, so the message found below can come only from the missing
    // file.
    LogCapture log;
    EXPECT_FALSE(ReadPngBottomUp(path + ".missing", back, w, h));
    EXPECT_TRUE(log.Contains("could not read image"));
    std::filesystem::remove(path);
}

TEST(PlatformHeadless, HasNoWindowAndNoPixels) {
    Platform p;
    ASSERT_TRUE(p.Init({.mode = PlatformMode::Headless}));
    EXPECT_EQ(p.backend(), "headless");
    EXPECT_FALSE(p.hasGL());
    // Generation 0 stands for having no GL context.
    EXPECT_EQ(Platform::ContextGeneration(), 0u);
    TestWorld world;
    p.Attach(world.engine());
    EXPECT_FALSE(world.engine().Global<DisplayState>().hasGL);
    LogCapture log;
    // The call must fail before any file is written, because without GL there are no pixels to
    // read.
    EXPECT_FALSE(p.SaveScreenshotPNG("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("screenshot not saved"));
    // The loop runs without a window, on the fixed step.
    EXPECT_EQ(p.RunLoop(world.engine(), {.maxFrames = 4, .fixedDeltaTime = 0.05f}), 4);
    // Four frames of 0.05 s make 0.2 s of game time, whatever the real clock did.
    EXPECT_NEAR(world.engine().time.time, 0.2, 1e-6);
}

// Gives each test an offscreen platform of 640 x 360 attached to a fresh world. Tests push SDL
// events into the queue, call PumpEvents() and read the result from the engine's input or
// settings.
class OffscreenPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        platform = std::make_unique<Platform>();
        if (!platform->Init({.mode = PlatformMode::Offscreen, .width = 640, .height = 360})) {
            // GTEST_SKIP() returns from SetUp(), so Attach() is never reached with an empty
            // pointer, and the test body does not run.
            platform.reset();
            GTEST_SKIP() << "no offscreen GL here";
        }
        platform->Attach(world.engine());
    }
    void TearDown() override { platform.reset(); }

    // SDL copies the event into its queue, so the local may go out of scope. A result of 1 means
    // queued; 0 means an event filter dropped it. The assertion leaves Push() but not the calling
    // test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Only the key symbol and the repeat flag are filled in; the scan code stays 0, so these tests
    // cover mapping by symbol.
    static SDL_Event Key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Declared before the platform, so that the platform is destroyed first and the engine it is
    // attached to is still there.
    TestWorld world;
    std::unique_ptr<Platform> platform;
};

TEST_F(OffscreenPlatform, ReportsItsBackendAndScreen) {
    EXPECT_EQ(platform->backend(), "offscreen-egl");
    EXPECT_TRUE(platform->hasGL());
    EXPECT_NE(Platform::ContextGeneration(), 0u);
    EXPECT_EQ(world.engine().settings.screenWidth, 640);
    EXPECT_EQ(world.engine().settings.screenHeight, 360);
    const auto& display = world.engine().Global<DisplayState>();
    EXPECT_TRUE(display.hasGL);
    EXPECT_EQ(display.drawableWidth, 640);
    // The old number is kept because the count drops to 0 while no context exists. The next
    // context must continue above it, not start again, or GL handles made earlier could be
    // mistaken for current ones.
    uint64_t first = Platform::ContextGeneration();
    platform.reset();
    EXPECT_EQ(Platform::ContextGeneration(), 0u);
    Platform again;
    ASSERT_TRUE(again.Init({.mode = PlatformMode::Offscreen, .width = 64, .height = 64}));
    EXPECT_GT(Platform::ContextGeneration(), first);  // handles of the old context are known stale
}

// SDL counts y from the top and the engine from the bottom, so in a window 360 high y becomes 359
// - y: 20 turns into 339 and 359 into 0.
TEST_F(OffscreenPlatform, PointerArrivesWithABottomLeftOrigin) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 20;
    Push(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 110;
    press.button.y = 359;
    Push(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // A flipped wheel reports its amount with the opposite sign, so 2 is read as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    // All three events are handled in one pump, in the order pushed. The press carries its own
    // position, so the pointer ends at x = 110 and not at the 100 of the earlier motion.
    platform->PumpEvents(world.engine());
    const InputState& in = world.engine().input;
    EXPECT_EQ(in.mousePosition(), Vec3(110, 0, 0));
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, -2));

    // Ends the input frame: the press is no longer new, but the button is still held because no
    // release was sent.
    world.engine().input.EndFrame();
    Push(move);
    platform->PumpEvents(world.engine());
    EXPECT_EQ(in.mousePosition(), Vec3(100, 339, 0));
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
}

TEST_F(OffscreenPlatform, TouchesAreFingersInScreenPixels) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, again from the top: 0.25 * 640 = 160
    // and (1 - 0.25) * 360 = 270.
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.25f;
    Push(down);
    platform->PumpEvents(world.engine());
    const InputState& in = world.engine().input;
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(160, 270));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.touchSupported);
    world.engine().input.EndFrame();
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    up.tfinger.x = 0.5f;
    Push(up);
    platform->PumpEvents(world.engine());
    // A lifted finger remains listed for the frame in which it ends, with its last position, so
    // the game can react to the release.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(320, 270));
}

TEST_F(OffscreenPlatform, KeysIgnoreRepeatsAndLetGoWhenFocusIsLost) {
    Push(Key(SDLK_w, true));
    platform->PumpEvents(world.engine());
    InputState& in = world.engine().input;
    EXPECT_TRUE(in.GetKeyDown(KeyCode::W));
    in.EndFrame();
    // A repeat keeps the key held but must not count as a new press.
    Push(Key(SDLK_w, true, true));  // auto-repeat
    platform->PumpEvents(world.engine());
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::W));
    // No key-up event is sent here. Losing focus has to release the key itself, since the real
    // release would go to another window and W would stay held.
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    platform->PumpEvents(world.engine());
    EXPECT_FALSE(in.GetKey(KeyCode::W));
    EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
}

TEST_F(OffscreenPlatform, MinimisingStopsDrawingAndClosingAsksToQuit) {
    Renderer& r = Renderer::Install(world.engine());
    // Clearing to a solid colour gives the renderer a camera to count without any scene content.
    GameObject::Create("Camera")->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    world.Step();
    EXPECT_EQ(r.stats().cameras, 1);
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    platform->PumpEvents(world.engine());
    EXPECT_TRUE(platform->minimized());
    EXPECT_TRUE(world.engine().Global<DisplayState>().minimized);
    // The world still steps while minimised; only drawing is skipped, so the stats keep the values
    // of the last drawn frame.
    world.Step();
    EXPECT_EQ(r.stats().cameras, 1);  // unchanged: no frame was drawn
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    platform->PumpEvents(world.engine());
    EXPECT_FALSE(platform->minimized());
    EXPECT_FALSE(world.engine().settings.quitRequested);
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    platform->PumpEvents(world.engine());
    EXPECT_TRUE(world.engine().settings.quitRequested);
    // Cleared by hand so that the SDL_QUIT event below is tested on its own, not through the flag
    // left by closing the window.
    world.engine().settings.quitRequested = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    platform->PumpEvents(world.engine());
    EXPECT_TRUE(world.engine().settings.quitRequested);
}

TEST_F(OffscreenPlatform, ResizingUpdatesTheScreenSize) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    // No event is pushed by hand: the change of size reaches the engine through the events SDL
    // raises for it.
    SDL_SetWindowSize(w, 400, 300);
    platform->PumpEvents(world.engine());
    EXPECT_EQ(world.engine().settings.screenWidth, 400);
    EXPECT_EQ(world.engine().settings.screenHeight, 300);
    EXPECT_EQ(platform->drawableWidth(), 400);
}

TEST_F(OffscreenPlatform, TheLoopStepsFramesAndSavesTheLastOne) {
    Renderer::Install(world.engine());
    // Red below the middle, blue above: the saved file must be the right way up.
    Camera* low = GameObject::Create("Low")->AddComponent<Camera>();
    low->clearFlags = CameraClearFlags::SolidColor;
    low->backgroundColor = Color::red();
    // Viewport rectangles are fractions of the screen measured from the bottom left, so this
    // camera fills the lower half.
    low->rect = {0, 0, 1, 0.5f};
    Camera* high = GameObject::Create("High")->AddComponent<Camera>();
    high->clearFlags = CameraClearFlags::SolidColor;
    high->backgroundColor = Color::blue();
    high->rect = {0, 0.5f, 1, 0.5f};
    const std::string path = std::string(TL_BINARY_DIR) + "/platform_loop.png";
    // A file left by an earlier run must not pass for this run's screenshot.
    std::filesystem::remove(path);
    int frames = platform->RunLoop(world.engine(), {.maxFrames = 6, .fixedDeltaTime = 0.05f, .screenshotPath = path});
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(world.engine().time.frameCount, 6);
    EXPECT_NEAR(world.engine().time.time, 0.3, 1e-6);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << "no screenshot at " << path;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(png[2], 255);                                // top-left: blue
    // The last stored row starts at pixel 640 * 359, and times 4 gives its first byte, the red
    // channel.
    EXPECT_EQ(png[static_cast<size_t>(w * (h - 1)) * 4], 255);  // bottom-left: red
    EXPECT_EQ(png[3], 255);                                // stored opaque
    stbi_image_free(png);
    std::filesystem::remove(path);
}

// Asks to quit from inside the third Update(), which lets a test see how the loop treats the frame
// already under way.
struct QuitOnThirdFrame : Component {
    int frames = 0;
    void Update() override {
        if (++frames == 3) Engine::Current().settings.quitRequested = true;
    }
};

TEST_F(OffscreenPlatform, TheLoopEndsWhenTheGameQuits) {
    GameObject::Create("Quitter")->AddComponent<QuitOnThirdFrame>();
    // No frame limit is passed, so the quit request ends the loop. The frame that asked for it is
    // still finished and counted, hence 3.
    EXPECT_EQ(platform->RunLoop(world.engine(), {.fixedDeltaTime = 0.05f}), 3);
}

TEST_F(OffscreenPlatform, VibrationAndTheScreenSleepSetting) {
    LogCapture log;
    Handheld::Vibrate();
    EXPECT_EQ(world.engine().settings.vibrationCount, 1);
    EXPECT_TRUE(log.Contains("vibrate"));  // no rumble device on this machine
    world.engine().settings.sleepTimeout = SleepTimeout::NeverSleep;
    // The setting takes effect when events are pumped, not when it is assigned, so a pump follows
    // each change before SDL is asked.
    platform->PumpEvents(world.engine());
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    world.engine().settings.sleepTimeout = SleepTimeout::SystemSetting;
    platform->PumpEvents(world.engine());
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    // The callback outlives the platform safely.
    platform.reset();
    // The platform is gone by now, yet the call must still be counted and must not reach into the
    // destroyed object.
    Handheld::Vibrate();
    EXPECT_EQ(world.engine().settings.vibrationCount, 2);
}

}  // namespace
