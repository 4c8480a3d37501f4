#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tween/Ease.h"

namespace hideout {

namespace detail {
struct TweenNode;
}

/// How a looping tween starts its next round: from the beginning again, or back the way it
/// came.
enum class LoopType { Restart, Yoyo };

/// Handle to a running tween or sequence. Cheap to copy and weak: once the tween has ended
/// or been killed the handle reads as inactive and every call on it does nothing.
///
/// The builder calls (SetEase, SetDelay, SetLoops, SetId, OnComplete, SetUnscaled) are
/// meant for right after the tween is made, in the same frame.
/// @warning A tween placed in a sequence is driven by the sequence: Pause and Play on it are
/// refused, and its builder calls must come before it is placed.
class Tween {
public:
    /// An empty handle: inactive.
    Tween() = default;

    /// The curve of the progress; OutQuad unless set (Linear for sequences and shakes).
    Tween& SetEase(Ease ease);
    /// Seconds on the tween's own clock before it starts; the start value is read then.
    Tween& SetDelay(float seconds);
    /// Plays `count` rounds in all (-1: forever; 0 counts as 1). The delay comes once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Tag for Tweens::Kill and Tweens::IsTweening; string and int ids never match each other.
    Tween& SetId(std::string id);
    Tween& SetId(int id);
    /// Called once when the last round ends, or by Complete(). Never for a kill without
    /// completion, nor when the target is destroyed.
    Tween& OnComplete(std::function<void()> action);
    /// Runs on real time, so it keeps going at time scale 0. Ignored inside a sequence.
    Tween& SetUnscaled(bool unscaled = true);

    /// Stops the tween where it is; with `complete`, first jumps to the end and calls the
    /// completion.
    void Kill(bool complete = false) const;
    /// Jumps to the end and calls the completion; the tween is over then. A tween that loops
    /// forever finishes its current round.
    void Complete() const { Kill(true); }
    /// Holds the tween (delay included) until Play.
    void Pause() const;
    void Play() const;

    /// Neither ended nor killed.
    bool IsActive() const;
    /// Active and not paused (a tween in a sequence follows its sequence).
    bool IsPlaying() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._slot == b._slot && a._serial == b._serial;
    }

protected:
    friend class Tweens;
    friend class Sequence;

    Tween(uint32_t slot, uint64_t serial) : _slot(slot), _serial(serial) {}
    /// The node this handle names, or nullptr once it is gone (dead nodes included).
    detail::TweenNode* Resolve() const;
    /// As Resolve, but nullptr for killed or ended ones too.
    detail::TweenNode* Live() const;

    uint32_t _slot = 0;
    uint64_t _serial = 0;  // unique across engines; 0 for an empty handle
};

/// A timeline of tweens, pauses and calls, played as one tween. Tweens placed in it are
/// driven by it from the moment they are placed: each starts (and reads its start value)
/// when the playhead reaches it. A sequence with loops replays its timeline; on a Restart
/// round every tween goes back to the start value it read the first time.
/// @warning Only a tween that loops a known number of times can be placed (one that loops
/// forever plays once), and a sequence cannot be changed from its own callbacks.
class Sequence : public Tween {
public:
    /// An empty handle: inactive.
    Sequence() = default;

    /// Places `tween` at the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Places `tween` to start together with the last appended (or joined) one.
    Sequence& Join(const Tween& tween);
    /// Places `tween` to start `time` seconds into the timeline; the rest does not move.
    Sequence& Insert(float time, const Tween& tween);
    /// Adds a pause of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a call at the end; it runs each time the playhead reaches it.
    Sequence& AppendCallback(std::function<void()> action);
    /// Adds a call `time` seconds into the timeline.
    Sequence& InsertCallback(float time, std::function<void()> action);

    /// Length of one round of the timeline, without the delay; 0 for an inactive handle.
    float Duration() const;

    // The builder calls, returning the sequence so that chains keep going.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(count, type));
    }
    Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    Sequence& SetId(int id) { return Chain(Tween::SetId(id)); }
    Sequence& OnComplete(std::function<void()> action) {
        return Chain(Tween::OnComplete(std::move(action)));
    }
    Sequence& SetUnscaled(bool unscaled = true) { return Chain(Tween::SetUnscaled(unscaled)); }

private:
    friend class Tweens;

    Sequence(uint32_t slot, uint64_t serial) : Tween(slot, serial) {}
    Sequence& Chain(Tween&) { return *this; }
    enum class Place { Append, Join, Insert };
    Sequence& Add(const Tween& tween, Place place, double time);
    detail::TweenNode* Editable(const char* operation) const;
};

}  // namespace hideout
