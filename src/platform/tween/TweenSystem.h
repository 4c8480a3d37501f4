#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace hideout::detail {

/// What a tween drives: told when the tween starts, then handed the eased progress.
class TweenBody {
public:
    virtual ~TweenBody() = default;
    /// Reads the start value.
    virtual void Begin() = 0;
    /// Sets the value at eased progress `k` (0: start, 1: end; Back and Elastic go past).
    virtual void Apply(float k) = 0;
};

/// No id, an int id or a string id.
using TweenId = std::variant<std::monostate, int, std::string>;

/// A tween or a sequence, as the system keeps it. Times are doubles on the node's own clock,
/// delay included, so that long or many-looped tweens do not drift.
struct TweenNode {
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    struct Item {
        double start = 0.0;
        TweenNode* child = nullptr;    // a placed tween, or
        std::function<void()> action;  // a call
    };

    uint64_t serial = 0;
    uint32_t slot = 0;
    bool isSequence = false;

    // Set up by the builder.
    double delay = 0.0;
    double duration = 0.0;  // one round, without the delay
    int loops = 1;          // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    TweenId id;
    std::function<void()> onComplete;
    Ref<Object> target;
    bool hasTarget = false;

    // State.
    double position = 0.0;
    bool started = false;
    bool completed = false;
    bool dead = false;
    bool paused = false;
    int playing = 0;  // sequences: nonzero while their timeline is being played
    TweenNode* parent = nullptr;

    std::unique_ptr<TweenBody> body;  // tweens

    std::vector<Item> items;  // sequences: by start time, placing order among equals
    double lastPlaced = 0.0;  // start of the last appended or joined tween

    bool Forever() const { return loops < 0; }
    /// Delay plus every round.
    double Total() const { return Forever() ? kForever : delay + duration * loops; }
    const TweenNode& Root() const {
        const TweenNode* n = this;
        while (n->parent) n = n->parent;
        return *n;
    }
};

/// The engine's tweens: every node, and the pass that drives the free-standing ones each
/// frame. An engine subsystem; Tweens, Tween and Sequence are its faces.
class TweenSystem {
public:
    /// Hooks the pass into the engine's tween stage.
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The current engine's system, made on first use.
    static TweenSystem& Get();
    /// The current engine's system, or nullptr when there is no engine or no tween was made.
    static TweenSystem* Find();

    /// A new free-standing node, running from this frame (or the next, if made in the pass).
    TweenNode& Create(bool isSequence);
    /// The node in `slot` if it still is the one with `serial` (it may be dead).
    TweenNode* Resolve(uint32_t slot, uint64_t serial) const {
        if (slot >= _slots.size()) return nullptr;
        TweenNode* n = _slots[slot].get();
        return n && n->serial == serial ? n : nullptr;
    }

    /// One frame of the free-standing tweens.
    void Update();

    /// Kills `node` and what is placed in it; with `complete`, first jumps to its end.
    void Kill(TweenNode& node, bool complete);
    /// Places `child` in `sequence` at `start`; false (with a log line) if it cannot be.
    bool Place(TweenNode& sequence, TweenNode& child, double start);
    /// Adds a call to `sequence` at `time`.
    void AddCall(TweenNode& sequence, double time, std::function<void()> action);
    /// Neither ended, killed, nor left without its target.
    bool IsLive(const TweenNode& node) const;

    /// Kills every live node that `match` accepts, in the order they were made.
    int KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete);
    bool AnyLive(const std::function<bool(const TweenNode&)>& match) const;
    int liveCount() const { return _live; }

private:
    // Moves `node`'s clock to `to` and brings its value (or timeline) there.
    void Goto(TweenNode& node, double to);
    void ApplyTween(TweenNode& node, double local);
    // Plays a sequence's timeline from `from` to `to`, both after its delay, round by round.
    void Traverse(TweenNode& sequence, double from, double to, bool fresh);
    // Moves the playhead within one round, firing the calls it passes when `fire` is set.
    void PlayRound(TweenNode& sequence, double from, double to, bool fire, bool fresh);
    double EasedRound(const TweenNode& sequence, double local) const;
    // Marks `node` complete and runs its completion (not while rewinding).
    void Completed(TweenNode& node);
    void Finish(TweenNode& node);
    void Die(TweenNode& node);
    void Sweep();
    void Free(uint32_t slot);

    std::vector<std::unique_ptr<TweenNode>> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<TweenNode*> _running;  // free-standing nodes in the order they were made
    struct Corpse {
        uint32_t slot;
        uint64_t serial;
    };
    std::vector<Corpse> _dead;  // freed by the sweep after the pass
    int _live = 0;
    int _silent = 0;  // nonzero while a sequence rewinds: no calls, no completions
    bool _placedSinceSweep = false;
};

}  // namespace hideout::detail
