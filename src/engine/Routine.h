// Routines: C++20 coroutines that a component starts and the engine resumes between frames.
//
//   Routine Slide() { while (...) { step(); co_await WaitSeconds{1.f / 144.f}; } }
//   StartRoutine(Slide());
//
// The body runs at once up to its first co_await. WaitSeconds resumes it on the first frame whose game time
// has reached the wake-up time; NextFrame on the next frame. Routines end with their component, when its
// object is deactivated, or through StopAllRoutines().
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace quorvel::engine {

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds };
        Wait wait = Wait::None;
        double wakeTime = 0;
        long long frame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Get() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace quorvel::engine
