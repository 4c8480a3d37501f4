#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "bot/BotSkill.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSearch.h"
#include "round/GameManager.h"

namespace hideout {

/// Plays the player's side as a person would: taps the screen's buttons where they are drawn
/// and steers by dragging from the middle of the screen. It never moves a character itself.
/// In Hide it keeps out of the seeker's reach, breaking its line of sight, and frees caged
/// hiders when the seeker is far; in Seek it runs to the freshest dust cloud or footprint,
/// else wanders the arena. It takes the currency button's video once a scene, buys its role's
/// boost in about half the rounds, and when lost in its one role tries the continue offer, then
/// the revive, then restarts (playing both in turn, it restarts at once, so the next round is
/// the other role); a cleared round goes on to Next. Videos end as the ad service decides.
/// A novice plays the round as a first-time player: late, short-sighted and a little wobbly.
class AutoplayBot {
public:
    /// `role` is "hide", "seek" or empty (alternate, starting with Hide). `seed` drives the
    /// bot's own choices, apart from the game's generator.
    AutoplayBot(std::string role, uint32_t seed, BotSkill skill = BotSkill::Skilled);

    /// Once a frame, after the frame's updates; its input is read at the next frame.
    void Step();
    /// Whether the bot looks in the shop once a scene before its role (default on).
    void SetShopping(bool shopping) { _shopping = shopping; }
    /// Rounds whose role the bot has chosen.
    int roundsStarted() const { return _roundsStarted; }

private:
    enum class Phase { Choosing, Playing, Over };

    /// What the player has taken in of the round at one moment: where the seeker is and is
    /// going (hiding), the freshest dust cloud and the prints (seeking).
    struct View {
        /// Game time of the look.
        float time = 0.0f;
        bool seekerKnown = false;
        Vector3 seeker{0.0f};
        Vector3 heading{0.0f};
        bool dust = false;
        Vector3 dustAt{0.0f};
        std::vector<Vector3> prints;
    };

    void Tap(const std::string& path);
    void TapObject(const GameObject& target);
    /// While the skins panel is up: the next of the shop's buttons to tap, choosing by the
    /// seed what to buy among what the balance affords; BACK once it is done.
    GameObject* ShopChoice();
    /// The lose panel's button to tap next: the offers not yet tried, then Restart.
    const char* LossChoice() const;
    static bool ShownAt(const char* path);
    void PlayHide();
    void PlaySeek();
    /// Takes in the round from `at` into `view`: all of it when skilled, what is near when a
    /// novice, who keeps the seeker where it was last noticed.
    void Look(View& view, const Vector3& at, float now, bool seeking) const;
    /// A novice's look, a few times a second, kept for when it gets to act on it.
    void Glance(const Vector3& at, float now, bool seeking);
    /// What the decisions go on: a look now when skilled, a novice's glance of a reaction ago.
    const View& Recall(const Vector3& at, float now, bool seeking);
    /// Picks where to hide among the weighed places (score, place), in the order weighed.
    void ChooseHidingPlace(const std::vector<std::pair<float, Vector3>>& scored);
    /// The novice's drag swing at `now`, in radians.
    float Wobble(float now);
    /// Heads for `goal` along the navmesh; false when there is no way there.
    bool Steer(const Vector3& goal);
    void Drag(const Vector3& direction);
    void Release();
    /// A reachable point of the arena, drawn with the bot's own generator.
    bool RandomPoint(Vector3& out);
    float Draw01();
    float ShopDraw01();
    float NoviceDraw01();
    bool novice() const { return _skill == BotSkill::Novice; }

    std::string _role;
    BotSkill _skill;
    std::mt19937 _random;
    /// The shop's choices draw from their own stream, so shopping leaves the play's draws
    /// as they were for the same seed.
    std::mt19937 _shopRandom;
    /// The novice's own choices (which good place, how the drag swings) have theirs, so its
    /// candidate places are the skilled player's for the same seed.
    std::mt19937 _noviceRandom;
    int _roundsStarted = 0;
    /// The pointer is held down at the middle of the screen.
    bool _held = false;
    /// A tap's release is due next frame.
    bool _tapping = false;
    /// Unscaled time at which the panel on show may be tapped; negative: not yet read.
    float _nextTapAt = -1.0f;
    /// Game time of the next path query.
    float _replanAt = 0.0f;
    /// Game time at which the hiding player weighs its goal again.
    float _rethinkAt = 0.0f;
    Vector3 _goal{0.0f};
    bool _hasGoal = false;
    Vector3 _lastPosition{0.0f};
    float _stuckSince = 0.0f;
    NavMeshPath _path;
    // One search round the player answers the way to every place weighed while hiding.
    NavMeshSearch _search;
    NavMeshPath _candidatePath;
    /// The scene whose buttons the flags below are about.
    Ref<GameManager> _scene;
    bool _tookCoins = false;
    bool _wantsBoost = false;
    bool _boughtBoost = false;
    bool _shopping = true;
    /// The shop was visited in this scene.
    bool _shopped = false;
    /// What to tap in the shop has been chosen for this visit.
    bool _shopPlanned = false;
    /// The shop's buttons still to tap, in order.
    std::vector<Ref<GameObject>> _shopTaps;
    /// The cleared panel's claim video was tried in this scene.
    bool _triedClaim = false;
    /// Buttons tapped on the lose panel on show.
    int _lossTaps = 0;
    /// The skilled player's look, kept to reuse its storage.
    View _view;
    /// The novice's glances this round, oldest first, from a reaction ago on.
    std::deque<View> _seen;
    /// The novice's drag swing runs from one drawn angle to the next.
    float _wobbleFrom = 0.0f;
    float _wobbleTo = 0.0f;
    float _wobbleSince = -1.0f;
    std::vector<std::pair<float, Vector3>> _scored;
};

}  // namespace hideout
