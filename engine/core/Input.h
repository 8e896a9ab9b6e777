#pragma once
// Pointer, touch and keyboard state of the current frame. Positions are in screen pixels with the
// origin at the bottom-left. The platform layer (or a test script) feeds InputState between frames.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tl {

enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    PageUp, PageDown, Home, End, Plus, Minus, Equals, Comma, Period,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // ---- queries ----
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const;
    bool GetMouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
    bool GetMouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchSupported = false;
    // "Horizontal" and "Vertical" from the arrow keys and WASD, eased like the familiar engine's axes.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;

    // ---- feeding ----
    void EndFrame();  // forget this frame's edges; the engine calls it as a frame ends
    void SetKey(KeyCode k, bool pressed);
    void SetMouseButton(int button, bool pressed);
    void SetMousePosition(Vec2 p) { mouse_ = p; }
    void AddScroll(Vec2 delta) { scroll_ += delta; }
    void SetTouch(int fingerId, Vec2 position, TouchPhase phase);
    void UpdateAxes(float dt);  // called by the engine once per frame
    void Reset();

private:
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static int Index(KeyCode k) { return static_cast<int>(k); }
    static bool ValidButton(int b) { return b >= 0 && b < 3; }
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mouse_{};
    Vec2 scroll_{};
    std::vector<Touch> touches_;
    float horizontal_ = 0, vertical_ = 0;
};

// Static facade over the current engine's input.
struct Input {
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vec3 mousePosition();
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int i);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};

}  // namespace tl
