#pragma once
// How long a frame should last, and the real time a frame took, for the frame loop.

#include <chrono>

namespace tl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds per frame for a target rate (<= 0: unpaced, 0 returned).
    static double TargetFrameSeconds(int targetFrameRate);
    // Time step the engine gets for a measured real frame: never negative, at most a quarter second,
    // so a stall (debugger, dragging the window) does not become one huge step.
    static float ClampFrameSeconds(double measured);

    void Start() { frameStart_ = Clock::now(); }
    // Seconds since the previous BeginFrame (or Start), and marks the new frame's start.
    double BeginFrame();
    // Sleeps what is left of the frame's budget for the given rate.
    void SleepRemainder(int targetFrameRate) const;

private:
    Clock::time_point frameStart_ = Clock::now();
};

}  // namespace tl
