/*
 * Drives an engine in fixed frames for tests. Time advances through Step, which the other stepping
 * helpers and the click and key taps build on. Pointer and key methods just write the input state,
 * and a later Step lets the engine act on it.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

namespace tl::testing {

TestWorld::TestWorld(uint32_t seed, float frameSeconds)
    : engine_(std::make_unique<Engine>(seed)), frameSeconds_(frameSeconds) {
    engine_->settings.dataFilesPath = std::string(TL_SOURCE_DIR) + "/data";
    engine_->settings.assetsPath = std::string(TL_SOURCE_DIR) + "/assets";
    // The clock returns the same instant however many frames run; elapsed time in a test comes
    // from the steps instead.
    engine_->time.clock = [] {
        // 2026-06-01 12:00:00 UTC: tests never read the real clock.
        return std::chrono::system_clock::time_point(std::chrono::seconds(1780315200));
    };
}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(frameSeconds_);
}

void TestWorld::StepSeconds(float realSeconds) {
    // Rounds up to whole frames: at 1/30 s, 0.61 s is 18.3 frames and becomes 19. The small
    // subtraction keeps float error from turning an exact 18 into 19.
    Step(static_cast<int>(std::ceil(realSeconds / frameSeconds_ - 1e-4f)));
}

// The condition is tested before each step, so one that already holds costs no frame. The check
// after the loop covers the last step, and also a limit of zero.
bool TestWorld::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

void TestWorld::PointerMove(Vec2 p) { engine_->input.SetMousePosition(p); }

void TestWorld::PointerDown(Vec2 p, int button) {
    engine_->input.SetMousePosition(p);
    engine_->input.SetMouseButton(button, true);
}

void TestWorld::PointerUp(Vec2 p, int button) {
    engine_->input.SetMousePosition(p);
    engine_->input.SetMouseButton(button, false);
}

void TestWorld::Click(Vec2 p) {
    // The step between press and release puts them in different frames; without it the release
    // would overwrite the press before the engine saw it.
    PointerDown(p);
    Step();
    PointerUp(p);
    Step();
}

void TestWorld::KeyDown(KeyCode k) { engine_->input.SetKey(k, true); }
void TestWorld::KeyUp(KeyCode k) { engine_->input.SetKey(k, false); }

void TestWorld::TapKey(KeyCode k) {
    KeyDown(k);
    Step();
    KeyUp(k);
    Step();
}

void TestWorld::LoadScene(const std::string& name) { engine_->LoadSceneNow(name, -1); }

}  // namespace tl::testing
