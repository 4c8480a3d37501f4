#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "economy/StoredValues.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/LoadingPanel.h"
#include "shop/InGameShopPopup.h"
#include "world/ItemBuff.h"
#include "world/Token.h"

namespace hideout {

namespace {

constexpr const char* kClaimButton = "Canvas/ClearedPanel/ClaimButton";

// A person takes a moment to read a panel before tapping it.
constexpr float kReadSeconds = 0.8f;
// How often the bot rethinks where to go, in game seconds.
constexpr float kReplanSeconds = 0.4f;
constexpr float kRethinkGoalSeconds = 0.6f;
// How often the seeking player looks around for dust and prints.
constexpr float kLookSeconds = 0.1f;
// The drag's length on screen: any length runs at full speed.
constexpr float kDragPixels = 120.0f;
// Candidate places weighed when hiding.
constexpr int kHideCandidates = 24;
// A seeker's sight reaches 5.5 units (8 with its boost); beyond this the player is safe.
constexpr float kSafeDistance = 9.0f;
// What freeing a caged hider, a coin, a chest and a pick-up are worth to a hiding player
// when the seeker is farther from them than kSafeDistance.
constexpr float kFreeBonus = 6.0f;
constexpr float kCoinBonus = 3.0f;
constexpr float kChestBonus = 5.0f;
constexpr float kPickUpBonus = 3.0f;
// Seeking, it notices dust and prints only this far off: the floor a portrait screen shows
// around the character, about 12 m across and half again as deep. Beyond the screen's edge
// nothing of a hider shows.
constexpr float kScreenReach = 10.0f;
// A way that comes within this of the seeker costs this much per unit nearer.
constexpr float kPastDistance = 2.5f;
constexpr float kPastPenalty = 4.0f;
// A place within sight of where the seeker is going costs this much per unit nearer.
constexpr float kSightReach = 5.5f;
constexpr float kHeadingPenalty = 1.0f;

// How a novice plays: a first-time player, who reacts late, watches only the stretch of
// the screen around their character, settles for a good place and steers a little
// unsteadily. All in one place, to be tuned against the skilled player with --balance.
namespace novice {
// What it does now is what it saw this long ago: a first-timer's reaction time.
constexpr float kReactionSeconds = 0.5f;
// How often it takes the round in (each look waits a reaction before it counts).
constexpr float kGlanceSeconds = 0.1f;
// Seeking, it looks around for clues no more often than it can react to them.
constexpr float kLookSeconds = 0.5f;
// Hiding, it weighs where to be this often, about twice a reaction.
constexpr float kRethinkGoalSeconds = 1.0f;
// Seeking, it notices dust and prints only within this of its character: six cells on most
// levels, the patch around the character a first-timer watches rather than the whole screen.
// Hiding, it always knows where the seeker is (the arrow at the screen's edge points to it)
// but not where it is going: it reckons the seeker comes on as it walks, this far ahead.
constexpr float kNoticeDistance = 6.0f;
constexpr float kAnticipateSeconds = 1.0f;
// Hiding, it settles for one of this many best places, drawn at random, and stays with it
// while it is still among them.
constexpr size_t kHideChoices = 4;
// Its drag swings up to this far either side of the way it means to go...
constexpr float kWobbleDegrees = 25.0f;
// ...easing from one swing to the next, drawn afresh, over this long.
constexpr float kWobbleSeconds = 0.6f;
}  // namespace novice

float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

bool Shown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Whether a seeker at `from` would see `to`: no wall between them.
bool InSight(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    const float distance = Flat(from, to);
    if (distance < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3(d.x, 0.0f, d.z), hit, distance, LayerMask::Bit(0))) {
        return true;
    }
    return hit.collider->gameObject().CompareTag("Player");
}

// How near a way along `path` comes to `eye`, along its straight legs.
float ClosestApproach(const NavMeshPath& path, const Vector3& eye) {
    float closest = std::numeric_limits<float>::infinity();
    const Vector2 e(eye.x, eye.z);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector2 a(path.corners[i - 1].x, path.corners[i - 1].z);
        const Vector2 b(path.corners[i].x, path.corners[i].z);
        const Vector2 ab = b - a;
        const float along = glm::dot(ab, ab) > 1e-8f
                                ? std::clamp(glm::dot(e - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                : 0.0f;
        closest = std::min(closest, glm::length(a + along * ab - e));
    }
    return closest;
}

float PathLength(const NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        length += Flat(path.corners[i - 1], path.corners[i]);
    }
    return length;
}

}  // namespace

namespace {
// A person waits for the loading panel to go before tapping what is under it.
bool LoadingUp() {
    const LoadingPanel* loading = LoadingPanel::Instance();
    return loading && loading->canvas && loading->canvas->activeInHierarchy();
}
}  // namespace

AutoplayBot::AutoplayBot(std::string role, uint32_t seed, BotSkill skill)
    : _role(std::move(role)),
      _skill(skill),
      _random(seed),
      _shopRandom(seed ^ 0x5eed5u),
      _noviceRandom(seed ^ 0x70b1eu) {}

float AutoplayBot::Draw01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

float AutoplayBot::ShopDraw01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_shopRandom);
}

float AutoplayBot::NoviceDraw01() {
    // The top 24 bits, so the draw is the same whatever the standard library: [0, 1).
    return static_cast<float>(_noviceRandom() >> 8) * (1.0f / 16777216.0f);
}

void AutoplayBot::Step() {
    if (_tapping) {
        Input::InjectPointerUp();
        _tapping = false;
        return;
    }
    GameManager* round = GameManager::Instance.Get();
    if (!round || LoadingUp()) {
        Release();
        return;
    }
    const float now = Time::unscaledTime();
    if (_scene.Get() != round) {
        // A fresh scene offers every button again.
        _scene = round;
        _tookCoins = false;
        _boughtBoost = false;
        _shopped = false;
        _shopTaps.clear();
        _triedClaim = false;
    }
    if (!Shown(round->endPanel)) _lossTaps = 0;
    // Which screen is up decides what a person would do.
    Phase phase = Phase::Playing;
    const char* button = nullptr;
    GameObject* target = nullptr;
    if (Shown(round->startPanel)) {
        phase = Phase::Choosing;
        const bool hide = _role.empty() ? _roundsStarted % 2 == 0 : _role == "hide";
        button = hide ? "Canvas/StartPanel/HideButton" : "Canvas/StartPanel/SeekButton";
        // Free coins first, once a scene, whatever the video then does.
        if (!_tookCoins && ShownAt("Canvas/StartPanel/RewardButton")) {
            button = "Canvas/StartPanel/RewardButton";
            phase = Phase::Over;
        } else if (_shopping && !_shopped && ShownAt("Canvas/StartPanel/SkinsButton")) {
            // Then a look in the shop, once a scene, before the role.
            button = "Canvas/StartPanel/SkinsButton";
            phase = Phase::Over;
        }
    } else if (Shown(round->skinsPanel)) {
        phase = Phase::Over;
        target = ShopChoice();
        if (!target) button = "Canvas/SkinsPanel/BackButton";
    } else if (Shown(round->pausedPanel)) {
        phase = Phase::Over;
        button = "Canvas/PausedPanel/ResumeButton";
    } else if (Shown(round->endPanel)) {
        phase = Phase::Over;
        button = LossChoice();
    } else if (Shown(round->clearedPanel)) {
        phase = Phase::Over;
        // A person tries the triple bonus first; a refused video leaves Next to take the
        // plain one.
        button = !_triedClaim && ShownAt(kClaimButton) ? kClaimButton
                                                       : "Canvas/ClearedPanel/NextLevelButton";
    }
    if (button || target) {
        Release();
        if (_nextTapAt < 0.0f) _nextTapAt = now + kReadSeconds;
        if (now >= _nextTapAt) {
            _nextTapAt = -1.0f;
            if (target) {
                TapObject(*target);
                _shopTaps.erase(_shopTaps.begin());
                return;
            }
            Tap(button);
            if (std::string_view(button) == "Canvas/StartPanel/RewardButton") _tookCoins = true;
            if (std::string_view(button) == "Canvas/StartPanel/SkinsButton") {
                _shopped = true;
                _shopPlanned = false;
                _shopTaps.clear();
            }
            if (std::string_view(button) == kClaimButton) _triedClaim = true;
            if (Shown(round->endPanel)) ++_lossTaps;
            if (phase == Phase::Choosing) {
                ++_roundsStarted;
                _hasGoal = false;
                _seen.clear();
                // Decided once a round, so the steering draws stay in step with the seed.
                _wantsBoost = Draw01() < 0.5f;
            }
        }
        return;
    }
    _nextTapAt = -1.0f;
    PlayerController* player = PlayerController::Instance.Get();
    if (!player || !player->canRun) {
        Release();
        return;
    }
    if (_wantsBoost && !_boughtBoost) {
        const char* boost = player->_isSeeker ? "Canvas/BtnUpdateVision" : "Canvas/BtnUpdateSpeed";
        if (ShownAt(boost)) {
            // One try a scene: a refused video leaves the button, and the bot runs on.
            _boughtBoost = true;
            Release();
            Tap(boost);
            return;
        }
    }
    if (player->_isSeeker) {
        PlaySeek();
    } else {
        PlayHide();
    }
}

const char* AutoplayBot::LossChoice() const {
    // Playing both roles in turn, the lost round is the one this role gets: an offer would go
    // on in the same role, so the level starts over and the next round is the other one.
    if (_role.empty()) return "Canvas/EndPanel/RestartButton";
    // A person tries the continue offer of their role, then the revive, then starts over;
    // each refused video leaves the panel up for the next choice.
    const char* choices[] = {"Canvas/EndPanel/Offers/IgnoredWallButton",
                             "Canvas/EndPanel/Offers/ExtraTimeButton",
                             "Canvas/EndPanel/ReviveButton"};
    int shown = 0;
    for (const char* choice : choices) {
        if (!ShownAt(choice)) continue;
        if (shown++ == _lossTaps) return choice;
    }
    return "Canvas/EndPanel/RestartButton";
}

bool AutoplayBot::ShownAt(const char* path) {
    const GameObject* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
}

void AutoplayBot::Tap(const std::string& path) {
    if (const GameObject* target = GameObject::Find(path)) TapObject(*target);
}

void AutoplayBot::TapObject(const GameObject& target) {
    const RectTransform* rect = target.GetComponent<RectTransform>();
    if (!rect) return;
    Input::InjectPointerDown(rect->ScreenRect().center());
    _tapping = true;
}

GameObject* AutoplayBot::ShopChoice() {
    InGameShopPopup* shop = InGameShopPopup::instance();
    if (!shop || !shop->gameObject().activeInHierarchy()) return nullptr;
    // Drops what went away with its scene, so a stale plan cannot tap the wrong screen.
    while (!_shopTaps.empty() && !_shopTaps.front()) _shopTaps.erase(_shopTaps.begin());
    if (!_shopPlanned) {
        // One plan a visit: a tab drawn by the seed, then one of its cells on show that the
        // balance affords, drawn by the seed too; the last tap leaves.
        _shopPlanned = true;
        const E_ITEM_CATEGORY tabs[] = {E_ITEM_CATEGORY::SKIN, E_ITEM_CATEGORY::HAT,
                                        E_ITEM_CATEGORY::PET, E_ITEM_CATEGORY::EMOJI};
        const Ref<Button>* buttons[] = {&shop->btnSkin, &shop->btnHat, &shop->btnPet,
                                        &shop->btnEmoji};
        const Ref<ScrollRect>* views[] = {&shop->scvSkin, &shop->scvHat, &shop->scvPet,
                                          &shop->scvEmoji};
        const int tab = std::min(3, static_cast<int>(ShopDraw01() * 4.0f));
        const ScrollRect* view = views[tab]->Get();
        std::vector<IItemUI*> affordable;
        for (int id = 0; view && shop->Cell(tabs[tab], id); ++id) {
            IItemUI* cell = shop->Cell(tabs[tab], id);
            const IItem* item = cell->item();
            const Rect seen = view->viewport()->ScreenRect();
            const Rect at = cell->GetComponent<RectTransform>()->ScreenRect();
            const bool onShow = at.yMin() >= seen.yMin() && at.yMax() <= seen.yMax();
            if (item && onShow && !item->IsBought() && item->IsUnlock() &&
                item->type == E_ITEM_BUY::CURRENCY && item->price <= stored::Balance()) {
                affordable.push_back(cell);
            }
        }
        if (*buttons[tab]) _shopTaps.emplace_back(&(*buttons[tab])->gameObject());
        if (!affordable.empty()) {
            const auto pick = std::min(affordable.size() - 1,
                                       static_cast<size_t>(ShopDraw01() * affordable.size()));
            IItemUI* cell = affordable[pick];
            _shopTaps.emplace_back(&cell->gameObject());
            if (cell->btnCurrency) _shopTaps.emplace_back(&cell->btnCurrency->gameObject());
        }
        if (shop->btnClose) _shopTaps.emplace_back(&shop->btnClose->gameObject());
    }
    return _shopTaps.empty() ? nullptr : _shopTaps.front().Get();
}

void AutoplayBot::Drag(const Vector3& direction) {
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    if (!_held) {
        // The finger goes down first; the character runs from the next frame.
        Input::InjectPointerDown(centre);
        _held = true;
        return;
    }
    Vector2 d(direction.x, direction.z);
    const float length = glm::length(d);
    if (length < 1e-4f) {
        Input::InjectPointerMove(centre);
        return;
    }
    d /= length;
    if (novice()) {
        const float swing = Wobble(Time::time());
        const float c = std::cos(swing);
        const float s = std::sin(swing);
        d = Vector2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    Input::InjectPointerMove(centre + d * kDragPixels);
}

void AutoplayBot::Release() {
    if (!_held) return;
    Input::InjectPointerUp();
    _held = false;
}

bool AutoplayBot::RandomPoint(Vector3& out) {
    const GameObject* ground = GameObject::FindWithTag("Ground");
    if (!ground) return false;
    const Vector3 size = ground->transform().localScale();
    const Vector3 wish((Draw01() - 0.5f) * size.x, 0.0f, (Draw01() - 0.5f) * size.z);
    return NavMesh::SamplePosition(wish, 2.0f, out);
}

bool AutoplayBot::Steer(const Vector3& goal) {
    const PlayerController& player = *PlayerController::Instance;
    const Vector3 at = player.transform().position();
    const float now = Time::time();
    if (now >= _replanAt || _path.corners.empty()) {
        NavMesh::CalculatePath(at, goal, -1, _path);
        _replanAt = now + kReplanSeconds;
    }
    // Walls or other characters can hold the player in place: try elsewhere.
    if (Flat(at, _lastPosition) > 0.05f) {
        _lastPosition = at;
        _stuckSince = now;
    } else if (now - _stuckSince > 1.0f) {
        _stuckSince = now;
        _hasGoal = false;
    }
    for (size_t i = 1; i < _path.corners.size(); ++i) {
        if (Flat(_path.corners[i], at) > 0.3f) {
            Drag(_path.corners[i] - at);
            return true;
        }
    }
    return false;
}

void AutoplayBot::Look(View& view, const Vector3& at, float now, bool seeking) const {
    const auto near = [&](const Vector3& p) {
        return Flat(p, at) <= (novice() ? novice::kNoticeDistance : kScreenReach);
    };
    view.time = now;
    if (!seeking) {
        const EnemySeeker* seeker = EnemySeeker::Instance.Get();
        if (!seeker) return;
        const Vector3 eye = seeker->transform().position();
        // Where the seeker is, the screen tells everyone: in view, or by the arrow at the
        // edge that points to it. Where it is heading only shows to a skilled eye; a novice
        // takes it to be coming on the way it walks.
        view.seekerKnown = true;
        view.seeker = eye;
        if (!novice()) {
            view.heading = seeker->agent ? seeker->agent->destination() : eye;
        } else {
            const Vector3 walk = seeker->agent ? seeker->agent->velocity() : Vector3(0.0f);
            view.heading = eye + walk * novice::kAnticipateSeconds;
        }
        return;
    }
    // What a seeker can see of hiders it cannot see: their dust and their prints.
    view.dust = false;
    float youngest = std::numeric_limits<float>::infinity();
    for (const EnemyHider* hider : FindObjectsOfType<EnemyHider>()) {
        if (hider->gameIsOver || !hider->dustPoofParticle) continue;
        for (const Particle& p : hider->dustPoofParticle->particles()) {
            if (p.age < youngest && near(p.position)) {
                youngest = p.age;
                view.dustAt = p.position;
                view.dust = true;
            }
        }
    }
    view.prints.clear();
    GameObject::ForEachObject([&](GameObject& o) {
        if (o.name() == "FootPrint(Clone)" && near(o.transform().position()))
            view.prints.push_back(o.transform().position());
    });
}

void AutoplayBot::Glance(const Vector3& at, float now, bool seeking) {
    if (!_seen.empty() && now < _seen.back().time + novice::kGlanceSeconds) return;
    // The seeker is remembered where it was last noticed; clues are looked for afresh.
    View view = _seen.empty() ? View{} : _seen.back();
    Look(view, at, now, seeking);
    _seen.push_back(std::move(view));
}

const AutoplayBot::View& AutoplayBot::Recall(const Vector3& at, float now, bool seeking) {
    if (!novice()) {
        Look(_view, at, now, seeking);
        return _view;
    }
    // The look due now counts only a reaction later; it is taken here in case nothing has
    // been looked at yet this round.
    Glance(at, now, seeking);
    // The newest glance a reaction old; until there is one, the first of the round.
    while (_seen.size() > 1 && _seen[1].time <= now - novice::kReactionSeconds) _seen.pop_front();
    return _seen.front();
}

float AutoplayBot::Wobble(float now) {
    if (_wobbleSince < 0.0f || now < _wobbleSince || now >= _wobbleSince + novice::kWobbleSeconds) {
        _wobbleFrom = _wobbleSince < 0.0f ? 0.0f : _wobbleTo;
        _wobbleTo = glm::radians(novice::kWobbleDegrees) * (2.0f * NoviceDraw01() - 1.0f);
        _wobbleSince = now;
    }
    // Eased at both ends, so the swing turns smoothly from one angle to the next.
    const float t = (now - _wobbleSince) / novice::kWobbleSeconds;
    return _wobbleFrom + (_wobbleTo - _wobbleFrom) * t * t * (3.0f - 2.0f * t);
}

void AutoplayBot::ChooseHidingPlace(const std::vector<std::pair<float, Vector3>>& scored) {
    if (!novice()) {
        // The first of the best, in the order weighed.
        float best = -std::numeric_limits<float>::infinity();
        for (const auto& [score, place] : scored) {
            if (score > best) {
                best = score;
                _goal = place;
            }
        }
        _hasGoal = best > -std::numeric_limits<float>::infinity();
        return;
    }
    // A first-timer settles for a good place rather than the best, and stays with it while
    // it still looks good.
    const bool heading = _hasGoal;
    _hasGoal = !scored.empty();
    if (!_hasGoal) return;
    std::vector<std::pair<float, Vector3>> good(scored);
    std::stable_sort(good.begin(), good.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    good.resize(std::min(good.size(), novice::kHideChoices));
    for (const auto& [score, place] : good) {
        if (heading && Flat(place, _goal) < 0.3f) return;
    }
    const auto pick = std::min(good.size() - 1, static_cast<size_t>(NoviceDraw01() * good.size()));
    _goal = good[pick].second;
}

void AutoplayBot::PlayHide() {
    const PlayerController& player = *PlayerController::Instance;
    const Vector3 at = player.transform().position();
    if (!EnemySeeker::Instance) {
        Release();
        return;
    }
    const float now = Time::time();
    if (novice()) Glance(at, now, false);
    if (!_hasGoal || now >= _rethinkAt) {
        const View& view = Recall(at, now, false);
        const Vector3 eye = view.seeker;
        const Vector3 heading = view.heading;
        // Weigh where to be: far from the seeker and out of its sight, not too far to run,
        // and, when the seeker is well away from it, beside a caged hider to free or on a
        // coin, chest or pick-up to take. The bonus is what such a place is worth then.
        std::vector<std::pair<Vector3, float>> candidates{{at, 0.0f}};
        for (const EnemyHider* hider : FindObjectsOfType<EnemyHider>()) {
            if (hider->gameIsOver)
                candidates.emplace_back(hider->transform().position(), kFreeBonus);
        }
        for (const Token* token : FindObjectsOfType<Token>()) {
            candidates.emplace_back(token->transform().position(),
                                    token->isChest ? kChestBonus : kCoinBonus);
        }
        for (const ItemBuff* pickUp : FindObjectsOfType<ItemBuff>()) {
            candidates.emplace_back(pickUp->transform().position(), kPickUpBonus);
        }
        for (int i = 0; i < kHideCandidates; ++i) {
            Vector3 point;
            if (RandomPoint(point)) candidates.emplace_back(point, 0.0f);
        }
        // A novice weighs where it is heading too, to see whether it still looks good.
        if (novice() && _hasGoal) candidates.emplace_back(_goal, 0.0f);
        _scored.clear();
        NavMeshPath& path = _candidatePath;
        // One search from the player, not one per candidate: the ways it gives are the
        // path queries' own, at the cost of about two of them.
        const bool searched = _search.Run(at, -1);
        // Nothing moves while the candidates are weighed: one sync for all their sight rays.
        const Physics::QueryBatch batch;
        for (const auto& [place, bonus] : candidates) {
            float travel = 0.0f;
            // Staying put is as near as it comes; a way out is as near as it runs past.
            float approach = Flat(at, eye);
            if (Flat(place, at) > 0.3f) {
                if (!searched || !_search.PathTo(place, path)) continue;
                travel = PathLength(path);
                approach = ClosestApproach(path, eye);
            }
            const float away = std::min(Flat(place, eye), 14.0f);
            // Running past the seeker is bad; standing next to it is no better. With the
            // seeker close, every way starts near it: the least bad one still goes.
            float score =
                away - 0.3f * travel - kPastPenalty * std::max(0.0f, kPastDistance - approach);
            // Where the seeker is walking to is where it will look: a person sees it coming.
            score -= kHeadingPenalty * std::max(0.0f, kSightReach - Flat(place, heading));
            if (!InSight(eye, place)) score += 4.0f;
            if (Flat(place, eye) > kSafeDistance) score += bonus;
            _scored.emplace_back(score, place);
        }
        ChooseHidingPlace(_scored);
        _rethinkAt = now + (novice() ? novice::kRethinkGoalSeconds : kRethinkGoalSeconds);
        _replanAt = 0.0f;
    }
    if (!_hasGoal || Flat(at, _goal) < 0.35f || !Steer(_goal)) Release();
}

void AutoplayBot::PlaySeek() {
    const PlayerController& player = *PlayerController::Instance;
    const Vector3 at = player.transform().position();
    const float now = Time::time();
    if (novice()) Glance(at, now, true);
    if (_hasGoal && now < _rethinkAt && Flat(at, _goal) >= 0.5f) {
        if (!Steer(_goal)) {
            _hasGoal = false;
            Release();
        }
        return;
    }
    _rethinkAt = now + (novice() ? novice::kLookSeconds : kLookSeconds);
    const View& view = Recall(at, now, true);
    if (view.dust) {
        _goal = view.dustAt;
        _hasGoal = true;
    } else if (!view.prints.empty()) {
        // The nearest print: the trail's owner is not far off.
        auto nearest = std::min_element(
            view.prints.begin(), view.prints.end(),
            [&](const Vector3& a, const Vector3& b) { return Flat(a, at) < Flat(b, at); });
        if (!_hasGoal || Flat(at, _goal) < 0.5f) {
            _goal = *nearest;
            _hasGoal = true;
        }
    }
    if (!_hasGoal || Flat(at, _goal) < 0.5f) {
        // Nothing to go on: look somewhere else.
        _hasGoal = RandomPoint(_goal);
        _replanAt = 0.0f;
    }
    if (!_hasGoal || !Steer(_goal)) {
        _hasGoal = false;
        Release();
    }
}

}  // namespace hideout
