/*
 * Implements the handles through which callers configure and control tweens and build sequences. A
 * handle holds just a slot and a serial, and each call looks the node up again in TweenSystem, so
 * a handle whose tween is gone does nothing. Sequence methods add a check that the timeline is not
 * being played, then hand children and callbacks to the system with a start time.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/tween/TweenSystem.h"

namespace hideout {

using detail::TweenNode;
using detail::TweenSystem;

// Serial 0 means a handle with no tween. Find may give null, in which case every handle is
// inactive.
TweenNode* Tween::Resolve() const {
    if (_serial == 0) return nullptr;
    TweenSystem* system = TweenSystem::Find();
    return system ? system->Resolve(_slot, _serial) : nullptr;
}

// Stricter than Resolve: the node must also pass IsLive. Kill alone settles for Resolve.
TweenNode* Tween::Live() const {
    if (_serial == 0) return nullptr;
    TweenSystem* system = TweenSystem::Find();
    TweenNode* n = system ? system->Resolve(_slot, _serial) : nullptr;
    return n && system->IsLive(*n) ? n : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenNode* n = Live()) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenNode* n = Live()) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenNode* n = Live()) {
        // Any negative count is stored as -1 and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        n->loops = count < 0 ? -1 : std::max(1, count);
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (TweenNode* n = Live()) n->id = std::move(id);
    return *this;
}

Tween& Tween::SetId(int id) {
    if (TweenNode* n = Live()) n->id = id;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (TweenNode* n = Live()) n->onComplete = std::move(action);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenNode* n = Live()) n->unscaled = unscaled;
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenNode* n = Resolve()) TweenSystem::Find()->Kill(*n, complete);
}

void Tween::Pause() const {
    TweenNode* n = Live();
    if (!n) return;
    if (n->parent) {
        Debug::LogWarning("a tween in a sequence follows its sequence; pause the sequence");
        return;
    }
    n->paused = true;
}

void Tween::Play() const {
    TweenNode* n = Live();
    if (!n) return;
    if (n->parent) {
        Debug::LogWarning("a tween in a sequence follows its sequence; play the sequence");
        return;
    }
    n->paused = false;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenNode* n = Live();
    // Pause and Play refuse a tween with a parent, so the flag that counts is the root's.
    return n && !n->Root().paused;
}

// ---------------------------------------------------------------------------------------
// Sequence

TweenNode* Sequence::Editable(const char* operation) const {
    // Gives the node only if neither it nor any enclosing sequence is playing. A callback in an
    // outer sequence therefore cannot append to a nested one either.
    TweenNode* n = Live();
    if (!n) return nullptr;
    for (const TweenNode* p = n; p; p = p->parent) {
        if (p->playing > 0) {
            Debug::LogError(std::string("a sequence cannot be changed from its own timeline (") +
                            operation + ")");
            return nullptr;
        }
    }
    return n;
}

Sequence& Sequence::Add(const Tween& tween, Place place, double time) {
    // Indexed by Place, so the order must match its enumerators.
    static const char* const kNames[] = {"Append", "Join", "Insert"};
    TweenNode* s = Editable(kNames[static_cast<int>(place)]);
    TweenNode* child = tween.Live();
    if (!s) return *this;
    if (!child) {
        Debug::LogError(std::string("a sequence was handed an inactive tween (") +
                        kNames[static_cast<int>(place)] + ")");
        return *this;
    }
    // With duration 2 and lastPlaced 1.5, Append starts at 2 and a Join at 1.5. After that Append,
    // a Join starts at 2 as well.
    const double start = place == Place::Append ? s->duration
                         : place == Place::Join ? s->lastPlaced
                                                : std::max(0.0, time);
    // Insert leaves lastPlaced alone, so a later Join still lines up with the last Append or Join.
    // A refused placement does not move it either.
    if (TweenSystem::Find()->Place(*s, *child, start) && place != Place::Insert) {
        s->lastPlaced = start;
    }
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Add(tween, Place::Append, 0.0);
}

Sequence& Sequence::Join(const Tween& tween) {
    return Add(tween, Place::Join, 0.0);
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    return Add(tween, Place::Insert, time);
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves: a Join after an interval still starts with the previous tween, not after
    // the gap.
    if (TweenNode* s = Editable("AppendInterval")) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    if (TweenNode* s = Editable("AppendCallback"); s && action) {
        // The time is fixed now, at the current end; tweens appended later do not push the
        // callback back.
        TweenSystem::Find()->AddCall(*s, s->duration, std::move(action));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> action) {
    if (TweenNode* s = Editable("InsertCallback"); s && action) {
        TweenSystem::Find()->AddCall(*s, std::max(0.0f, time), std::move(action));
    }
    return *this;
}

float Sequence::Duration() const {
    const TweenNode* s = Live();
    return s ? static_cast<float>(s->duration) : 0.0f;
}

}  // namespace hideout
