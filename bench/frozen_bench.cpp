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
    /// Straight-line distance to where its agent is heading.
    float toGoal = 0.0f;
};

struct Share {
    double free = 0.0;
    double frozen = 0.0;
    /// Free samples in which it went slower than kCrawlSpeed while still far from its goal.
    double crawling = 0.0;
    double percent() const { return free > 0.0 ? 100.0 * frozen / free : 0.0; }
    double crawlPercent() const { return free > 0.0 ? 100.0 * crawling / free : 0.0; }
};

// A free AI that makes less than this headway while farther than kCrawlGoal from its goal is
// crawling: it has somewhere to go and is not getting there, what a player reads as pushing
// against a wall or another character.
constexpr float kCrawlSpeed = 0.5f;
constexpr float kCrawlGoal = 1.0f;
// Two roaming hiders closer than this stand in a clump: one cloud of dust gives both away.
constexpr float kClumpDistance = 1.0f;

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
        // Its speed over the sample that ends here, free at both ends.
        if (i > 0 && samples[i - 1].free && samples[i].toGoal > kCrawlGoal) {
            const float speed =
                glm::length(samples[i].position - samples[i - 1].position) / kSampleSeconds;
            if (speed < kCrawlSpeed) share.crawling += 1.0;
        }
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
            _seekers[seeker].push_back(SampleOf(*seeker, free));
            if (free && !_released) {
                _released = true;
                _playerAtRelease = Player();
            }
        }
        std::vector<Vector3> roaming;
        for (EnemyHider* hider : FindObjectsOfType<EnemyHider>()) {
            const bool free = hider->canMove && !hider->gameIsOver && !Pausing(hider->animator);
            _hiders[hider].push_back(SampleOf(*hider, free));
            if (hider->canMove && !hider->gameIsOver)
                roaming.push_back(hider->transform().position());
        }
        // A moment counts as clumped when any two of the roaming hiders stand that close.
        if (roaming.size() < 2) return;
        _roamingSamples += 1.0;
        for (size_t i = 0; i < roaming.size(); ++i) {
            for (size_t j = i + 1; j < roaming.size(); ++j) {
                if (glm::length(roaming[i] - roaming[j]) < kClumpDistance) {
                    _clumpedSamples += 1.0;
                    return;
                }
            }
        }
    }

    /// Samples with two or more hiders roaming, and those in which two stood within
    /// kClumpDistance of each other.
    void AddClumps(double& roaming, double& clumped) const {
        roaming += _roamingSamples;
        clumped += _clumpedSamples;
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
    template <class Walker>
    static Sample SampleOf(const Walker& walker, bool free) {
        const Vector3 at = walker.transform().position();
        const float toGoal = walker.agent ? glm::length(walker.agent->destination() - at) : 0.0f;
        return {at, free, toGoal};
    }

    static Vector3 Player() {
        const PlayerController* player = PlayerController::Instance.Get();
        return player ? player->transform().position() : Vector3(0.0f);
    }

    float _nextSample = 0.0f;
    bool _released = false;
    Vector3 _playerAtRelease{0.0f};
    std::map<const void*, std::vector<Sample>> _seekers;
    std::map<const void*, std::vector<Sample>> _hiders;
    double _roamingSamples = 0.0;
    double _clumpedSamples = 0.0;
};

// Bot rounds on levels 1, 7, 10, 19, 25 and 30 (open rooms, one-cell corridors, portal-joined
// decks, the largest arena) with seeds 1 to 8, in one role: the share of the time the AI
// characters may move in which they stand frozen or crawl, and of the time with hiders roaming
// in which two of them stand together. One iteration plays all 48.
void BM_FrozenShare(benchmark::State& state) {
    const bool hide = state.range(0) != 0;
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    Share seekers, hiders;
    double roaming = 0.0, clumped = 0.0;
    int rounds = 0, wins = 0, lostStanding = 0;
    for (auto _ : state) {
        seekers = hiders = Share{};
        roaming = clumped = 0.0;
        rounds = wins = lostStanding = 0;
        for (int level : {1, 7, 10, 19, 25, 30}) {
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                std::ostringstream out;
                FrozenMeter meter;
                bench::PlayBotRound(level, hide ? "hide" : "seek", seed, out,
                                    [&] { meter.Observe(); });
                meter.Finish(seekers, hiders);
                meter.AddClumps(roaming, clumped);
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
    if (hide) {
        state.counters["seeker_frozen_%"] = seekers.percent();
        state.counters["seeker_crawl_%"] = seekers.crawlPercent();
    }
    state.counters["hider_frozen_%"] = hiders.percent();
    state.counters["hider_crawl_%"] = hiders.crawlPercent();
    state.counters["clump_%"] = roaming > 0.0 ? 100.0 * clumped / roaming : 0.0;
    state.counters["wins"] = wins;
    state.counters["rounds"] = rounds;
    if (hide) state.counters["lost_standing"] = lostStanding;
    state.SetLabel(hide ? "hide" : "seek");
}
BENCHMARK(BM_FrozenShare)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hideout
