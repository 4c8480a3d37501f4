#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "BotRound.h"
#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerController.h"

namespace hideout {
namespace {

// An AI counts as frozen while it is allowed to move but stays within this distance for this
// long: what a player reads as "the AI is stuck".
constexpr float kFrozenDistance = 0.3f;
constexpr float kFrozenSeconds = 3.0f;
constexpr float kSampleSeconds = 0.1f;
constexpr int kWindow = static_cast<int>(kFrozenSeconds / kSampleSeconds + 0.5f);

struct Sample {
    Vector3 position;
    /// Allowed to move and not in its scripted pause at an arrival.
    bool free = false;
};

struct Share {
    double free = 0.0;
    double frozen = 0.0;
    double percent() const { return free > 0.0 ? 100.0 * frozen / free : 0.0; }
};

// Every sample inside a 3 s window in which a free AI moved less than 0.3 counts as frozen
// time, so a 5 s stall weighs 5 s, not the 2 s after the first window fills.
void Tally(const std::vector<Sample>& samples, Share& share) {
    std::vector<bool> frozen(samples.size(), false);
    for (size_t end = kWindow; end < samples.size(); ++end) {
        const size_t begin = end - kWindow;
        bool still = true;
        for (size_t i = begin; i <= end && still; ++i) {
            still = samples[i].free &&
                    glm::length(samples[i].position - samples[begin].position) < kFrozenDistance;
        }
        if (!still) continue;
        for (size_t i = begin; i <= end; ++i) frozen[i] = true;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].free) continue;
        share.free += 1.0;
        if (frozen[i]) share.frozen += 1.0;
    }
}

bool Pausing(const Ref<Animator>& animator) {
    return animator &&
           (animator->currentState() == "Idle" || animator->currentState() == "IdleWater");
}

// Watches the AI characters of one round every 0.1 s of game time.
class FrozenMeter {
public:
    void Observe() {
        if (Time::time() < _nextSample) return;
        _nextSample = Time::time() + kSampleSeconds;
        for (EnemySeeker* seeker : FindObjectsOfType<EnemySeeker>()) {
            const bool free = seeker->canMove && !Pausing(seeker->animator);
            _seekers[seeker].push_back({seeker->transform().position(), free});
            if (free && !_released) {
                _released = true;
                _playerAtRelease = Player();
            }
        }
        for (EnemyHider* hider : FindObjectsOfType<EnemyHider>()) {
            const bool free = hider->canMove && !hider->gameIsOver && !Pausing(hider->animator);
            _hiders[hider].push_back({hider->transform().position(), free});
        }
    }

    void Finish(Share& seekers, Share& hiders) const {
        for (const auto& [_, samples] : _seekers) Tally(samples, seekers);
        for (const auto& [_, samples] : _hiders) Tally(samples, hiders);
    }

    /// How far the player got from where it stood when the seeker was let go.
    float PlayerRunSinceRelease() const {
        return _released ? glm::length(Player() - _playerAtRelease) : 0.0f;
    }

private:
    static Vector3 Player() {
        const PlayerController* player = PlayerController::Instance.Get();
        return player ? player->transform().position() : Vector3(0.0f);
    }

    float _nextSample = 0.0f;
    bool _released = false;
    Vector3 _playerAtRelease{0.0f};
    std::map<const void*, std::vector<Sample>> _seekers;
    std::map<const void*, std::vector<Sample>> _hiders;
};

// Bot rounds on levels 1, 10, 20 and 30 with seeds 1 to 12, in one role: the share of the
// time the AI characters may move in which they stand frozen. One iteration plays all 48.
void BM_FrozenShare(benchmark::State& state) {
    const bool hide = state.range(0) != 0;
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    Share seekers, hiders;
    int rounds = 0, wins = 0, lostStanding = 0;
    for (auto _ : state) {
        seekers = hiders = Share{};
        rounds = wins = lostStanding = 0;
        for (int level : {1, 10, 20, 30}) {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                std::ostringstream out;
                FrozenMeter meter;
                bench::PlayBotRound(level, hide ? "hide" : "seek", seed, out,
                                    [&] { meter.Observe(); });
                meter.Finish(seekers, hiders);
                ++rounds;
                const bool won = out.str().find("\"result\":\"won\"") != std::string::npos;
                if (won) ++wins;
                if (hide && !won && meter.PlayerRunSinceRelease() < kFrozenDistance) {
                    ++lostStanding;
                }
            }
        }
    }
    PlayerPrefs::SetStore(nullptr);
    if (hide) state.counters["seeker_frozen_%"] = seekers.percent();
    state.counters["hider_frozen_%"] = hiders.percent();
    state.counters["wins"] = wins;
    state.counters["rounds"] = rounds;
    if (hide) state.counters["lost_standing"] = lostStanding;
    state.SetLabel(hide ? "hide" : "seek");
}
BENCHMARK(BM_FrozenShare)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hideout
