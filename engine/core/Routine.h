#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace gb {

/// What a suspended routine waits for.
enum class RoutineWait { None, Seconds, NextFrame, NextFixedStep };

/// A timed routine: a coroutine that a component starts and the scene's scheduler resumes.
/// Inside it, `co_await WaitForSeconds{s}` waits scaled game time, `co_await NextFrame{}` one frame and
/// `co_await NextFixedStep{}` one physics step. It stops with its component, its object's deactivation or its
/// scene.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0;  // for Seconds: the delay asked for, turned into a due time by the scheduler
        double due = 0;
        bool dueSet = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_{};
};

/// Waits `seconds` of scaled game time (a slowed game stretches it).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().seconds = seconds;
        h.promise().dueSet = false;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
    void await_resume() const noexcept {}
};

/// Waits until after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFixedStep; }
    void await_resume() const noexcept {}
};

}  // namespace gb
