/*
 * Passes control between the frames of nested routines and hands their waits to the scheduler.
 * Awaiting a routine makes it the leaf of the shared state and runs it at once; when it ends, the
 * awaiting frame becomes the leaf again and goes on. Waits on time, frames or started coroutines
 * go through BeginWait instead, which leaves the chain suspended until a later pass.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    RoutineState* state = p.state;
    if (p.failed) {
        // A routine that threw ends the whole chain; its callers never resume.
        if (state) state->stopped = true;
        return std::noop_coroutine();
    }
    if (p.continuation) {
        if (state) state->leaf = p.continuation;
        return p.continuation;
    }
    if (state) state->finished = true;
    // With no frame to continue, control falls back to Scheduler::Resume, which sees Done() and
    // marks the list for reaping.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        // Rethrowing the exception in flight recovers its type, so its text can be logged.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("a routine stopped on an exception");
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::Enter(RoutineState* state,
                                                      std::coroutine_handle<> parent) noexcept {
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state) state->leaf = child;
    return child;
}

bool Coroutine::IsRunning() const {
    auto state = _state.lock();
    return state && !state->Done();
}

bool Coroutine::Awaiter::await_ready() const noexcept {
    auto state = target.lock();
    // An expired target counts as ended, so awaiting an empty Coroutine goes on without
    // suspending.
    return !state || state->Done();
}

void Coroutine::Awaiter::Suspend(RoutineState* state, std::coroutine_handle<> self) noexcept {
    Engine::Current().scheduler().BeginWait(*state, self, WaitKind::OtherRoutine, 0.0, target);
}

namespace detail {
void WaitAwaiter::Suspend(RoutineState* state, std::coroutine_handle<> self) const noexcept {
    Engine::Current().scheduler().BeginWait(*state, self, kind, seconds);
}
}  // namespace detail

}  // namespace hideout
