#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace tl {

double FramePacer::TargetFrameSeconds(int targetFrameRate) {
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
}

float FramePacer::ClampFrameSeconds(double measured) {
    return static_cast<float>(std::clamp(measured, 0.0, 0.25));
}

double FramePacer::BeginFrame() {
    auto now = Clock::now();
    double seconds = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    return seconds;
}

void FramePacer::SleepRemainder(int targetFrameRate) const {
    double budget = TargetFrameSeconds(targetFrameRate);
    if (budget <= 0) return;
    auto due = frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
    // Sleep most of the way, then yield: sleeps overshoot by up to a millisecond on a busy desktop.
    auto coarse = due - std::chrono::milliseconds(1);
    if (Clock::now() < coarse) std::this_thread::sleep_until(coarse);
    while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace tl
