/*
 * Drives LocalAds through a headless engine, stepping time forward, and checks what the game hears
 * and sees of the ad cards. Use builds a LocalAds with a chosen outcome and pacing and attaches it
 * to the engine; the tests then ask for a card, step, and look at the card on show, the counts and
 * the answers collected in heard. The PrefsStore outlives a single LocalAds, which is how a
 * finished play carries over from one to the next.
 */
#include "platform/services/LocalAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestClips.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Counts the game's frames and hears the app's pause, as the game's components would.
class GameClock : public Component {
public:
    int updates = 0;
    std::vector<bool> pauses;
    void Update() override {
        Component::Update();
        ++updates;
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class LocalAdsTest : public HeadlessFixture {
protected:
    // Pacing is off unless a test is about it: the cards themselves are under test.
    void Use(AdsChoice choice, const AdPacing& pacing = AdPacing::Off()) {
        // A new LocalAds starts with fresh counts but shares the store, so calling Use twice acts
        // like two runs on one install.
        ads = std::make_shared<LocalAds>(choice, pacing, store.get());
        LocalAds::Attach(*engine, ads);
    }
    // Asks for an interstitial; whether one showed. One that shows is sat out to its close.
    bool Interstitial() {
        // Whether a card shows is settled inside the call, so card() can be asked without a step.
        // The wait below relies on the card closing by itself, as it does under Grant.
        ads->ShowInterstitial("Home", nullptr);
        if (ads->card() != LocalAds::Card::Interstitial) return false;
        while (ads->card() != LocalAds::Card::None) Step();
        return true;
    }
    // Asks for a video; `heard` gets "yes" or "no" when its outcome comes.
    void Ask(const std::string& who = "") {
        ads->ShowRewardedVideo([this, who] { heard.push_back(who + "yes"); },
                               [this, who] { heard.push_back(who + "no"); }, "Revive");
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    std::shared_ptr<LocalAds> ads;
    std::vector<std::string> heard;
};

// The level a device hears at the end of its next buffer.
float Heard() {
    std::vector<float> out(2 * 480);
    AudioMixer::Get().Render(out);
    return out.back();
}

TEST_F(LocalAdsTest, AnAdFadesTheSoundOutAndBackInAndWhatItCutStaysCut) {
    Use(AdsChoice::Grant);
    AudioMixer::Get().ListenWithoutDevice();
    AudioSource& music = GameObject::Create("Music").AddComponent<AudioSource>();
    music.clip = ConstantClip(1.0, 0.25f);
    music.loop = true;
    music.Play();
    AudioSource& jingle = GameObject::Create("Jingle").AddComponent<AudioSource>();
    jingle.clip = ConstantClip(4.0, 0.25f);
    jingle.Play();
    jingle.PlayOneShot(ConstantClip(4.0, 0.25f));
    Step();
    // Three constant levels of 0.25 add up: the looping music, the jingle and the one-shot.
    ASSERT_NEAR(Heard(), 0.75f, 1e-3f);

    ads->ShowInterstitial("Home", nullptr);
    ASSERT_EQ(ads->card(), LocalAds::Card::Interstitial);
    // Two frames into the fade the level has left 0.75 but is still above 0.3; an abrupt mute
    // would read 0 here.
    Step(2);
    const float fading = Heard();
    EXPECT_GT(fading, 0.3f) << "the ad cut the sound dead";
    EXPECT_LT(fading, 0.75f) << "the ad did not turn the sound down";
    StepSeconds(0.5);
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_TRUE(music.isPlaying());

    while (ads->card() != LocalAds::Card::None) Step();
    Step(2);
    const float rising = Heard();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.25f);
    StepSeconds(0.5);
    EXPECT_NEAR(Heard(), 0.25f, 1e-3f) << "only the music comes back";
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_EQ(jingle.oneShotCount(), 0);
}

TEST_F(LocalAdsTest, WithNoVideoReadyARequestFailsBeforeItReturns) {
    Use(AdsChoice::Grant);
    // The failure callback runs inside the call: no frame is stepped between Ask and the check.
    // Loading takes more than 0.5 s and is done by the 1.1 s reached at rewardedReady below.
    Ask();  // nothing loaded yet
    EXPECT_EQ(heard, std::vector<std::string>{"no"});
    ads->LoadRewardedVideo();
    StepSeconds(0.5);
    Ask();  // still loading
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "no"}));
    EXPECT_EQ(ads->card(), LocalAds::Card::None);
    StepSeconds(0.6);
    EXPECT_TRUE(ads->rewardedReady());

    Use(AdsChoice::Unavailable);
    ads->LoadRewardedVideo();
    StepSeconds(2.0);
    heard.clear();
    Ask();
    EXPECT_EQ(heard, std::vector<std::string>{"no"});
}

TEST_F(LocalAdsTest, EachChoiceEndsTheVideoItsWayAndTheNextOneLoadsByItself) {
    struct Case {
        AdsChoice choice;
        double closesAfter;
        const char* outcome;
        int granted;
    };
    for (const Case& c : {Case{AdsChoice::Grant, LocalAds::kRewardedSeconds, "yes", 1},
                          Case{AdsChoice::Decline, LocalAds::kDeclineSeconds, "no", 0}}) {
        SCOPED_TRACE(c.outcome);
        Use(c.choice);
        heard.clear();
        ads->LoadRewardedVideo();
        StepSeconds(1.0);
        Ask();
        EXPECT_TRUE(heard.empty()) << "the video is on show";
        EXPECT_EQ(ads->card(), LocalAds::Card::Rewarded);
        // Checking 0.1 s before the expected end and again 0.1 s after it pins the closing to that
        // window.
        StepSeconds(c.closesAfter - 0.1);
        EXPECT_TRUE(heard.empty());
        StepSeconds(0.2);
        EXPECT_EQ(heard, std::vector<std::string>{c.outcome});
        EXPECT_EQ(ads->counts().rewarded, 1);
        EXPECT_EQ(ads->counts().granted, c.granted);
        // Showing the video used it up. No LoadRewardedVideo follows, so the one ready after
        // kLoadSeconds was loaded by the service itself.
        EXPECT_FALSE(ads->rewardedReady());
        StepSeconds(LocalAds::kLoadSeconds + 0.05);
        EXPECT_TRUE(ads->rewardedReady());
    }
}

TEST_F(LocalAdsTest, ASecondRequestTakesOverTheVideoAndOnlyItsCallerHears) {
    Use(AdsChoice::Grant);
    ads->LoadRewardedVideo();
    StepSeconds(1.0);
    Ask("first:");
    Ask("second:");
    StepSeconds(LocalAds::kRewardedSeconds + 0.1);
    // The first caller gets no answer at all, not even a no, while counts() still has both
    // showings.
    EXPECT_EQ(heard, std::vector<std::string>{"second:yes"});
    EXPECT_EQ(ads->counts().rewarded, 2);
    EXPECT_EQ(ads->counts().granted, 1);
}

TEST_F(LocalAdsTest, TheGameStandsStillBehindAFullScreenCardAndGoesOnAfter) {
    Use(AdsChoice::Grant);
    GameClock& clock = GameObject::Create("Clock").AddComponent<GameClock>();
    Step();
    ads->ShowInterstitial("Home", nullptr);
    // Taken after the card is up and with no step in between, so even one frame of game time
    // during the card would show as a difference.
    const double time = Time::time();
    const int updates = clock.updates;
    StepSeconds(1.0);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(clock.updates, updates);
    EXPECT_EQ(clock.pauses, std::vector<bool>{true});
    while (ads->card() != LocalAds::Card::None) Step();
    EXPECT_EQ(clock.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(Time::time(), time);
    Step(2);
    EXPECT_EQ(clock.updates, updates + 2);
    EXPECT_NEAR(Time::time(), time + 2 * Engine::kDefaultFrameDelta, 1e-6);
    EXPECT_EQ(ads->counts().interstitials, 1);
}

TEST_F(LocalAdsTest, APlayerIsPaidOnlyForAVideoWatchedToTheEnd) {
    Use(AdsChoice::Player);
    ads->LoadRewardedVideo();
    StepSeconds(1.0);
    Ask();
    // Closed a second before its end, the first video answers no. The second is left 3 s past its
    // end, is still up, and has answered yes once it is closed.
    StepSeconds(LocalAds::kRewardedSeconds - 1.0);
    ads->Close();
    StepSeconds(LocalAds::kLoadSeconds);
    Ask();
    StepSeconds(LocalAds::kRewardedSeconds + 3.0);
    EXPECT_EQ(ads->card(), LocalAds::Card::Rewarded) << "it waits for the player's close";
    ads->Close();
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "yes"}));

    ads->ShowInterstitial("Home", nullptr);
    StepSeconds(1.0);
    ads->Close();
    EXPECT_EQ(ads->card(), LocalAds::Card::Interstitial) << "not before two seconds";
    StepSeconds(1.1);
    ads->Close();
    EXPECT_EQ(ads->card(), LocalAds::Card::None);
}

// Each rule of the pacing on its own, the others off: it holds a request back, and lets the
// next through once it is met.
TEST_F(LocalAdsTest, EachPacingRuleHoldsAnInterstitialBackUntilItIsMet) {
    // Takes a pointer to a member of AdPacing and sets that one rule on top of Off(); auto lets it
    // serve whole counts and seconds alike.
    auto only = [](auto field, auto value) {
        AdPacing pacing = AdPacing::Off();
        pacing.*field = value;
        return pacing;
    };
    auto watchVideo = [this] {
        ads->LoadRewardedVideo();
        StepSeconds(LocalAds::kLoadSeconds);
        Ask();
        StepSeconds(LocalAds::kRewardedSeconds + 0.1);
        ASSERT_EQ(heard.back(), "yes");
    };
    // before brings the rule to the point where it holds a request back, and meet satisfies it.
    // For one in three, before shows a card, the loop's own request is the first one held, meet's
    // is the second, and the third goes through.
    struct Case {
        const char* rule;
        AdPacing pacing;
        std::function<void()> before;
        std::function<void()> meet;
    };
    const Case cases[] = {
        {"a finished play first", only(&AdPacing::completedPlaysBefore, 1), [] {},
         [this] { ads->ReportCompletedPlay(); }},
        {"one in three requests", only(&AdPacing::requestsPerInterstitial, 3),
         [this] { EXPECT_TRUE(Interstitial()) << "the run's first request"; },
         [this] { EXPECT_FALSE(Interstitial()) << "the second after it"; }},
        {"90 s after the last", only(&AdPacing::secondsBetweenInterstitials, 90.0),
         [this] {
             EXPECT_TRUE(Interstitial());
             StepSeconds(89.0);
         },
         [this] { StepSeconds(2.0); }},
        {"60 s after a video", only(&AdPacing::secondsAfterRewarded, 60.0),
         [&] {
             watchVideo();
             StepSeconds(59.0);
         },
         [this] { StepSeconds(2.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Finished plays are kept in the store, so a case would otherwise start from what the one
        // before it left there.
        store->DeleteAll();
        Use(AdsChoice::Grant, c.pacing);
        c.before();
        EXPECT_FALSE(Interstitial());
        EXPECT_EQ(ads->counts().paced, 1);
        c.meet();
        EXPECT_TRUE(Interstitial());
    }
}

TEST_F(LocalAdsTest, TheDefaultPacingLetsOneInThreeLevelStartsThroughAfterTheFirstRound) {
    Use(AdsChoice::Grant, AdPacing{});
    EXPECT_FALSE(Interstitial()) << "a new install that has finished no round";
    ads->ReportCompletedPlay();
    // A round finished in an earlier run counts: the store keeps it.
    Use(AdsChoice::Grant, AdPacing{});
    std::string shown;
    for (int start = 0; start < 9; ++start) {
        shown += Interstitial() ? 'x' : '.';
        StepSeconds(100.0);
    }
    // With 100 s between starts the 90 s rule is met each time, so this pattern comes from the
    // one-in-three rule alone.
    EXPECT_EQ(shown, "x..x..x..");
    // Quick level starts never bring two within 90 s, however many requests came between.
    std::string quick;
    for (int start = 0; start < 9; ++start) {
        quick += Interstitial() ? 'x' : '.';
        StepSeconds(25.0);
    }
    // Starts come 25 s apart here. After a card, the requests at 25 and 50 s fall to the
    // one-in-three rule, the third at 75 s has the count but not the 90 s, and the fourth at 100 s
    // shows.
    EXPECT_EQ(quick, "x...x...x");

    // The pacing never touches the rewarded videos.
    ads->LoadRewardedVideo();
    StepSeconds(LocalAds::kLoadSeconds);
    Ask();
    StepSeconds(LocalAds::kRewardedSeconds + 0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"yes"});
}

// A card's input goes through the input layer: a recording keeps the press that closed it,
// and a replay fed only those events closes the card at the same frame.
TEST_F(LocalAdsTest, ThePressThatClosesACardIsRecordedAndReplaysAtItsFrame) {
    using Event = detail::InputSystem::Event;
    std::vector<std::pair<int64_t, Event>> recorded;
    // Plays the same card, live or from `recorded`; the frame it closed at.
    auto play = [&](bool replaying) {
        // The old engine goes first, then the input state, then the new engine comes up. Both runs
        // must count frames from the same start, or the recorded frame numbers would mean nothing
        // in the replay.
        engine.reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        Use(AdsChoice::Player);
        detail::InputSystem& input = *detail::InputSystem::Get();
        if (replaying) {
            // The key presses below are injected in the replay too; with live input off they must
            // not reach the card, which leaves the fed events to close it.
            input.SetLiveInput(false);
            input.SetFeed([&](std::vector<Event>& fed) {
                for (const auto& [frame, event] : recorded)
                    if (frame == Time::frameCount()) fed.push_back(event);
            });
        } else {
            input.SetTap([&](const Event& e) { recorded.emplace_back(Time::frameCount(), e); });
        }
        Step();
        ads->ShowInterstitial("Home", nullptr);
        StepSeconds(LocalAds::kInterstitialSeconds + 0.5);
        Input::InjectKey(Key::Return, true);
        Step();
        Input::InjectKey(Key::Return, false);
        // Waits five frames at most, so a card that ignores the key fails the check below instead
        // of hanging the test.
        for (int i = 0; i < 5 && ads->card() != LocalAds::Card::None; ++i) Step();
        EXPECT_EQ(ads->card(), LocalAds::Card::None);
        return Time::frameCount();
    };
    const int64_t live = play(false);
    // With an empty recording the replay would prove nothing.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front().second.key, Key::Return);
    EXPECT_EQ(play(true), live);
}

}  // namespace
}  // namespace hideout::test
