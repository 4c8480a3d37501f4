#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

// ---------------------------------------------------------------------------------------
// Routines

Coroutine Scheduler::Start(Component& owner, Routine routine) {
    if (!routine._handle) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::LogWarning("a routine could not be started: '" + owner.gameObject().name() +
                          "' is not active");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    _routines.push_back(state);
    owner._routines.push_back(state.get());
    Resume(*state);
    return Coroutine(state);
}

void Scheduler::Resume(RoutineState& state) {
    if (state.wait == WaitKind::FixedStep) --_fixedWaiters;
    state.wait = WaitKind::None;
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.Done()) _routinesDirty = true;
}

void Scheduler::Stop(RoutineState& state) {
    if (state.Done()) return;
    // A routine that stops itself runs on to its next wait; its frame is freed later, never
    // while it is on the stack.
    state.stopped = true;
    if (state.wait == WaitKind::FixedStep) --_fixedWaiters;
    state.wait = WaitKind::None;
    _routinesDirty = true;
}

void Scheduler::StopAllOf(Component& owner) {
    for (RoutineState* state : owner._routines) Stop(*state);
}

void Scheduler::BeginWait(RoutineState& state, std::coroutine_handle<> self, WaitKind kind,
                          double seconds, std::weak_ptr<RoutineState> awaited) {
    state.leaf = self;
    state.wait = kind;
    state.awaited = std::move(awaited);
    // The frame (or fixed step) the wait began in: every wait lasts into a later one.
    state.waitFrame = kind == WaitKind::FixedStep ? _engine._fixedStepCount : _engine._frameCount;
    if (kind == WaitKind::FixedStep) ++_fixedWaiters;
    const double now = kind == WaitKind::RealTime ? _engine.unscaledTime() : _engine.time();
    state.resumeAt = now + seconds;
}

void Scheduler::RunDueRoutines(bool fixedPass) {
    if (fixedPass && _fixedWaiters == 0) return;
    // The clocks are read once, so routines due together resume together. Only routines
    // that exist when the pass begins are looked at: one started during the pass has run
    // its first step already, and one that waits again waits for a later pass.
    const double now = _engine._time;
    const double realNow = _engine._unscaledTime;
    const int64_t frame = _engine._frameCount;
    const double epsilon = Engine::kTimeEpsilon;
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = _routines[i].get();
        if (s->Done() || s->running) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::FixedStep:
                due = fixedPass && _engine._fixedStepCount > s->waitFrame;
                break;
            case WaitKind::GameTime:
                due = !fixedPass && frame > s->waitFrame && now + epsilon >= s->resumeAt;
                break;
            case WaitKind::RealTime:
                due = !fixedPass && frame > s->waitFrame && realNow + epsilon >= s->resumeAt;
                break;
            case WaitKind::NextFrame:
                due = !fixedPass && frame > s->waitFrame;
                break;
            case WaitKind::OtherRoutine: {
                auto target = s->awaited.lock();
                due = !fixedPass && (!target || target->Done());
                break;
            }
            case WaitKind::None:
                break;
        }
        if (due && !s->owner->IsDestroyPending()) Resume(*s);
    }
    if (_routinesDirty && !fixedPass) Reap();
}

void Scheduler::Reap() {
    if (!_routinesDirty) return;
    _routinesDirty = false;
    // Move the finished ones out before freeing them: a frame's locals may start routines
    // as they are destroyed.
    std::vector<std::shared_ptr<RoutineState>> done;
    auto keep = std::stable_partition(_routines.begin(), _routines.end(),
                                      [](const auto& s) { return !(s->Done() && !s->running); });
    std::vector<Component*> owners;
    for (auto it = keep; it != _routines.end(); ++it) {
        Component* owner = (*it)->owner;
        if (owners.empty() || owners.back() != owner) owners.push_back(owner);
        done.push_back(std::move(*it));
    }
    _routines.erase(keep, _routines.end());
    // One sweep per owner, while the states can still be asked whether they are done.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (Component* owner : owners) {
        std::erase_if(owner->_routines,
                      [](const RoutineState* s) { return s->Done() && !s->running; });
    }
    done.clear();
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void Scheduler::AddInvoke(Component& owner, const std::string& name, double delay, double rate,
                          std::function<void()> action) {
    // Frame time even inside a fixed step: a call's delay counts from the frame it was made in.
    _invokes.push_back(
        {&owner, name, _engine._time + std::max(0.0, delay), rate, std::move(action)});
    ++owner._invokeCount;
}

void Scheduler::CancelInvokes(Component& owner, const std::string* name) {
    for (InvokeEntry& e : _invokes) {
        if (e.cancelled || e.owner != &owner || (name && e.name != *name)) continue;
        e.cancelled = true;
        --owner._invokeCount;
        _invokesDirty = true;
    }
}

bool Scheduler::HasInvoke(const Component& owner, const std::string* name) const {
    if (owner._invokeCount == 0) return false;
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == &owner && (!name || e.name == *name);
    });
}

void Scheduler::RunDueInvokes() {
    // Calls added while this pass runs are looked at from the next frame on. The entry is
    // settled before its action runs, because the action may add calls and move the list.
    const double now = _engine._time;
    const size_t count = _invokes.size();
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled || e.owner->IsDestroyPending() || now + Engine::kTimeEpsilon < e.due) {
            continue;
        }
        std::function<void()> action;
        if (e.repeatRate > 0.0) {
            action = e.action;
            e.due += e.repeatRate;
        } else {
            action = std::move(e.action);
            e.cancelled = true;
            --e.owner->_invokeCount;
            _invokesDirty = true;
        }
        if (action) action();
    }
}

// ---------------------------------------------------------------------------------------
// Clean-up

void Scheduler::Compact() {
    if (_invokesDirty) {
        std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
        _invokesDirty = false;
    }
    Reap();
}

void Scheduler::Clear() {
    _routines.clear();
    _invokes.clear();
}

}  // namespace hideout
