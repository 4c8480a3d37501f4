/*
 * Loads reduced level scenes without a display, presses the round controller's buttons and checks
 * the panels, stored level, analytics events, ad calls and sounds that result. One builder serves
 * all the registered scenes; Open stores a level number, loads a scene and runs a frame, so tests
 * work on a round that has started. The event queue, preference store, time scale and log switch
 * are global: the fixture resets them around a test, but they carry over between two Opens inside
 * one. Scene loads requested by a button happen during a later Step, so those tests step before
 * looking.
 */
#include "round/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "economy/DataManager.h"
#include "framework/singleton/DontDestroy.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Render.h"
#include "player/PlayerController.h"
#include "player/SkillManager.h"
#include "round/HiderCounter.h"
#include "round/RunHistory.h"
#include "round/Timer.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/analytics/AnalyticsInitialize.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"
#include "world/AudioManager.h"

namespace hideout::test {
namespace {

// Characters are named "Enemy 1" up to this number, and the expected counts derive from it: with
// 4, a hiding player faces one seeker beside three hiders, and a seeking player gets four dots.
constexpr int kCharacters = 4;

GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
}

// The clip is generated, 4800 equal samples, so the isPlaying checks need no audio asset.
AudioSource& Source(GameObject& board, const char* name) {
    AudioSource& source = Object(name, &board).AddComponent<AudioSource>();
    source.clip = AudioClip::Create(name, std::vector<float>(4800, 0.1f));
    return source;
}

// A level scene reduced to what the round controller talks to: the saved data, the analytics
// and ad front ends, the sound board, five panels and the buttons it switches, a player, a
// few characters, the clock, the tally and the boost buttons.
void BuildRoundScene() {
    GameObject& data = Object("DataManager");
    DataManager& manager = data.AddComponent<DataManager>();
    manager.userData = &data.AddComponent<UserData>();
    Object("AnalyticsInitialize").AddComponent<AnalyticsInitialize>();
    Object("AnalyticHelper").AddComponent<AnalyticHelper>();
    Object("RZAdsControll").AddComponent<RZAdsControll>();

    GameObject& board = Object("AudioManager");
    AudioManager& sound = board.AddComponent<AudioManager>();
    sound.backgroundMusic = &Source(board, "Music");
    sound.deathSound = &Source(board, "Death");
    sound.levelClearedSound = &Source(board, "Cleared");
    sound.buttonClickSound = &Source(board, "Click");

    Object("Confetti").SetTag("Confetti");
    Object("Tutorial").SetTag("Tutorial");

    GameObject& player = Object("Player");
    player.SetTag("Player");
    GameObject& model = Object("Model", &player);
    PlayerController& controller = player.AddComponent<PlayerController>();
    controller.animatorsSkin = {Ref<Animator>(model.AddComponent<Animator>("Idle"))};
    // The characters carry the tag but no role component, so an EnemySeeker or EnemyHider found
    // later must have come from the role button.
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& c = Object("Enemy " + std::to_string(i + 1));
        c.SetTag("Hider");
        Object("Model", &c).AddComponent<Animator>("Idle");
        c.AddComponent<SkinnedMeshRenderer>();
    }

    GameObject& clock = Object("Timer");
    clock.AddComponent<Timer>();
    GameObject& tally = Object("HiderCounter");
    HiderCounter& counter = tally.AddComponent<HiderCounter>();
    counter.parentDot = &Object("Dots", &tally);
    // Registers a builder under a test path and loads it as the dot the tally clones for its
    // hiders. Both marks inside start switched off.
    Resources::Register("Test/Dot", [](GameObject& root) {
        Object("Caught", &root).SetActive(false);
        Object("Bonus", &root).SetActive(false);
    });
    counter.dotPerfabs = Resources::Load("Test/Dot");

    GameObject& skillsObject = Object("SkillManager");
    SkillManager& skills = skillsObject.AddComponent<SkillManager>();
    skills.btnUpdateSpeed = &Object("BtnUpdateSpeed", &skillsObject);
    skills.btnUpdateVision = &Object("BtnUpdateVision", &skillsObject);

    // As every level brings one; the first scene's copy lives on through the others.
    GameObject& history = Object("RunHistory");
    history.AddComponent<RunHistory>();
    history.AddComponent<DontDestroy>();

    GameObject& roundObject = Object("GameManager");
    GameManager& round = roundObject.AddComponent<GameManager>();
    round.startPanel = &Object("StartPanel");
    round.endPanel = &Object("EndPanel");
    round.clearedPanel = &Object("ClearedPanel");
    round.skinsPanel = &Object("SkinsPanel");
    round.pausedPanel = &Object("PausedPanel");
    round.pauseButton = &Object("PauseButton");
    round.muteImage = &Object("MuteImage");
    // A child of the end panel, as the next-level and replay buttons are of the cleared panel, so
    // Active reports these buttons only while their panel is showing too.
    round.reviveButton = &Object("ReviveButton", round.endPanel.Get());
    round.wall = &Object("Wall");
    round.nextLevelButton = &Object("NextLevelButton", round.clearedPanel.Get());
    round.replayButton = &Object("ReplayButton", round.clearedPanel.Get());
    round.tempLevelText = &Object("LevelText").AddComponent<Text>();
}

class GameManagerTest : public HeadlessFixture {
protected:
    GameManagerTest() {
        // The queue is static and would otherwise bring events from an earlier test into the
        // counts here.
        AnalyticHelper::queueData.clear();
        // The store member is initialized before this body runs, so the pointer is valid. It has
        // to be installed before Open writes the level.
        PlayerPrefs::SetStore(store.get());
        // Index 0 stands in for the entry scene; the others for level scenes.
        for (int index : {0, 1, 2, 10, 11, 12, 13, 14, 30}) {
            // The indices are the ones tests open or expect as a load target. The scenes are built
            // alike, so the build index is what tells them apart.
            AddScene(index, "Scene " + std::to_string(index), BuildRoundScene);
        }
    }
    ~GameManagerTest() override {
        AnalyticHelper::queueData.clear();
        // Pausing leaves the scale at zero and opening a level switches the log off; both would
        // leak into the next test.
        Time::SetTimeScale(1.0f);
        Debug::SetLogEnabled(true);
        // Detached here because the body of a destructor runs before its members are destroyed;
        // later, PlayerPrefs would be left pointing at a freed store.
        PlayerPrefs::SetStore(nullptr);
    }

    // Opens scene `index` with `level` stored, and runs its first frame.
    GameManager& Open(int index, int level = 1) {
        // Stored before the load because the round reads it while starting, for example for its
        // "LEVEL 47" label. The returned reference belongs to this scene, so fetch
        // GameManager::Instance again after another load.
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        LoadNow(index);
        Step();
        return *GameManager::Instance;
    }

    static bool Active(const char* name) {
        // An object that cannot be found counts as inactive. Asking for activeInHierarchy also
        // makes an enabled button under a hidden panel count as inactive.
        GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    }

    // The panels in table order: start, end, cleared, skins, paused, pause button.
    static std::string Panels() {
        // One digit per name, 1 for active: "010101" means that the end panel, the skins panel and
        // the pause button are on.
        std::string s;
        for (const char* name : {"StartPanel", "EndPanel", "ClearedPanel", "SkinsPanel",
                                 "PausedPanel", "PauseButton"}) {
            s += Active(name) ? '1' : '0';
        }
        return s;
    }

    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const QueuedAnalyticsEvent& e : AnalyticHelper::queueData) names.push_back(e.name);
        return names;
    }

    static std::vector<AnalyticsParameter> LastParams() {
        // The empty case is split off because back() on an empty queue is undefined.
        return AnalyticHelper::queueData.empty() ? std::vector<AnalyticsParameter>{}
                                                 : AnalyticHelper::queueData.back().params;
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

// Turns parameters into standard pairs, which the test macros can compare and print, keeping their
// order.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<AnalyticsParameter>& p) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const AnalyticsParameter& a : p) out.emplace_back(a.name, a.value);
    return out;
}

using StringPairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(GameManagerTest, TheLevelOpensOnTheStartPanelWithItsLabelAndTheLogSwitchedOff) {
    // Level 47 belongs to scene 12 by the cycle that the next-level test checks: 10 + 47 % 5 = 12.
    GameManager& round = Open(12, 47);
    EXPECT_EQ(Panels(), "100000");
    EXPECT_EQ(round.tempLevelText->text(), "LEVEL 47");
    EXPECT_EQ(round.ActivePanelName(), "StartPanel");
    EXPECT_FALSE(Debug::IsLogEnabled());
    // Found by their tags and put away until the round needs them.
    ASSERT_TRUE(round.confetti);
    EXPECT_FALSE(round.confetti->activeSelf());
    ASSERT_TRUE(round.tutorialHandGesture);
    EXPECT_FALSE(round.tutorialHandGesture->activeSelf());
}

TEST_F(GameManagerTest, EachPanelOperationSetsThePanelsOfItsRow) {
    struct Case {
        const char* name;
        void (GameManager::*operation)();
        // Panels before the call, as Panels() spells them, then after.
        const char* after;
    };
    // From a scene where every panel and the pause button are on, so each "off" shows.
    const Case cases[] = {
        {"StartPanelActivation", &GameManager::StartPanelActivation, "100000"},
        {"EndPanelActivation", &GameManager::EndPanelActivation, "010000"},
        {"ClearedPanelActivation", &GameManager::ClearedPanelActivation, "001000"},
        {"SkinsPanelActivation", &GameManager::SkinsPanelActivation, "010101"},
        {"PausedPanelActivation", &GameManager::PausedPanelActivation, "000011"},
    };
    // The scene is reopened for each row so that one operation's switches do not affect the next.
    for (const Case& c : cases) {
        GameManager& round = Open(1);
        for (const Ref<GameObject>* o :
             {&round.startPanel, &round.endPanel, &round.clearedPanel, &round.skinsPanel,
              &round.pausedPanel, &round.pauseButton}) {
            (*o)->SetActive(true);
        }
        (round.*c.operation)();
        // With everything on beforehand, a 1 means switched on or left alone. The skins row keeps
        // its end panel and pause button for the second reason: opened from the start panel, the
        // skins button gives "000100".
        EXPECT_EQ(Panels(), c.after) << c.name;
    }
}

TEST_F(GameManagerTest, NextLevelStoresTheLevelAndLoadsItsSceneCyclingPastThirtyToTheLast) {
    struct Case {
        int from;
        int stored;
        int scene;
    };
    // The last level of the range replays itself rather than counting past it, and a stored
    // number beyond the range counts from the last level.
    const Case cases[] = {{1, 2, 2},        {29, 30, 30},     {30, 31, 11},         {33, 34, 14},
                          {34, 35, 10},     {35, 36, 11},     {39, 40, 10},         {41, 42, 12},
                          {9998, 9999, 14}, {9999, 9999, 14}, {INT32_MAX, 9999, 14}};
    // Up to 30 the scene index equals the stored level. Beyond that the expected scenes fit 10 +
    // stored % 5: 31 gives 11, 35 gives 10 and 9999 gives 14. The INT32_MAX row guards against
    // adding one before limiting the number, which would overflow.
    for (const Case& c : cases) {
        // Scene 1 is opened whatever the level, so the next scene has to follow from the stored
        // number and not from the scene that is running.
        Open(1, c.from).NextLevelButton();
        // Loaded at the end of this frame, started in the next.
        Step(2);
        EXPECT_EQ(PlayerPrefs::GetInt("User_Data_CurrentLevel", 0), c.stored) << c.from;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene) << c.from;
        EXPECT_EQ(GameManager::Instance->tempLevelText->text(), "LEVEL " + std::to_string(c.stored))
            << c.from;
    }
}

TEST_F(GameManagerTest, ReplayFromAnyLevelStoresOneAndReturnsToTheEntryScene) {
    for (int level : {1, 17, 30, 48}) {
        Open(level == 1 ? 1 : 30, level).ReplayButton();
        // One frame is enough here, unlike after NextLevelButton, because nothing that the new
        // scene sets while starting is examined.
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("User_Data_CurrentLevel", 0), 1) << level;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << level;
    }
}

TEST_F(GameManagerTest, TheFirstRoleChoiceEverIsFirstplayAndEveryLaterOnePlaygame) {
    // The store is new and empty, so this is the first role choice on record, and the press itself
    // clears the flag.
    Open(1, 3).SeekButton();
    EXPECT_FALSE(DataManager::Instance()->userData->IsFirstPlay());
    ASSERT_EQ(EventNames(), std::vector<std::string>{"firstplay"});
    EXPECT_EQ(Pairs(LastParams()), (StringPairs{{"typegame", "seek"}}));
    EXPECT_EQ(AnalyticHelper::queueData.size(), 1u);

    // Both loads keep the queue and the stored flag, so these presses add to the first event, and
    // index 1 below is the hide round.
    Open(2, 3).HideButton();
    Open(2, 3).SeekButton();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"firstplay", "playgame", "playgame"}));
    EXPECT_EQ(Pairs(AnalyticHelper::queueData[1].params), (StringPairs{{"typegame", "hide"}}));
}

TEST_F(GameManagerTest, HideMakesOneCharacterTheSeekerWithAnIndicatorAndTheRestHiders) {
    GameManager& round = Open(1);
    round.HideButton();
    EXPECT_TRUE(round.isPlayerHiding);
    EXPECT_TRUE(PlayerController::Instance->canRun);
    EXPECT_FALSE(PlayerController::Instance->_isSeeker);
    EXPECT_TRUE(Active("Tutorial"));
    EXPECT_EQ(Panels(), "000001");

    // Which character becomes the seeker is left open, so the loop counts roles instead of naming
    // one.
    int seekers = 0;
    int hiders = 0;
    for (int i = 1; i <= kCharacters; ++i) {
        GameObject* c = GameObject::Find("Enemy " + std::to_string(i));
        ASSERT_NE(c, nullptr);
        if (c->GetComponent<EnemySeeker>()) {
            ++seekers;
            // The pointer the round keeps must be the one on the seeking character, not on some
            // other.
            EXPECT_EQ(c->GetComponent<OffScreenIndicator>(), round.target.Get());
            EXPECT_EQ(c->GetComponent<EnemyHider>(), nullptr);
        } else {
            ++hiders;
            EXPECT_NE(c->GetComponent<EnemyHider>(), nullptr);
        }
    }
    EXPECT_EQ(seekers, 1);
    EXPECT_EQ(hiders, kCharacters - 1);
    // A loss switches the pointer off; a revive brings it back.
    round.EndPanelActivation();
    EXPECT_FALSE(round.target->enabled());
    round.DoRevive();
    EXPECT_TRUE(round.target->enabled());
}

TEST_F(GameManagerTest, SeekHidesEveryCharacterAndDrawsADotForEach) {
    GameManager& round = Open(1);
    round.SeekButton();
    EXPECT_FALSE(round.isPlayerHiding);
    EXPECT_TRUE(PlayerController::Instance->_isSeeker);
    // A seeking player waits for the countdown to release it, whereas a hiding player can run as
    // soon as the button is pressed.
    EXPECT_FALSE(PlayerController::Instance->canRun);
    // With no enemy seeking there is nobody to point at.
    EXPECT_FALSE(round.target);
    for (int i = 1; i <= kCharacters; ++i) {
        GameObject* c = GameObject::Find("Enemy " + std::to_string(i));
        ASSERT_NE(c->GetComponent<EnemyHider>(), nullptr);
        EXPECT_EQ(c->GetComponent<EnemySeeker>(), nullptr);
        EXPECT_FALSE(c->GetComponent<SkinnedMeshRenderer>()->enabled());
    }
    // No frame has run since the press, so the dots must be drawn within SeekButton.
    EXPECT_EQ(HiderCounter::Instance->listDotClone.size(), static_cast<size_t>(kCharacters));
}

TEST_F(GameManagerTest, ARoundIsDecidedOnceWhicheverOutcomeComesFirst) {
    {
        GameManager& round = Open(1, 6);
        round.HideButton();
        round.ClearedPanelActivation();
        EXPECT_TRUE(round.cleared);
        EXPECT_TRUE(Active("Confetti"));
        EXPECT_TRUE(Active("NextLevelButton"));
        EXPECT_FALSE(Active("ReplayButton"));
        EXPECT_FALSE(Active("Timer"));
        // Winning alone does not advance the stored level; that is left to NextLevelButton.
        EXPECT_EQ(PlayerPrefs::GetInt("User_Data_CurrentLevel", 0), 6);
        const size_t events = AnalyticHelper::queueData.size();
        // Silences the sound first, so that if it plays below, the refused loss must have started
        // it.
        AudioManager::Instance->deathSound->Stop();
        round.EndPanelActivation();
        EXPECT_FALSE(round.gameIsOver);
        EXPECT_EQ(Panels(), "001000");
        EXPECT_FALSE(AudioManager::Instance->deathSound->isPlaying());
        EXPECT_EQ(AnalyticHelper::queueData.size(), events);
    }
    {
        // The mirror case: a loss comes first, then a repeated loss and a late win must change
        // neither the panels nor the number of events.
        GameManager& round = Open(1, 6);
        round.SeekButton();
        round.EndPanelActivation();
        EXPECT_TRUE(round.gameIsOver);
        EXPECT_TRUE(AudioManager::Instance->deathSound->isPlaying());
        EXPECT_EQ(EventNames().back(), "faillv");
        EXPECT_EQ(Pairs(LastParams()), (StringPairs{{"typegame", "seek"}, {"level", "6"}}));
        const size_t events = AnalyticHelper::queueData.size();
        round.EndPanelActivation();
        round.ClearedPanelActivation();
        EXPECT_FALSE(round.cleared);
        EXPECT_FALSE(Active("Confetti"));
        EXPECT_EQ(Panels(), "010000");
        EXPECT_FALSE(AudioManager::Instance->levelClearedSound->isPlaying());
        EXPECT_EQ(AnalyticHelper::queueData.size(), events);
    }
}

// The drag hint goes in the frame the player loses control of the character, before the lose
// panel's beat is over and under the cleared panel's light veil, and a revive does not bring
// it back.
TEST_F(GameManagerTest, TheDragHintGoesTheMomentTheRoundIsDecidedInEitherRole) {
    struct Case {
        const char* what;
        void (GameManager::*role)();
        void (PlayerController::*end)();
    };
    const Case cases[] = {
        {"caught hiding", &GameManager::HideButton, &PlayerController::Caught},
        {"hiding out the clock", &GameManager::HideButton, &PlayerController::Won},
        {"seeking, every hider found", &GameManager::SeekButton, &PlayerController::Won},
        {"seeking, short of the target", &GameManager::SeekButton, &PlayerController::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager& round = Open(1);
        (round.*c.role)();
        Step();
        ASSERT_TRUE(Active("Tutorial"));
        (PlayerController::Instance.Get()->*c.end)();
        // Checked with no Step in between, so the hint has to go within the call that ends the
        // round.
        EXPECT_FALSE(Active("Tutorial"));
        // Rows that have not set gameIsOver have no loss to revive from and end with the check
        // above.
        if (round.gameIsOver) {
            round.DoRevive();
            Step();
            EXPECT_FALSE(Active("Tutorial"));
        }
    }
}

TEST_F(GameManagerTest, ARefusedVideoLeavesTheLosePanelAndOneReviveIsAllTheSceneGives) {
    GameManager& round = Open(1, 9);
    round.HideButton();
    round.EndPanelActivation();

    services.ads->rewardedReady = false;
    round.Revive();
    // The request still reaches the ad service when no video is ready; what must not follow is the
    // revive.
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:Revive");
    EXPECT_TRUE(round.gameIsOver);
    EXPECT_EQ(Panels(), "010000");

    services.ads->rewardedReady = true;
    round.Revive();
    // Pressing Revive merely asks for the video. The round resumes once the service reports it
    // finished with a reward, so the checks come after this call.
    services.ads->FinishRewarded(true);
    EXPECT_FALSE(round.gameIsOver);
    EXPECT_EQ(Panels(), "000001");
    EXPECT_TRUE(Active("Timer"));
    EXPECT_TRUE(Timer::Instance->canCountDown);
    EXPECT_EQ(EventNames().back(), "revive");
    EXPECT_EQ(Pairs(LastParams()), (StringPairs{{"typegame", "hide"}, {"level", "9"}}));
    // The boost offered after a revive matches the role, which is hiding here.
    EXPECT_TRUE(Active("BtnUpdateSpeed"));

    // A second loss in the same scene shows the panel again without its revive button.
    round.EndPanelActivation();
    EXPECT_TRUE(Active("EndPanel"));
    EXPECT_FALSE(Active("ReviveButton"));
}

TEST_F(GameManagerTest, TheAudioSwitchIsStoredAndMusicStaysSilentOnResumeWhileOff) {
    GameManager& round = Open(1);
    AudioSource& music = *AudioManager::Instance->backgroundMusic;
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(Active("MuteImage"));

    round.AudioButton();
    // The stored number works as a mute flag: 1 once sound is switched off, 0 once it is back on.
    // The default of -1 makes a missing key fail the check.
    EXPECT_EQ(PlayerPrefs::GetInt("Audio", -1), 1);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(Active("MuteImage"));
    EXPECT_FALSE(AudioManager::Instance->soundIsOn);

    // Resuming normally restarts the music, as the pause test shows, so this sequence proves that
    // the mute flag holds it back.
    round.SeekButton();
    round.PauseButton();
    round.ResumeButton();
    EXPECT_FALSE(music.isPlaying());

    // Any non-zero value is off, and the switch turns it on again.
    PlayerPrefs::SetInt("Audio", 7);
    GameManager& next = Open(1);
    // Reached through Instance because the music reference above belongs to the scene that was
    // just replaced.
    EXPECT_FALSE(AudioManager::Instance->backgroundMusic->isPlaying());
    next.AudioButton();
    EXPECT_EQ(PlayerPrefs::GetInt("Audio", -1), 0);
    EXPECT_TRUE(AudioManager::Instance->backgroundMusic->isPlaying());
}

TEST_F(GameManagerTest, PauseStopsTimeAndResumeOffersTheBoostOfTheRole) {
    struct Case {
        void (GameManager::*role)();
        const char* shown;
    };
    for (const Case& c : {Case{&GameManager::HideButton, "BtnUpdateSpeed"},
                          Case{&GameManager::SeekButton, "BtnUpdateVision"}}) {
        GameManager& round = Open(1);
        (round.*c.role)();
        round.PauseButton();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(Panels(), "000010");
        EXPECT_EQ(round.ActivePanelName(), "PausedPanel");
        // Both boosts are put away during a pause, whichever role is being played; resuming brings
        // back the one for the role.
        EXPECT_FALSE(Active("BtnUpdateSpeed"));
        EXPECT_FALSE(Active("BtnUpdateVision"));
        EXPECT_FALSE(AudioManager::Instance->backgroundMusic->isPlaying());

        round.ResumeButton();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Panels(), "000001");
        // The pause button is on at this point, yet the name is empty, because that button does
        // not count as a panel.
        EXPECT_EQ(round.ActivePanelName(), "");
        EXPECT_TRUE(Active(c.shown)) << c.shown;
        EXPECT_TRUE(AudioManager::Instance->backgroundMusic->isPlaying());
    }
}

TEST_F(GameManagerTest, HomeFromThePausePanelResetsTimeAndRestartsTheScene) {
    GameManager& round = Open(13, 33);
    round.SeekButton();
    round.PauseButton();
    round.HomeButton();
    // HomeButton has to restore the scale itself: as the restart test shows, a scene load leaves
    // it alone, and the new scene would open frozen at zero.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The first frame performs the load and the second starts the new round, which sets the panels
    // checked below.
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 13);
    // A fresh round: the player holds no role.
    EXPECT_FALSE(PlayerController::Instance->_isSeeker);
    EXPECT_EQ(Panels(), "100000");
}

TEST_F(GameManagerTest, RestartLogsTheRoundAndReloadsWithoutTouchingTime) {
    GameManager& round = Open(2, 2);
    round.SeekButton();
    // Half speed is neither the paused nor the normal value, so a reset in either direction would
    // show.
    Time::SetTimeScale(0.5f);
    round.RestartButton();
    // Checked before the Step that reloads, so the event describes the round being left, with its
    // role and level.
    EXPECT_EQ(EventNames().back(), "restart");
    EXPECT_EQ(Pairs(LastParams()), (StringPairs{{"typegame", "seek"}, {"level", "2"}}));
    Step();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_CurrentLevel", 0), 2);
}

TEST_F(GameManagerTest, TheSkinsPanelHidesTheSameCharactersTwiceWithoutAskingAgain) {
    GameManager& round = Open(1);
    round.SkinsButton();
    EXPECT_EQ(Panels(), "000100");
    EXPECT_FALSE(Active("Wall"));
    // The list is filled on the first opening and kept after the panel closes.
    EXPECT_EQ(round.hiderObj.size(), static_cast<size_t>(kCharacters));
    EXPECT_FALSE(Active("Enemy 1"));

    round.SkinsBackButton();
    EXPECT_EQ(Panels(), "100000");
    EXPECT_TRUE(Active("Wall"));
    for (int i = 1; i <= kCharacters; ++i)
        EXPECT_TRUE(Active(("Enemy " + std::to_string(i)).c_str()));

    // A character tagged since is not in the list: the second opening does not look again.
    GameObject& late = GameObject::Create("Late");
    late.SetTag("Hider");
    round.SkinsButton();
    EXPECT_EQ(round.hiderObj.size(), static_cast<size_t>(kCharacters));
    EXPECT_FALSE(Active("Enemy 3"));
    EXPECT_TRUE(late.activeSelf());
}

// The ad service paces its interstitials by finished rounds: a won and a lost round each tell
// it once, and a late second verdict does not.
TEST_F(GameManagerTest, EachDecidedRoundIsReportedToTheAdServiceOnce) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        // Drops the calls of the previous pass, so each verdict is counted from zero.
        services.ads->calls.clear();
        GameManager& round = Open(1);
        // Opening a level must not count as finishing one.
        EXPECT_EQ(
            std::count(services.ads->calls.begin(), services.ads->calls.end(), "CompletedPlay"), 0);
        // The two calls after this one repeat the verdict and contradict it, in an order that
        // depends on the row: after a win the loss comes first, then the second win.
        won ? round.ClearedPanelActivation() : round.EndPanelActivation();
        round.EndPanelActivation();
        round.ClearedPanelActivation();
        EXPECT_EQ(
            std::count(services.ads->calls.begin(), services.ads->calls.end(), "CompletedPlay"), 1);
    }
}

TEST_F(GameManagerTest, EveryLevelAsksForTheBannerAndAllButTheRunsFirstSceneForAnInterstitial) {
    // Counts over the whole test, since the log is not cleared between the scenes; the second
    // banner therefore brings the total to 2.
    auto count = [this](const std::string& call) {
        return std::count(services.ads->calls.begin(), services.ads->calls.end(), call);
    };
    Open(1);
    EXPECT_EQ(count("ShowBanner"), 1);
    EXPECT_EQ(count("Interstitial:Home"), 0);
    // Lets the first scene run on for half a second before the next one replaces it.
    StepSeconds(0.5);
    Open(2);
    EXPECT_EQ(count("ShowBanner"), 2);
    EXPECT_EQ(count("Interstitial:Home"), 1);
}

}  // namespace
}  // namespace hideout::test
