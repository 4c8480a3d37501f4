#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace hideout {

class Component;
class Engine;

/// The engine's timed routines and delayed calls: what each one waits for, and when it is
/// due. The engine owns one, reads nothing else of it and calls it at its points of the frame:
/// the routine pass after Update, the delayed calls after that, the fixed-step routine pass,
/// and the clean-up at the end of the frame. Components reach it through StartCoroutine and
/// Invoke; the awaitables of Routine.h through BeginWait.
///
/// Rules: a routine runs at once up to its first wait; it belongs to its component, so it
/// stops when the component is taken down or destroyed, never when only disabled; a routine
/// stopped while it runs goes on to its next wait, and its frame is freed at a later reap,
/// never while it is on the stack. A delayed call belongs to its component too, outlives
/// deactivation and dies with the component.
class Scheduler {
public:
    /// `engine` supplies the clocks; it outlives the scheduler.
    explicit Scheduler(const Engine& engine) : _engine(engine) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Routines.

    /// Starts `routine` for `owner`: refused with a log line (and an empty handle) when the
    /// owner's object is not active in the hierarchy.
    Coroutine Start(Component& owner, Routine routine);
    /// Stops one routine; a finished or stopped one stays as it is.
    void Stop(RoutineState& state);
    /// Stops every routine of `owner`.
    void StopAllOf(Component& owner);
    /// Records the wait the routine of `state` suspends on in frame `self`: `seconds` on the
    /// clock of `kind`, or until `awaited` ends.
    void BeginWait(RoutineState& state, std::coroutine_handle<> self, WaitKind kind, double seconds,
                   std::weak_ptr<RoutineState> awaited = {});
    /// Resumes the routines whose wait is over: in the fixed-step pass only those waiting for
    /// the step, otherwise every other kind.
    void RunDueRoutines(bool fixedPass);
    /// Frees the frames of finished and stopped routines.
    void Reap();

    // Delayed calls.

    /// Calls `action` for `owner` after `delay` seconds of game time, then every `rate`
    /// seconds (0: once).
    void AddInvoke(Component& owner, const std::string& name, double delay, double rate,
                   std::function<void()> action);
    /// Cancels the pending calls of `owner` named `*name`, or all of them (nullptr).
    void CancelInvokes(Component& owner, const std::string* name);
    /// Whether `owner` has a pending call named `*name`, or any (nullptr).
    bool HasInvoke(const Component& owner, const std::string* name) const;
    /// Runs the delayed calls that are due.
    void RunDueInvokes();

    /// End of frame: drops cancelled calls and reaps routines.
    void Compact();
    /// Drops every routine and call, for the engine's teardown.
    void Clear();

private:
    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        double repeatRate;  // 0: once
        std::function<void()> action;
        bool cancelled = false;
    };

    void Resume(RoutineState& state);

    const Engine& _engine;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    bool _routinesDirty = false;
    int _fixedWaiters = 0;  // routines waiting for a fixed step; the fixed pass skips when 0
    std::vector<InvokeEntry> _invokes;
    bool _invokesDirty = false;
};

}  // namespace hideout
