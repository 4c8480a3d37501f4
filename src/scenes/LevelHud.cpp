#include "scenes/LevelHud.h"

#include <algorithm>
#include <cmath>

#include "economy/RewardButton.h"
#include "economy/ScoreManager.h"
#include "economy/StoredValues.h"
#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/DelayedReveal.h"
#include "framework/ui/ExitOnBackKey.h"
#include "framework/ui/UIHelper.h"
#include "framework/util/AppHelper.h"
#include "platform/core/Core.h"
#include "platform/render/Animation.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRenderer.h"
#include "rewards/GameWin.h"
#include "round/CaughtBeat.h"
#include "round/EndPanel.h"
#include "round/HiderCounter.h"
#include "round/SceneFade.h"
#include "round/SeekGoal.h"
#include "round/Timer.h"
#include "scenes/PopupTemplates.h"
#include "scenes/ShopLayout.h"
#include "scenes/UiKit.h"
#include "world/AudioManager.h"
#include "world/ColourBlindSwap.h"
#include "world/SoundManager.h"

namespace hideout {

using UiKit::Label;
using UiKit::Panel;
using UiKit::Picture;
using UiKit::TextButton;
using namespace UiKit::Look;

namespace {

constexpr const char* kDotTemplate = "UI/HiderDot";
constexpr const char* kGearIcon = "Gear";
// The tally's row at the top, the lowest of the HUD there in Seek.
const Vector2 kTallyAt(0.0f, -420.0f);
constexpr float kTallyHeight = 80.0f;

// Calls `action` on the live controller: a button outlives nothing, but a stale one does no
// harm either.
template <class Action>
std::function<void()> On(GameManager& round, Action action) {
    Ref<GameManager> target(round);
    return [target, action] {
        if (target) (target.Get()->*action)();
    };
}

// The same for the other components the screens' buttons call.
template <class Target, class Action>
std::function<void()> Bind(Target& component, Action action) {
    Ref<Target> target(component);
    return [target, action] {
        if (target) (target.Get()->*action)();
    };
}

// For the buttons whose handler makes no sound of its own: one click, on the run's persistent
// channels so that it is heard whole when the button changes the scene, and silent while the
// level is muted, as every other click is.
std::function<void()> Clicking(std::function<void()> action) {
    return [action = std::move(action)] {
        UiKit::PlayGameButton();
        action();
    };
}

// The button a keyboard player lands on when its screen opens.
GameObject& FirstFocus(GameObject& button) {
    if (Button* b = button.GetComponent<Button>()) b->SetFirstFocus(true);
    return button;
}

// A cog: eight square teeth round a ring, the hole left clear.
void PaintGear(ImDrawList& list, const ImVec2& min, const ImVec2& max, ImU32 color) {
    const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    const float body = radius * 0.72f;
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = static_cast<float>(tooth) * 3.14159265f / 4.0f;
        const ImVec2 along(std::cos(angle), std::sin(angle));
        const ImVec2 side(-along.y, along.x);
        const float half = radius * 0.16f;
        const auto at = [&](float out, float across) {
            return ImVec2(centre.x + along.x * out + side.x * across,
                          centre.y + along.y * out + side.y * across);
        };
        list.AddQuadFilled(at(body * 0.8f, -half), at(radius, -half), at(radius, half),
                           at(body * 0.8f, half), color);
    }
    list.AddCircle(centre, body * 0.68f, color, 24, body * 0.62f);
}

// A rounded bar on `holder`: a dark back and a child "Fill" of `color` that fills from the
// left; returns the fill.
Image& FillingBar(GameObject& holder, const std::string& name, const Vector2& size,
                  const Vector4& color) {
    const float round = size.y * 0.5f;
    Image& back = holder.AddComponent<Image>();
    back.SetSprite(Sprite::MakeRounded(name + "Back", round));
    back.SetColor(Vector4(0.0f, 0.0f, 0.0f, 0.45f));
    back.SetRaycastTarget(false);
    Image& fill = Picture(holder, "Fill", Sprite::MakeRounded(name + "Fill", round), kCentre,
                          Vector2(0.0f), size, color);
    fill.SetFillMethod(FillMethod::Horizontal);
    return fill;
}

void RegisterDot() {
    Resources::Register(kDotTemplate, [](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta(Vector2(64.0f));
        Image& ring = root.AddComponent<Image>();
        ring.SetSprite(Sprite::MakeCircle("Dot"));
        ring.SetColor(Vector4(1.0f, 1.0f, 1.0f, 0.85f));
        ring.SetRaycastTarget(false);
        Image& caught = Picture(root, "Caught", Sprite::MakeCircle("DotCaught"), kCentre,
                                Vector2(0.0f), Vector2(44.0f), kRed);
        // Told from a free hider's empty ring by shape too, for players who cannot tell red.
        Text& cross =
            Label(caught.gameObject(), "Cross", "X", kCentre, Vector2(0.0f), 40.0f, Vector2(44.0f));
        caught.gameObject().AddComponent<ColourBlindSwap>().safe = &cross.gameObject();
        caught.gameObject().SetActive(false);
        Text& bonus =
            Label(root, "Bonus", "+", kTopRight, Vector2(14.0f, 14.0f), 40.0f, Vector2(40.0f));
        bonus.SetColor(kGold);
        bonus.gameObject().SetActive(false);
    });
}

// A button's caption in its upper part and a smaller line of `text` under it, each in a band
// of its own so that neither runs into the other at any text size.
void TwoLineCaption(GameObject& button, const std::string& name, const std::string& text,
                    float fontSize) {
    const Vector2 size = button.GetComponent<RectTransform>()->sizeDelta();
    const float margin = size.y * 0.06f;
    const float lineHeight = fontSize * 1.4f;
    const float width = size.x - 2.0f * margin;
    if (Transform* caption = button.transform().Find("Text")) {
        GameObject& o = caption->gameObject();
        UiKit::Place(o, button, kTop, Vector2(0.0f, -margin),
                     Vector2(width, size.y - lineHeight - 2.0f * margin));
        o.GetComponent<Text>()->SetFontSize((size.y - lineHeight) * 0.6f);
    }
    Label(button, name, text, kBottom, Vector2(0.0f, margin), fontSize, Vector2(width, lineHeight));
}

void BuildStartPanel(GameObject& canvas, GameManager& round) {
    // A light veil: the level shows through, the words stand out. Each role says its goal
    // in a line on its own button.
    GameObject& panel = Panel(canvas, "StartPanel", 0.35f);
    round.startPanel = &panel;
    // Leaving the game from its home screen asks first.
    panel.AddComponent<ExitOnBackKey>();
    // Above the walls offer, which sits between it and the role buttons.
    Label(panel, "Title", "HIDE OR SEEK?", kCentre, Vector2(0.0f, -300.0f), 84.0f);
    GameObject& hide =
        FirstFocus(TextButton(panel, "HideButton", "HIDE", kBottom, Vector2(-250.0f, 170.0f),
                              Vector2(440.0f, 190.0f), kBlue, On(round, &GameManager::HideButton)));
    GameObject& seek =
        TextButton(panel, "SeekButton", "SEEK", kBottom, Vector2(250.0f, 170.0f),
                   Vector2(440.0f, 190.0f), kRed, On(round, &GameManager::SeekButton));
    TwoLineCaption(hide, "HideLine", "Stay out of sight", 32.0f);
    TwoLineCaption(seek, "SeekLine", "Find the hiders", 32.0f);
    TextButton(panel, "SkinsButton", "SKINS", kTopRight, Vector2(-40.0f, -230.0f),
               Vector2(220.0f, 120.0f), kGrey, On(round, &GameManager::SkinsButton));
    // The currency button: a video for coins, under the skins button.
    TextButton(panel, "RewardButton", "+", kTopRight, Vector2(-40.0f, -380.0f),
               Vector2(220.0f, 120.0f), kGold,
               [] {
                   if (RewardButton::Instance) RewardButton::Instance->ShowRewardVideo();
               })
        .AddComponent<RewardButton>();
    GameObject& audio =
        TextButton(panel, "AudioButton", "SOUND", kTopLeft, Vector2(40.0f, -230.0f),
                   Vector2(220.0f, 120.0f), kGrey, On(round, &GameManager::AudioButton));
    // Takes the sound button's place while the sound is off: opaque and of the button's own
    // shape, so that SOUND never shows through MUTED.
    Image& mute = Picture(audio, "MuteImage", audio.GetComponent<Image>()->sprite(), kCentre,
                          Vector2(0.0f), Vector2(220.0f, 120.0f), Vector4(0.1f, 0.1f, 0.12f, 1.0f));
    Label(mute.gameObject(), "Text", "MUTED", kCentre, Vector2(0.0f), 46.0f,
          Vector2(220.0f, 120.0f))
        .SetColor(kRed);
    round.muteImage = &mute.gameObject();
    // Above the banner (80 units tall on a 20:9 phone) and below HIDE and SEEK.
    TextButton(panel, "PrivacyButton", "PRIVACY", kBottomLeft, Vector2(40.0f, 90.0f),
               Vector2(230.0f, 72.0f), kGrey, Clicking(&AppHelper::GoToPolicyLink));
    TextButton(panel, "FeedbackButton", "FEEDBACK", kBottomRight, Vector2(-40.0f, 90.0f),
               Vector2(230.0f, 72.0f), kGrey, Clicking(&AppHelper::SendEmail));
    // The settings, under the sound button: a gear drawn by the UI layer.
    UiRenderer::SetIconPainter(kGearIcon, &PaintGear);
    GameObject& gear = TextButton(
        panel, "SettingsButton", "", kTopLeft, Vector2(40.0f, -380.0f), Vector2(220.0f, 120.0f),
        kGrey, Clicking([] { UIHelper::ShowPopUp(CONFIG_POPUP::Setting_Popup); }));
    Picture(gear, "Gear", Sprite::MakeIcon(kGearIcon), kCentre, Vector2(0.0f), Vector2(96.0f),
            Vector4(1.0f))
        .SetRaycastTarget(false);
}

// A plain colour over the whole of `parent` that takes no taps.
Image& Cover(GameObject& parent, const std::string& name, const Vector4& color) {
    GameObject& o = GameObject::Create(name);
    UiKit::Fill(o, parent);
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The catch said at once, under the lose panel that fades in over it: a flash over the
// whole screen and the word over the close-up.
void BuildCaughtBeat(GameObject& canvas) {
    GameObject& holder = GameObject::Create("CaughtBeat");
    UiKit::Fill(holder, canvas);
    CaughtBeat& beat = holder.AddComponent<CaughtBeat>();
    Image& white = Cover(holder, "Flash", Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    white.gameObject().SetActive(false);
    beat.flash = &white;
    Text& word = Label(holder, "Word", "CAUGHT!", kCentre, Vector2(0.0f, 420.0f), 150.0f,
                       Vector2(1000.0f, 220.0f));
    word.SetColor(kRed);
    word.SetBold(true);
    word.gameObject().SetActive(false);
    beat.word = &word.gameObject();
}

// Over everything, last: the level comes in from black and goes out to it.
void BuildSceneFade(GameObject& canvas) {
    GameObject& holder = GameObject::Create("SceneFade");
    UiKit::Fill(holder, canvas);
    SceneFade& fade = holder.AddComponent<SceneFade>();
    fade.cover = &Cover(holder, "Cover", Vector4(0.02f, 0.02f, 0.04f, 1.0f));
}

void BuildEndPanel(GameObject& canvas, GameManager& round) {
    GameObject& panel = Panel(canvas, "EndPanel", 0.8f);
    round.endPanel = &panel;
    // The catch gets its beat: the camera closes in on the caught player before the panel
    // fades in over it.
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<DelayedReveal>();
    Label(panel, "Title", "YOU LOST", kCentre, Vector2(0.0f, 480.0f), 110.0f).SetColor(kRed);
    Text& reason =
        Label(panel, "Reason", "", kCentre, Vector2(0.0f, 330.0f), 60.0f, Vector2(1000.0f, 100.0f));
    round.reviveButton = &FirstFocus(TextButton(panel, "ReviveButton", "REVIVE (VIDEO)", kCentre,
                                                Vector2(0.0f, 120.0f), Vector2(640.0f, 180.0f),
                                                kGreen, On(round, &GameManager::Revive)));
    // The lose panel's other offers sit here.
    GameObject& offers = GameObject::Create("Offers");
    UiKit::Place(offers, panel, kCentre, Vector2(0.0f, -150.0f), Vector2(900.0f, 300.0f));
    EndPanel& offer = panel.AddComponent<EndPanel>();
    offer.reasonText = &reason;
    const Vector2 size(860.0f, 130.0f);
    offer.ignoredWall =
        &TextButton(offers, "IgnoredWallButton", "WALK THROUGH WALLS (VIDEO)", kTop, Vector2(0.0f),
                    size, kBlue, Bind(offer, &EndPanel::IgnoredWallBtn));
    offer.extraTime = &TextButton(offers, "ExtraTimeButton", "EXTRA TIME (VIDEO)", kTop,
                                  Vector2(0.0f), size, kBlue, Bind(offer, &EndPanel::ExtraTimeBtn));
    TextButton(offers, "SkipButton", "SKIP LEVEL (VIDEO)", kBottom, Vector2(0.0f), size, kGold,
               Bind(offer, &EndPanel::SkipBtn));
    TextButton(panel, "RestartButton", "RESTART", kBottom, Vector2(0.0f, 240.0f),
               Vector2(520.0f, 160.0f), kGrey, On(round, &GameManager::RestartButton));
    // Shown by the first loss: each showing counts toward the offers' limit.
    panel.SetActive(false);
}

// The level's bonus and the reward progress, run by GameWin; the buttons are bound by it.
void BuildClearedPanel(GameObject& canvas, GameManager& round) {
    GameObject& panel = Panel(canvas, "ClearedPanel", 0.35f);
    round.clearedPanel = &panel;
    Label(panel, "Title", "LEVEL CLEARED!", kCentre, Vector2(0.0f, 560.0f), 100.0f).SetColor(kGold);
    GameWin& win = panel.AddComponent<GameWin>();

    GameObject& bonus = GameObject::Create("Bonus");
    UiKit::Place(bonus, panel, kCentre, Vector2(0.0f, 400.0f), Vector2(520.0f, 150.0f));
    Picture(bonus, "Coin", Sprite::MakeCircle("BonusCoin"), Vector2(0.0f, 0.5f),
            Vector2(40.0f, 0.0f), Vector2(110.0f), kGold);
    Text& value = Label(bonus, "TextValueNextLevel", "+10", Vector2(1.0f, 0.5f),
                        Vector2(-20.0f, 0.0f), 110.0f, Vector2(340.0f, 150.0f));
    value.SetColor(kGold);
    win.textValueNextLevel = &value;

    // The reward section, shown only while an item is left to offer.
    GameObject& reward = GameObject::Create("Reward");
    UiKit::Place(reward, panel, kCentre, Vector2(0.0f, -10.0f), Vector2(900.0f, 600.0f));
    win.contentReward = &reward;
    // Top to bottom: the item's picture and name, the bar, then UNLOCK NOW, whose place says
    // that the item is worn once it is won.
    Image& frame = Picture(reward, "Frame", Sprite::MakeRounded("RewardFrame", 40.0f), kTop,
                           Vector2(0.0f, 0.0f), Vector2(300.0f), Vector4(1.0f, 1.0f, 1.0f, 0.18f));
    win.img_reward = &Picture(frame.gameObject(), "ImgReward", Sprite::MakeRect("Reward"), kCentre,
                              Vector2(0.0f), Vector2(260.0f), Vector4(1.0f));
    win.textRewardName = &Label(reward, "RewardName", "", kCentre, Vector2(0.0f, -45.0f), 52.0f,
                                Vector2(900.0f, 80.0f));
    GameObject& bar = GameObject::Create("Progress");
    UiKit::Place(bar, reward, kCentre, Vector2(0.0f, -135.0f), Vector2(760.0f, 70.0f));
    Image& fill = FillingBar(bar, "Progress", Vector2(760.0f, 70.0f), kGreen);
    fill.SetFillAmount(0.0f);
    win.img_progress_reward = &fill;
    win.textProgressReward =
        &Label(bar, "TextProgress", "0%", kCentre, Vector2(0.0f), 52.0f, Vector2(760.0f, 70.0f));
    GameObject& unlock = TextButton(reward, "UnlockButton", "UNLOCK NOW (VIDEO)", kBottom,
                                    Vector2(0.0f, 0.0f), Vector2(640.0f, 120.0f), kBlue, [] {});
    unlock.SetActive(false);
    win.btnUnlockReward = &unlock;
    Text& worn = Label(reward, "RewardWorn", "YOURS, NOW WORN!", kBottom, Vector2(0.0f), 60.0f,
                       Vector2(900.0f, 120.0f));
    worn.SetColor(kGold);
    worn.gameObject().SetActive(false);
    win.rewardWorn = &worn.gameObject();

    GameObject& claim = TextButton(panel, "ClaimButton", "CLAIM x3 (VIDEO)", kBottom,
                                   Vector2(0.0f, 470.0f), Vector2(640.0f, 170.0f), kGold, [] {});
    win.btnNextClaim = &claim;
    GameObject& next = TextButton(panel, "NextLevelButton", "NEXT", kBottom, Vector2(0.0f, 280.0f),
                                  Vector2(480.0f, 150.0f), kGreen, [] {});
    next.SetActive(false);
    FirstFocus(next);
    win.btnNext = &next;
    round.nextLevelButton = &next;
    GameObject& replay =
        TextButton(panel, "ReplayButton", "REPLAY", kBottom, Vector2(0.0f, 80.0f),
                   Vector2(400.0f, 130.0f), kGrey, Clicking(On(round, &GameManager::ReplayButton)));
    replay.SetActive(false);
    round.replayButton = &replay;

    // The coins that fly to the balance, over everything on the panel.
    GameObject& coins = GameObject::Create("CurrencyIcons");
    UiKit::Fill(coins, panel);
    for (int k = 0; k < 8; ++k) {
        Image& coin = Picture(coins, "Coin" + std::to_string(k), Sprite::MakeCircle("FlyingCoin"),
                              Vector2(0.0f), Vector2(0.0f), Vector2(70.0f), kGold);
        coin.gameObject().SetActive(false);
        win.currencyIcons.emplace_back(coin.gameObject().GetComponent<RectTransform>());
    }
    // Shown by a won round: each showing is one level's bonus.
    panel.SetActive(false);
}

void BuildSkinsPanel(GameObject& canvas, GameManager& round) {
    GameObject& panel = Panel(canvas, "SkinsPanel", 0.0f);
    round.skinsPanel = &panel;
    // The panel sells hats, pets and emojis too: its title names the whole shop, and the tabs
    // name what is on show.
    Label(panel, "Title", "SHOP", kTop, Vector2(0.0f, -290.0f), 96.0f);
    BuildShop(panel);
    // Shown by the skins button: the shop builds its lists the first time, not with the level.
    panel.SetActive(false);
}

void BuildPausedPanel(GameObject& canvas, GameManager& round) {
    GameObject& panel = Panel(canvas, "PausedPanel", 0.88f);
    round.pausedPanel = &panel;
    Label(panel, "Title", "PAUSED", kCentre, Vector2(0.0f, 380.0f), 110.0f);
    FirstFocus(TextButton(panel, "ResumeButton", "RESUME", kCentre, Vector2(0.0f, 60.0f),
                          Vector2(560.0f, 180.0f), kGreen,
                          Clicking(On(round, &GameManager::ResumeButton))));
    TextButton(panel, "HomeButton", "HOME", kCentre, Vector2(0.0f, -180.0f),
               Vector2(560.0f, 160.0f), kGrey, Clicking(On(round, &GameManager::HomeButton)));
}

void BuildClock(GameObject& canvas, int roundLength, Counter& counter) {
    GameObject& clock = GameObject::Create("Timer");
    UiKit::Place(clock, canvas, kTop, Vector2(0.0f, -270.0f), Vector2(720.0f, 56.0f));
    Image& fill = FillingBar(clock, "Timer", Vector2(720.0f, 56.0f), kGold);
    // Under the bar and above the tally's row, where the Seek goal shows.
    Label(clock, "TimeText", std::to_string(roundLength), kCentre, Vector2(0.0f, -72.0f), 64.0f,
          Vector2(300.0f, 80.0f));
    Timer& timer = clock.AddComponent<Timer>();
    timer.endAfterSeconds = roundLength;
    timer.timerFillImage = &fill;
    counter.timer = &clock;

    // Below the middle: clear of the digit over a head and of the tally at the top.
    Text& hideText = Label(canvas, "HideCounterText", "", kBottom, Vector2(0.0f, 760.0f), 76.0f,
                           Vector2(1000.0f, 120.0f));
    hideText.SetColor(kGold);
    counter.hideCounterText = &hideText;
}

void BuildTally(GameObject& canvas) {
    RegisterDot();
    GameObject& tally = GameObject::Create("HiderCounter");
    UiKit::Place(tally, canvas, kTop, kTallyAt, Vector2(900.0f, kTallyHeight));
    GameObject& dots = GameObject::Create("Dots");
    UiKit::Fill(dots, tally);
    dots.AddComponent<HorizontalLayoutGroup>().spacing = 18.0f;
    HiderCounter& counter = tally.AddComponent<HiderCounter>();
    counter.parentDot = &dots;
    counter.dotPerfabs = Resources::Load(kDotTemplate);
}

// The Seek goal at the release, on the tally's row and over its dots, on a dark pill so it
// reads over them: the shots keep the player's head under the tally, so there it can never
// cover the player, and the camera need not move for it. Built after the tally, to be drawn
// over it.
void BuildSeekGoal(GameObject& canvas, Counter& counter) {
    // As wide as nine dots and tall enough to take their bonus marks, its lower edge on the
    // dots' own.
    const Vector2 size(760.0f, 96.0f);
    GameObject& goal = GameObject::Create("SeekGoal");
    UiKit::Place(goal, canvas, kTop, kTallyAt + Vector2(0.0f, (size.y - kTallyHeight) * 0.5f),
                 size);
    SeekGoal& seekGoal = goal.AddComponent<SeekGoal>();
    Image& pill = Picture(goal, "Banner", Sprite::MakeRounded("SeekGoalBack", size.y * 0.5f),
                          kCentre, Vector2(0.0f), size, Vector4(0.0f, 0.0f, 0.0f, 0.8f));
    Text& line = Label(pill.gameObject(), "GoalText", "", kCentre, Vector2(0.0f), 68.0f, size);
    line.SetColor(kGold);
    seekGoal.banner = &pill.gameObject();
    seekGoal.goalText = &line;
    pill.gameObject().SetActive(false);
    counter.seekGoal = &seekGoal;
}

void BuildBoostButtons(GameObject& canvas, SkillManager& skills) {
    const Vector2 size(230.0f, 150.0f);
    skills.btnUpdateSpeed =
        &TextButton(canvas, "BtnUpdateSpeed", "SPEED", kBottomLeft, Vector2(40.0f, 420.0f), size,
                    kGreen, Bind(skills, &SkillManager::UseUpdateSpeed));
    skills.btnUpdateVision =
        &TextButton(canvas, "BtnUpdateVision", "VISION", kBottomLeft, Vector2(40.0f, 420.0f), size,
                    kBlue, Bind(skills, &SkillManager::UseUpdateVision));
    for (const Ref<GameObject>* button : {&skills.btnUpdateSpeed, &skills.btnUpdateVision}) {
        (*button)->SetActive(false);
    }
}

// Its walk through walls starts with the next role, so it is offered between the title and the
// role buttons and goes with them; once paid for, its place says so for the rest of the scene.
void BuildIgnoredWallOffer(GameObject& startPanel, SkillManager& skills) {
    const Vector2 at(0.0f, 400.0f);
    const Vector2 size(640.0f, 150.0f);
    GameObject& button = TextButton(startPanel, "BtnUpdateIgnoredWall", "GHOST (VIDEO)", kBottom,
                                    at, size, kGrey, Bind(skills, &SkillManager::UseIgnoredWall));
    skills.btnUpdateIgnoredWall = &button;
    // The caption a line up, the offer under it, as on the role buttons.
    TwoLineCaption(button, "OfferLine", SkillManager::IgnoredWallOffer(), 34.0f);
    Text& bought = Label(startPanel, "IgnoredWallBought", "", kBottom, at, 40.0f, size);
    bought.SetColor(kGold);
    bought.gameObject().SetActive(false);
    skills.textIgnoredWall = &bought;
}

// The balance, top right, on every screen of the level.
void BuildBalance(GameObject& canvas) {
    GameObject& balance = GameObject::Create("Balance");
    UiKit::Place(balance, canvas, kTopRight, Vector2(-40.0f, -50.0f), Vector2(300.0f, 110.0f));
    Image& back = balance.AddComponent<Image>();
    back.SetSprite(Sprite::MakeRounded("BalanceBack", 55.0f));
    back.SetColor(Vector4(0.0f, 0.0f, 0.0f, 0.35f));
    back.SetRaycastTarget(false);
    Picture(balance, "Coin", Sprite::MakeCircle("Coin"), Vector2(0.0f, 0.5f), Vector2(14.0f, 0.0f),
            Vector2(80.0f), kGold);
    Text& label = Label(balance, "TokenText", "", Vector2(1.0f, 0.5f), Vector2(-20.0f, 0.0f), 72.0f,
                        Vector2(190.0f, 110.0f));
    label.SetAlignment(TextAnchor::MiddleRight);
    label.gameObject().AddComponent<Animation>().AddClip("TokenPop", 0.3f);
    ScoreManager& score = balance.AddComponent<ScoreManager>();
    score.tokenText = &label;
}

// The first level teaches the drag: a finger that slides side to side over the words. Under
// every panel, so a panel hides it.
void BuildTutorialHand(GameObject& canvas) {
    GameObject& tutorial = GameObject::Create("TutorialHand");
    UiKit::Place(tutorial, canvas, kBottom, Vector2(0.0f, 520.0f), Vector2(700.0f, 200.0f));
    tutorial.SetTag("Tutorial");
    Image& finger =
        Picture(tutorial, "Finger", Sprite::MakeCircle("Hand"), kCentre, Vector2(-160.0f, 0.0f),
                Vector2(110.0f), Vector4(1.0f, 1.0f, 1.0f, 0.9f));
    finger.SetRaycastTarget(false);
    Picture(finger.gameObject(), "Tip", Sprite::MakeCircle("HandTip"), kCentre, Vector2(0.0f),
            Vector2(46.0f), Vector4(0.25f, 0.55f, 1.0f, 0.9f))
        .SetRaycastTarget(false);
    UiTweens::AnchorPos(*finger.gameObject().GetComponent<RectTransform>(), Vector2(160.0f, 0.0f),
                        0.8f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);
    // Between the boost button at the left and as wide a margin on the right.
    Label(tutorial, "Text", "DRAG TO MOVE", kCentre, Vector2(0.0f, -120.0f), 56.0f,
          Vector2(500.0f, 90.0f));
}

}  // namespace

void BuildLevelHud(const LevelData& level, GameManager& round, Counter& counter,
                   SkillManager& skills) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();

    // Under the balance and between the buttons of the top corners, at any text size.
    round.tempLevelText = &Label(canvas, "LevelText", "LEVEL", kTop, Vector2(0.0f, -168.0f), 96.0f,
                                 Vector2(540.0f, 100.0f));
    BuildClock(canvas, level.endAfterSeconds, counter);
    BuildTally(canvas);
    BuildSeekGoal(canvas, counter);
    BuildBoostButtons(canvas, skills);
    if (stored::CurrentLevel() == 1) BuildTutorialHand(canvas);
    BuildBalance(canvas);
    round.pauseButton =
        &TextButton(canvas, "PauseButton", "II", kTopLeft, Vector2(40.0f, -40.0f),
                    Vector2(130.0f, 130.0f), kGrey, Clicking(On(round, &GameManager::PauseButton)));
    BuildStartPanel(canvas, round);
    BuildIgnoredWallOffer(*round.startPanel, skills);
    BuildCaughtBeat(canvas);
    BuildEndPanel(canvas, round);
    BuildClearedPanel(canvas, round);
    BuildSkinsPanel(canvas, round);
    BuildPausedPanel(canvas, round);
    BuildPopupLayer(canvas);
    BuildSceneFade(canvas);
}

}  // namespace hideout
