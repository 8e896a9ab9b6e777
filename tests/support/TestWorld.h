#pragma once
// A fresh engine per test that owns time: frames advance by a fixed step, the generator is seeded,
// and pointer and keys are scripted.

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace tl::testing {

class TestWorld {
public:
    explicit TestWorld(uint32_t seed = 12345u, float frameSeconds = 1.0f / 30.0f);
    ~TestWorld();

    Engine& engine() { return *engine_; }
    float frameSeconds() const { return frameSeconds_; }

    void Step(int frames = 1);               // each frame of frameSeconds of real time
    void StepSeconds(float realSeconds);     // whole frames covering the time
    // Steps until pred() or maxFrames; returns whether it became true.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000);

    // Scripted pointer (screen pixels, bottom-left origin) and keys; they take effect at the next Step.
    void PointerMove(Vec2 p);
    void PointerDown(Vec2 p, int button = 0);
    void PointerUp(Vec2 p, int button = 0);
    void Click(Vec2 p);  // down one frame, up the next
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void TapKey(KeyCode k);

    void LoadScene(const std::string& name);  // immediate, as the runner does for its first scene

private:
    std::unique_ptr<Engine> engine_;
    float frameSeconds_;
};

}  // namespace tl::testing
