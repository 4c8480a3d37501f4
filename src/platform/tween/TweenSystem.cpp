#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout::detail {

namespace {

// Clocks are sums of frame deltas; a tween due to end "exactly now" must not run a frame
// over because of the last bit. The engine's own waits use the same margin.
constexpr double kEpsilon = 1e-7;

// Serials are unique across engines, so a handle kept from an earlier engine (tests make one
// per case) can never name a tween of the current one.
uint64_t s_nextSerial = 0;

bool TargetGone(const TweenNode& n) {
    return n.hasTarget && (!n.target || n.target->IsDestroyPending());
}

// Rounds are whole numbers kept in doubles; a forever tween's count stays far below 2^63.
bool Odd(double round) {
    return (static_cast<int64_t>(round) & 1) != 0;
}

}  // namespace

TweenSystem::TweenSystem() {
    // The system lives until every frame is over, so the hook may hold on to it.
    Engine::Current().AddStageHook(FrameStage::Tweens, [this] { Update(); });
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Get() {
    return Engine::Current().Subsystem<TweenSystem>();
}

TweenSystem* TweenSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<TweenSystem>() : nullptr;
}

TweenNode& TweenSystem::Create(bool isSequence) {
    auto node = std::make_unique<TweenNode>();
    node->serial = ++s_nextSerial;
    node->isSequence = isSequence;
    // A timeline paced by an ease would bunch its calls up; sequences run evenly by default.
    if (isSequence) node->ease = Ease::Linear;
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    node->slot = slot;
    TweenNode& made = *node;
    _slots[slot] = std::move(node);
    _running.push_back(&made);
    ++_live;
    return made;
}

void TweenSystem::Update() {
    Engine& engine = Engine::Current();
    const double scaled = engine.deltaTime();
    const double real = engine.unscaledDeltaTime();
    // By index and only those there when the pass began: completions may make tweens (they
    // run from the next frame) and the list may move under us.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = *_running[i];
        if (n.dead || n.parent) continue;
        if (n.paused) {
            if (TargetGone(n)) Die(n);
            continue;
        }
        Goto(n, n.position + (n.unscaled ? real : scaled));
    }
    Sweep();
}

void TweenSystem::Goto(TweenNode& n, double to) {
    if (n.dead) return;
    if (TargetGone(n)) {
        Die(n);
        return;
    }
    const double total = n.Total();
    if (to + kEpsilon >= total) to = total;
    if (to < 0.0) to = 0.0;
    const double from = n.position;
    if (n.started && to == from) return;
    n.position = to;

    if (!n.started) {
        if (to + kEpsilon < n.delay) return;
        n.started = true;
        if (n.isSequence) {
            Traverse(n, 0.0, std::max(0.0, to - n.delay), true);
        } else {
            n.body->Begin();
            if (n.dead || TargetGone(n)) {
                Die(n);
                return;
            }
            ApplyTween(n, std::max(0.0, to - n.delay));
        }
    } else if (n.isSequence) {
        Traverse(n, std::max(0.0, from - n.delay), std::max(0.0, to - n.delay), false);
        // Rewound for a Restart round: the calls at its very start are due again.
        if (_silent > 0 && to == 0.0) n.started = false;
    } else {
        ApplyTween(n, std::max(0.0, to - n.delay));
    }
    if (n.dead) return;

    if (to >= total && !n.completed) {
        Completed(n);
    } else if (to < total) {
        n.completed = false;
    }
}

void TweenSystem::ApplyTween(TweenNode& n, double local) {
    const double d = n.duration;
    double frac = 1.0;
    double round = 0.0;
    if (d <= 0.0) {
        // No length: the end of the last round at once (where a Yoyo with an even count of
        // rounds is back at the start).
        round = n.Forever() ? 0.0 : n.loops - 1;
    } else if (!n.Forever() && local + kEpsilon >= d * n.loops) {
        round = n.loops - 1;
    } else {
        const double rounds = local / d;
        round = std::floor(rounds);
        frac = rounds - round;
    }
    const bool back = n.loopType == LoopType::Yoyo && Odd(round);
    const float u = static_cast<float>(back ? 1.0 - frac : frac);
    n.body->Apply(EaseValue(n.ease, u));
}

void TweenSystem::Traverse(TweenNode& s, double from, double to, bool fresh) {
    const double d = s.duration;
    const double length = s.Forever() ? TweenNode::kForever : d * s.loops;
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
    if (d <= kEpsilon) {
        // Nothing but calls and instant tweens at 0: they run once, when the sequence starts.
        if (fresh) PlayRound(s, 0.0, 0.0, true, true);
        return;
    }
    const double lastRound = s.Forever() ? TweenNode::kForever : s.loops - 1;
    const bool yoyo = s.loopType == LoopType::Yoyo;
    auto mirror = [&](double round, double local) {
        return yoyo && Odd(round) ? d - local : local;
    };

    if (to > from || fresh) {
        // A time on a round's boundary belongs to the round it ends when moving forward.
        auto roundOf = [&](double p) {
            return p <= kEpsilon ? 0.0 : std::min(lastRound, std::ceil(p / d - kEpsilon) - 1.0);
        };
        const double first = roundOf(from);
        const double last = roundOf(to);
        for (double r = first; r <= last; r += 1.0) {
            const double a = r == first ? from - r * d : 0.0;
            const double b = r == last ? to - r * d : d;
            bool freshRound = fresh && r == first;
            if (r > first && !yoyo) {
                // Back to the start without a sound: every tween to its start value.
                ++_silent;
                PlayRound(s, d, 0.0, false, false);
                --_silent;
                freshRound = true;
            }
            PlayRound(s, mirror(r, std::clamp(a, 0.0, d)), mirror(r, std::clamp(b, 0.0, d)), true,
                      freshRound);
            if (s.dead) return;
        }
    } else if (to < from) {
        // Moving back (a sequence placed in a yoyo): a time on a boundary belongs to the
        // round it starts.
        auto roundOf = [&](double p) { return std::min(lastRound, std::floor(p / d + kEpsilon)); };
        const double first = roundOf(from);
        const double last = roundOf(to);
        for (double r = first; r >= last; r -= 1.0) {
            const double a = r == first ? from - r * d : d;
            const double b = r == last ? to - r * d : 0.0;
            if (r < first && !yoyo) {
                ++_silent;
                PlayRound(s, 0.0, d, false, false);
                --_silent;
            }
            PlayRound(s, mirror(r, std::clamp(a, 0.0, d)), mirror(r, std::clamp(b, 0.0, d)), true,
                      false);
            if (s.dead) return;
        }
    }
}

double TweenSystem::EasedRound(const TweenNode& s, double local) const {
    if (s.ease == Ease::Linear) return local;
    const double d = s.duration;
    return std::clamp(d * EaseValue(s.ease, static_cast<float>(local / d)), 0.0, d);
}

void TweenSystem::PlayRound(TweenNode& s, double from, double to, bool fire, bool fresh) {
    const double a = EasedRound(s, from);
    const double b = EasedRound(s, to);
    fire = fire && _silent == 0;
    // The items cannot change meanwhile (Sequence refuses while this is set), so they are
    // safe to walk and to call in place.
    ++s.playing;
    const size_t count = s.items.size();
    if (b >= a) {
        for (size_t i = 0; i < count && !s.dead; ++i) {
            TweenNode::Item& item = s.items[i];
            if (item.child) {
                if (!item.child->dead && (item.child->started || b >= item.start)) {
                    Goto(*item.child, b - item.start);
                }
            } else if (fire && item.start <= b && (item.start > a || (fresh && item.start >= a))) {
                item.action();
            }
        }
    } else {
        for (size_t i = count; i-- > 0 && !s.dead;) {
            TweenNode::Item& item = s.items[i];
            if (item.child) {
                if (!item.child->dead && item.child->started) Goto(*item.child, b - item.start);
            } else if (fire && item.start >= b && item.start < a) {
                item.action();
            }
        }
    }
    --s.playing;
}

void TweenSystem::Completed(TweenNode& n) {
    n.completed = true;
    if (_silent > 0) return;
    // A free-standing tween is over before its completion runs, so the completion sees it
    // inactive and may make or kill whatever it likes. A placed one may be replayed by its
    // sequence, so it keeps its completion.
    std::function<void()> action;
    if (n.parent) {
        action = n.onComplete;
    } else {
        Die(n);
        action = std::move(n.onComplete);
    }
    if (action) action();
}

void TweenSystem::Finish(TweenNode& n) {
    if (n.dead) return;
    if (TargetGone(n)) {
        Die(n);
        return;
    }
    double end = n.Total();
    if (n.Forever()) {
        // Finish the round under way.
        const double local = std::max(0.0, n.position - n.delay);
        const double d = n.duration;
        end = d > 0.0 ? n.delay + (std::floor(local / d + kEpsilon) + 1.0) * d : n.delay;
    }
    Goto(n, end);
    if (!n.dead && !n.completed) Completed(n);
}

void TweenSystem::Kill(TweenNode& n, bool complete) {
    if (n.dead) return;
    if (complete) Finish(n);
    Die(n);
}

void TweenSystem::Die(TweenNode& n) {
    if (n.dead) return;
    n.dead = true;
    --_live;
    _dead.push_back({n.slot, n.serial});
    for (TweenNode::Item& item : n.items) {
        if (item.child) Die(*item.child);
    }
}

bool TweenSystem::Place(TweenNode& s, TweenNode& child, double start) {
    const char* refusal = nullptr;
    if (child.dead) {
        refusal = "it has ended";
    } else if (child.parent) {
        refusal = "it is in a sequence already";
    } else {
        for (const TweenNode* p = &s; p; p = p->parent) {
            if (p == &child) refusal = "the sequence would contain itself";
        }
    }
    if (refusal) {
        Debug::LogError(std::string("a tween could not be placed in a sequence: ") + refusal);
        return false;
    }
    if (child.Forever()) {
        Debug::LogWarning("a tween that loops forever was placed in a sequence; it plays once");
        child.loops = 1;
    }
    child.parent = &s;
    child.paused = false;
    _placedSinceSweep = true;
    const auto at =
        std::upper_bound(s.items.begin(), s.items.end(), start,
                         [](double t, const TweenNode::Item& item) { return t < item.start; });
    s.items.insert(at, TweenNode::Item{start, &child, {}});
    s.duration = std::max(s.duration, start + child.Total());
    return true;
}

void TweenSystem::AddCall(TweenNode& s, double time, std::function<void()> action) {
    const auto at =
        std::upper_bound(s.items.begin(), s.items.end(), time,
                         [](double t, const TweenNode::Item& item) { return t < item.start; });
    s.items.insert(at, TweenNode::Item{time, nullptr, std::move(action)});
    s.duration = std::max(s.duration, time);
}

int TweenSystem::KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete) {
    std::vector<std::pair<uint64_t, uint32_t>> hits;
    for (const auto& slot : _slots) {
        if (slot && !slot->dead && match(*slot)) hits.emplace_back(slot->serial, slot->slot);
    }
    std::sort(hits.begin(), hits.end());
    int killed = 0;
    for (const auto& [serial, slot] : hits) {
        // An earlier kill (or its completion) may have taken this one already.
        TweenNode* n = Resolve(slot, serial);
        if (!n || n->dead) continue;
        Kill(*n, complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::AnyLive(const std::function<bool(const TweenNode&)>& match) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const std::unique_ptr<TweenNode>& n) {
        return n && !n->dead && !TargetGone(*n) && match(*n);
    });
}

bool TweenSystem::IsLive(const TweenNode& n) const {
    return !n.dead && !TargetGone(n);
}

void TweenSystem::Sweep() {
    if (_dead.empty() && !_placedSinceSweep) return;
    _placedSinceSweep = false;
    std::erase_if(_running, [](const TweenNode* n) { return n->dead || n->parent; });
    std::vector<Corpse> corpses;
    corpses.swap(_dead);
    for (const Corpse& c : corpses) {
        // A placed tween goes with its sequence; its sequence may have gone already.
        const TweenNode* n = Resolve(c.slot, c.serial);
        if (n && !n->parent) Free(c.slot);
    }
}

void TweenSystem::Free(uint32_t slot) {
    // Out of the table first: what the node's callbacks hold may make tweens as it goes.
    std::unique_ptr<TweenNode> node = std::move(_slots[slot]);
    _freeSlots.push_back(slot);
    for (const TweenNode::Item& item : node->items) {
        if (item.child) Free(item.child->slot);
    }
}

}  // namespace hideout::detail
