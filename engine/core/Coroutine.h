#pragma once
// Wait-then-continue sequences written as C++20 coroutines:
//   Task Blink() { co_await WaitForSeconds(0.5f); ...; co_await NextFrame(); }
// A component starts one with StartCoroutine(Blink()); it runs at once up to its first wait, and then
// after each frame's Update until it finishes. It dies with its component (or its object's deactivation).

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace tl {

struct CoroutineState;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> condition;
};

// Shared by a top-level coroutine and every nested Task it awaits.
struct CoroutineState {
    std::coroutine_handle<> resume;  // the innermost frame to resume
    WaitRequest wait;
    double wakeTime = 0.0;           // in the clock of the wait kind
    bool finished = false;
    bool stopped = false;            // asked to stop; dropped at the scheduler's next pass
};

class Task {
public:
    struct promise_type {
        std::shared_ptr<CoroutineState> state;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a Task runs it as a nested step of the caller's sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle_.promise().state = caller.promise().state;
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() noexcept {}

    std::coroutine_handle<promise_type> handle() const { return handle_; }

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept {
        auto& state = h.promise().state;
        state->resume = h;
        state->wait = std::move(request);
        state->wakeTime = -1.0;  // the scheduler fills it in with its clock
    }
    void await_resume() noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {{WaitKind::GameSeconds, seconds, {}}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) { return {{WaitKind::RealSeconds, seconds, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0f, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{WaitKind::Until, 0.0f, std::move(condition)}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {{WaitKind::Until, 0.0f, [c = std::move(condition)] { return !c(); }}};
}

// A started coroutine: handle to stop it.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    std::weak_ptr<CoroutineState> state() const { return state_; }

private:
    std::weak_ptr<CoroutineState> state_;
};

}  // namespace tl
