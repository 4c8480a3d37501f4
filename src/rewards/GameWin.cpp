#include "rewards/GameWin.h"

#include <cctype>
#include <cmath>

#include "economy/GlobalConfig.h"
#include "economy/ScoreManager.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "framework/util/ComponentExtension.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"
#include "services/ads/RZAdsControll.h"
#include "world/AudioManager.h"

namespace hideout {

namespace {
constexpr float kProgressSeconds = 2.0f;
constexpr float kNextDelay = 0.75f;
constexpr float kCoinFlySeconds = 0.5f;
// The won item's picture grows into place from this share of its size.
constexpr float kRevealFrom = 0.6f;
constexpr float kRevealSeconds = 0.4f;
// Where the branch for the first cleared level keeps that it has been taken.
constexpr std::string_view kFirstClearKey = "GetBonusLevel1";

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Only the upper end of t is capped, so a last frame that overshoots still lands exactly on `to`.
// Fractions are cut off: from 35 to 70 at t = 0.33 adds 11.55, which gives 46.
int Lerp(int from, int to, float t) {
    return from + static_cast<int>((to - from) * std::min(t, 1.0f));
}

// A missing text or rect gives (0, 0), so callers need no null check of their own.
Vector2 ScreenCentre(const Ref<Text>& text) {
    const RectTransform* rect = text ? text->gameObject().GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().center() : Vector2(0.0f);
}

// The anchored position that puts `icon`'s pivot on `screen`, for an icon anchored at its
// parent's bottom-left corner.
Vector2 AnchoredAt(const RectTransform& icon, const Vector2& screen) {
    // Subtracting the origin and dividing by the scale turns screen pixels into the parent's
    // units; taking off the rect's minimum then measures from its bottom-left corner. With origin
    // (100, 50), scale 2 and minimum (-200, -100), the screen point (300, 250) becomes (100, 100)
    // and then (300, 200).
    const RectPlacement parent = icon.ParentPlacement();
    return (screen - parent.origin) / parent.scale - parent.rect.min();
}
}  // namespace

void GameWin::Awake() {
    Component::Awake();
    Ref<GameWin> self(*this);
    auto bind = [&](const Ref<GameObject>& button, void (GameWin::*action)()) {
        Button* b = button ? button->GetComponent<Button>() : nullptr;
        if (b)
            b->onClick.AddListener([self, action] {
                // The listener belongs to the button, so it checks that the panel still exists
                // before calling into it.
                if (self) (self.Get()->*action)();
            });
    };
    bind(btnNext, &GameWin::OnBtnNext);
    bind(btnUnlockReward, &GameWin::OnBtnUnlock);
    bind(btnNextClaim, &GameWin::OnBtnNextClaim);
}

void GameWin::OnEnable() {
    Component::OnEnable();
    // Next comes 0.75 s into the showing, whoever showed the panel's buttons before it.
    SetShown(btnNext, false);
    CheckNumberEnemyCatch();
    GlobalConfig* config = GlobalConfig::Instance();
    _itemUnlock = config ? config->GetItemReward() : nullptr;
    SetShown(rewardWorn, false);
    if (_itemUnlock) {
        if (img_reward) img_reward->SetSprite(_itemUnlock->previewWin);
        if (textRewardName) textRewardName->SetText(RewardName(*_itemUnlock));
        SetShown(btnUnlockReward, true);
    }
    SetShown(contentReward, _itemUnlock != nullptr);
    ShowProgress();
}

void GameWin::CheckNumberEnemyCatch() {
    const HiderCounter* tally = HiderCounter::Instance.Get();
    const GameManager* round = GameManager::Instance.Get();
    // countDot is one less than the number caught, so a missing tally reads as -1 and counts as no
    // catches. With countDot 4 and a target of 3, 5 were caught, 2 of them extra, and the default
    // bonus grows from 10 to 10 + 2 * 3 = 16.
    const int caught = (tally ? tally->countDot : -1) + 1;
    valueBonusMore = caught - (round ? round->targetCatchEnemy : 0);
    // The extra is added to the field itself, so this must run once per bonus. Missing the target
    // takes nothing away.
    if (valueBonusMore >= 1) valueBonusEnd += valueBonusMore * valueBonusPerEnemyCatch;
    if (textValueNextLevel)
        textValueNextLevel->SetText(std::string("+").append(std::to_string(valueBonusEnd)));
}

void GameWin::ShowProgress() {
    const GlobalConfig* config = GlobalConfig::Instance();
    const int perLevel = config ? config->percentBonusRewardPerGame : 35;
    // The first level cleared fills the bar at once, so a new player meets the reward early.
    // Levels count from 1, so it is the first level that takes this branch.
    if (stored::CurrentLevel() == 1 && PlayerPrefs::GetInt(kFirstClearKey, 0) != 1) {
        // The key is kept only once the item is given, so a run that ends mid-fill offers the
        // full bar again.
        _firstClear = true;
        res = 1.0f;
        StartCoroutine(IERunTextProgressPercent(0, 100, kProgressSeconds, nullptr));
    } else {
        stored::AddToCount(USER_DATA::UnlockReward, perLevel, stored::kMaxRewardProgress);
        const int progress = PlayerPrefs::GetInt(USER_DATA::UnlockReward, 0);
        res = static_cast<float>(progress) / 100.0f;
        StartCoroutine(
            IERunTextProgressPercent(progress - perLevel, progress, kProgressSeconds, nullptr));
    }
    if (res >= 1.0f) SetShown(btnUnlockReward, false);
    if (img_progress_reward) img_progress_reward->SetFillAmount(0.0f);
    FillTo(res, true);
    Ref<GameWin> self(*this);
    ComponentExtension::ActionWaitForSeconds(*this, kNextDelay, [self] {
        if (self) SetShown(self->btnNext, true);
    });
}

void GameWin::FillTo(float end, bool reactToEnd) {
    // With no image there is no tween to wait for, so a full bar takes effect at once.
    if (!img_progress_reward) {
        if (reactToEnd && res >= 1.0f) OnUnlockCompleted();
        return;
    }
    // The video path calls this while the first fill may still be running; ending that one leaves
    // a single tween driving the bar.
    _fill.Kill();
    _fill = UiTweens::Fill(*img_progress_reward, end, kProgressSeconds).SetEase(Ease::Linear);
    // OnBtnUnlock passes false because it completes the unlock itself.
    if (!reactToEnd) return;
    Ref<GameWin> self(*this);
    _fill.OnComplete([self] {
        GameWin* win = self.Get();
        // After an unlock by video, this handler must not bring the offer back.
        if (!win || win->_unlocked) return;
        if (win->res >= 1.0f) {
            win->OnUnlockCompleted();
        } else {
            SetShown(win->btnUnlockReward, true);
        }
    });
}

void GameWin::TakeFullBar() {
    if (res >= 1.0f) OnUnlockCompleted();
}

void GameWin::OnBtnNext() {
    if (_isClicked) return;
    _isClicked = true;
    // Next shows before the 2 s fill ends, and the next level loads before it would.
    TakeFullBar();
    FlyCoins();
    Pay(valueBonusEnd);
    ComponentExtension::ActionWaitForSeconds(*this, kNextDelay, [] {
        if (GameManager::Instance) GameManager::Instance->NextLevelButton();
    });
}

void GameWin::OnBtnNextClaim() {
    if (_isClicked) return;
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    _isClicked = true;
    Ref<GameWin> self(*this);
    ads->ShowRewardedVideo("ClaimCrurrencyEndGame", [self](bool success) {
        // The panel may be gone (the level left) or have paid by another way: nothing then.
        GameWin* win = self.Get();
        if (!win || win->_paid) return;
        if (!success) {
            // A video that did not play leaves the panel as it was: Next still pays the bonus.
            win->_isClicked = false;
            return;
        }
        const int bonus = win->valueBonusEnd;
        win->StartCoroutine(
            win->IEShowAnimRunTextCurrency(win->textValueNextLevel, bonus, 3 * bonus, 1.0f, [self] {
                GameWin* w = self.Get();
                if (!w) return;
                w->valueBonusEnd *= 3;
                w->TakeFullBar();
                w->FlyCoins();
                w->Pay(w->valueBonusEnd);
                ComponentExtension::ActionWaitForSeconds(*w, kNextDelay, [] {
                    if (GameManager::Instance) GameManager::Instance->NextLevelButton();
                });
            }));
    });
}

// _isClicked is left alone here, so Next and Claim stay usable while this video is pending.
void GameWin::OnBtnUnlock() {
    if (AudioManager::Instance) AudioManager::Instance->ButtonClickSound();
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    Ref<GameWin> self(*this);
    ads->ShowRewardedVideo("UnlockCharacterEndGame", [self](bool success) {
        GameWin* win = self.Get();
        if (!success || !win || win->_unlocked) return;
        SetShown(win->btnUnlockReward, false);
        win->FillTo(1.0f, false);
        win->OnUnlockCompleted();
    });
}

void GameWin::OnUnlockCompleted() {
    // Once a showing: the video and the full bar may both get here.
    if (_unlocked) return;
    _unlocked = true;
    PlayerPrefs::SetInt(USER_DATA::UnlockReward, 0);
    if (_firstClear) PlayerPrefs::SetInt(kFirstClearKey, 1);
    if (!_itemUnlock) return;
    _itemUnlock->SetBought();
    _itemUnlock->SetUsing();
    if (img_reward) img_reward->SetSprite(_itemUnlock->preview);
    Reveal();
    StartCoroutine(IERunTextProgressPercent(PlayerPrefs::GetInt(USER_DATA::UnlockReward, 0), 100,
                                            kProgressSeconds, [] {}));
}

// An item that turns up in silence reads as nothing won: the picture pops and the line under
// the bar says it is the player's and already on.
void GameWin::Reveal() {
    SetShown(rewardWorn, true);
    if (!img_reward || settings::ReducedMotion()) return;
    Transform& picture = img_reward->transform();
    picture.SetLocalScale(Vector3(kRevealFrom));
    Tweens::Scale(picture, Vector3(1.0f), kRevealSeconds).SetEase(Ease::OutBack);
}

std::string GameWin::RewardName(const IItem& item) {
    static constexpr const char* kKinds[] = {"SKIN", "HAT", "PET", "EMOJI"};
    const auto kind = static_cast<size_t>(item.category);
    std::string name = item.des;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kind >= std::size(kKinds)) return name;
    return name.empty() ? kKinds[kind] : name + " " + kKinds[kind];
}

void GameWin::Pay(int amount) {
    if (_paid) return;
    _paid = true;
    if (ScoreManager* score = ScoreManager::Instance.Get()) {
        score->IncrementToken(amount);
    } else {
        // A panel without the balance display still pays into the store.
        stored::AddToBalance(amount);
    }
}

Routine GameWin::IERunTextProgressPercent(int startPercent, int endPercent, float time,
                                          std::function<void()> callBack) {
    float i = 0.0f;
    const float rate = 1.0f / time;
    // The text is written before the test, so the frame in which i reaches 1 still shows the end
    // value. `time` must be above zero; 2 seconds gives a rate of 0.5 per second.
    do {
        i += Time::deltaTime() * rate;
        if (textProgressReward) {
            textProgressReward->SetText(std::to_string(Lerp(startPercent, endPercent, i)) + "%");
        }
        co_await NextFrame();
    } while (i < 1.0f);
    if (callBack) {
        co_await WaitForSeconds(1.0f);
        callBack();
    }
}

Routine GameWin::IEShowAnimRunTextCurrency(Ref<Text> textAnim, int startCurrency, int endCurrency,
                                           float time, std::function<void()> callBack) {
    float i = 0.0f;
    const float rate = 1.0f / time;
    int shownBefore = startCurrency;
    do {
        i += Time::deltaTime() * rate;
        const int showing = Lerp(startCurrency, endCurrency, i);
        AudioManager::CoinCount(shownBefore, showing);
        if (textAnim) textAnim->SetText(std::to_string(showing));
        co_await NextFrame();
    } while (i < 1.0f);
    if (callBack) {
        co_await WaitForSeconds(0.5f);
        callBack();
    }
}

void GameWin::FlyCoins() {
    const Vector2 from = ScreenCentre(textValueNextLevel);
    PlayCurrencyEffect(Vector3(from, 0.0f), Vector3(1.0f), nullptr);
}

void GameWin::PlayCurrencyEffect(const Vector3& startPositon, const Vector3& scale,
                                 std::function<void()> callback) {
    Ref<GameWin> self(*this);
    for (size_t k = 0; k < currencyIcons.size(); ++k) {
        // Drawn anew for each icon and multiplied by its index, so the first leaves without delay
        // and the rest may overtake each other: icon 2 starts after 0.2 to 0.6 s, icon 3 after 0.3
        // to 0.9 s.
        const float d = Random::Range(0.1f, 0.3f);
        Ref<RectTransform> icon = currencyIcons[k];
        ComponentExtension::ActionWaitForSeconds(
            *this, d * static_cast<float>(k), [self, icon, startPositon, scale] {
                if (self && icon) self->FlyIcon(*icon.Get(), startPositon, scale);
            });
    }
    if (callback) ComponentExtension::ActionWaitForSeconds(*this, 2.0f, std::move(callback));
}

void GameWin::FlyIcon(RectTransform& icon, const Vector3& from, const Vector3& scale) {
    // Placed and scaled before it is activated, so the coin does not flash up where its last
    // flight ended.
    icon.SetAnchoredPosition(AnchoredAt(icon, Vector2(from)));
    icon.transform().SetLocalScale(scale);
    icon.gameObject().SetActive(true);
    const ScoreManager* score = ScoreManager::Instance.Get();
    // Without a balance display the target equals the start, and the coin stays where it is until
    // it is hidden.
    const Vector2 to = score ? ScreenCentre(score->tokenText) : Vector2(from);
    Ref<GameObject> object(icon.gameObject());
    UiTweens::AnchorPos(icon, AnchoredAt(icon, to), kCoinFlySeconds)
        .SetEase(Ease::InOutElastic)
        .OnComplete([object] {
            if (object) object->SetActive(false);
        });
}

}  // namespace hideout
