#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace hideout {

class Component;
struct RoutineState;

/// A timed routine: a C++20 coroutine that waits with `co_await` on the awaitables below.
/// Write one as a member function returning Routine and start it with
/// Component::StartCoroutine. Awaiting another Routine runs it to its end as a nested step.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        bool failed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            return Enter(parent.promise().state, parent);
        }
        void await_resume() const noexcept {}
        std::coroutine_handle<> Enter(RoutineState* state, std::coroutine_handle<> parent) noexcept;
    };
    /// Runs the awaited routine at once, inside the current one, and continues when it ends.
    NestedAwaiter operator co_await() && noexcept { return {_handle}; }

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Handle to a started routine; empty when the start was refused. Copies share the routine.
class Coroutine {
public:
    Coroutine() = default;
    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const;

    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        template <class P>
        void await_suspend(std::coroutine_handle<P> self) noexcept {
            Suspend(self.promise().state, self);
        }
        void await_resume() const noexcept {}
        void Suspend(RoutineState* state, std::coroutine_handle<> self) noexcept;
    };
    /// Waits (from inside another routine) until this routine ends or is stopped.
    Awaiter operator co_await() const noexcept { return {_state}; }

private:
    friend class Scheduler;
    friend class Component;
    explicit Coroutine(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    std::weak_ptr<RoutineState> _state;
};

/// What a suspended routine waits for, and on which clock.
enum class WaitKind : uint8_t {
    None,
    GameTime,      // scaled time, halts while the time scale is 0
    RealTime,      // unscaled time
    NextFrame,     // the routine pass of the next frame
    FixedStep,     // after the next fixed step
    OtherRoutine,  // until another routine ends
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> self) noexcept {
        Suspend(self.promise().state, self);
    }
    void await_resume() const noexcept {}
    void Suspend(RoutineState* state, std::coroutine_handle<> self) const noexcept;
};
}  // namespace detail

/// Waits `seconds` of game time (scaled; frozen while the time scale is 0), at least a frame.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::GameTime, static_cast<double>(seconds)};
}
/// Waits `seconds` of real time, whatever the time scale; at least a frame.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::RealTime, static_cast<double>(seconds)};
}
/// Waits until the routine pass of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
/// Waits until just after the next fixed step (none happen while the time scale is 0).
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedStep, 0.0};
}

/// The scheduler's record of one started routine.
struct RoutineState {
    Component* owner = nullptr;
    Routine::Handle root;          // owned; destroyed with the state
    std::coroutine_handle<> leaf;  // innermost suspended frame, the one to resume
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int64_t waitFrame = 0;  // frame (or fixed step) in which the wait began
    std::weak_ptr<RoutineState> awaited;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() {
        if (root) root.destroy();
    }
    bool Done() const { return finished || stopped; }
};

}  // namespace hideout
