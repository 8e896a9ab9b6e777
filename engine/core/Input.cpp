/*
 * Turns raw key, mouse and touch events into per-frame input state. The Set methods compare each
 * event with the held state and record an edge when it changes; queries read those edges until
 * EndFrame clears them, while held state carries over. UpdateAxes eases the two keyboard axes
 * towards GetAxisRaw, and GetAxis returns the eased values.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace tl {

bool InputState::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

void InputState::EndFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    scroll_ = {};
    // Finished touches must go before the loop below, which marks the rest Stationary and would
    // otherwise keep them alive.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void InputState::SetKey(KeyCode k, bool pressed) {
    int i = Index(k);
    // Rejects KeyCode::None (0) and values past the table.
    if (i <= 0 || i >= kKeys) return;
    // Only a change of held_ makes an edge, so repeated press events do not fire again. A press
    // and release within one frame leave both down_ and up_ set.
    if (pressed && !held_[i]) down_[i] = true;
    if (!pressed && held_[i]) up_[i] = true;
    held_[i] = pressed;
}

void InputState::SetMouseButton(int b, bool pressed) {
    if (!ValidButton(b)) return;
    if (pressed && !mouseHeld_[b]) mouseDown_[b] = true;
    if (!pressed && mouseHeld_[b]) mouseUp_[b] = true;
    mouseHeld_[b] = pressed;
}

void InputState::SetTouch(int fingerId, Vec2 position, TouchPhase phase) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) {
            // Deltas add up over several events in a frame: moves from x = 10 to 12 and then to 15
            // report 5.
            t.deltaPosition += position - t.position;
            t.position = position;
            // A touch that began this frame keeps reporting Began until the frame is over.
            if (!(t.phase == TouchPhase::Began && phase == TouchPhase::Moved)) t.phase = phase;
            return;
        }
    touches_.push_back({fingerId, position, {}, phase});
}

// Also puts touchSupported back to false.
void InputState::Reset() { *this = InputState{}; }

// Opposite keys cancel to 0, and two keys for the same direction still give 1. Unknown names give
// 0.
float InputState::GetAxisRaw(std::string_view name) const {
    if (name == "Horizontal") {
        float v = 0;
        if (held_[Index(KeyCode::RightArrow)] || held_[Index(KeyCode::D)]) v += 1;
        if (held_[Index(KeyCode::LeftArrow)] || held_[Index(KeyCode::A)]) v -= 1;
        return v;
    }
    if (name == "Vertical") {
        float v = 0;
        if (held_[Index(KeyCode::UpArrow)] || held_[Index(KeyCode::W)]) v += 1;
        if (held_[Index(KeyCode::DownArrow)] || held_[Index(KeyCode::S)]) v -= 1;
        return v;
    }
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    return 0;
}

float InputState::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return GetAxisRaw(name);
}

void InputState::UpdateAxes(float dt) {
    // Keyboard axes move towards their target at 3 units per second and snap to zero on reversal.
    auto step = [dt](float cur, float target) {
        // With cur = -0.5, target = 1 and dt = 0.1, cur first drops to 0 and then rises to 0.3.
        if (target != 0 && cur != 0 && (target > 0) != (cur > 0)) cur = 0;
        const float speed = 3.0f;
        if (cur < target) return std::min(target, cur + speed * dt);
        if (cur > target) return std::max(target, cur - speed * dt);
        return cur;
    };
    horizontal_ = step(horizontal_, GetAxisRaw("Horizontal"));
    vertical_ = step(vertical_, GetAxisRaw("Vertical"));
}

}  // namespace tl
