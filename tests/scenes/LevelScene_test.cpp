#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LevelScenes.h"
#include "ai/EnemyController.h"
#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "ai/FoundPop.h"
#include "economy/DataManager.h"
#include "economy/GlobalConfig.h"
#include "economy/ScoreManager.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "framework/audio/MusicPlayer.h"
#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/ForceUpdate.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/QuestionPopUp.h"
#include "framework/ui/UIHelper.h"
#include "framework/util/APP_CONFIG.h"
#include "framework/util/AppHelper.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/nav/Nav.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/AdCards.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"
#include "player/FootPrint.h"
#include "player/Paint.h"
#include "player/PlayerController.h"
#include "player/Sight.h"
#include "player/SkillManager.h"
#include "player/WallManager.h"
#include "rewards/GameWin.h"
#include "round/CaughtBeat.h"
#include "round/GameManager.h"
#include "round/LoadingPanel.h"
#include "round/SceneFade.h"
#include "round/SeekGoal.h"
#include "round/SettingsPopup.h"
#include "round/Timer.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/notifications/NotificationManager.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "world/AudioManager.h"
#include "world/ChangeColor.h"
#include "world/Door.h"
#include "world/SoundManager.h"

namespace hideout::test {
namespace {

// The real level scenes, played through their screens as a player would: taps on the
// buttons where the canvas puts them.
class LevelSceneTest : public LevelScenes {
protected:
    LevelSceneTest() {
        AnalyticHelper::queueData.clear();
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
    }
    ~LevelSceneTest() override {
        AnalyticHelper::queueData.clear();
        Time::SetTimeScale(1.0f);
        PlayerPrefs::SetStore(nullptr);
    }

    // Taps the middle of the object at `path`, which must be on show.
    void TapOn(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        Tap(o->GetComponent<RectTransform>()->ScreenRect().center());
    }

    static std::string Panel() { return GameManager::Instance->ActivePanelName(); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

TEST_F(LevelSceneTest, ALevelOpensOnItsStartPanelWithEveryCharacterStillAHider) {
    OpenLevel(4);
    EXPECT_EQ(Panel(), "StartPanel");
    EXPECT_EQ(GameManager::Instance->tempLevelText->text(), "LEVEL 4");
    ASSERT_TRUE(PlayerController::Instance);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &PlayerController::Instance->gameObject());
    EXPECT_GE(GameObject::FindGameObjectsWithTag("Hider").size(), 5u);
    EXPECT_TRUE(FindObjectsOfType<EnemyHider>().empty());
    EXPECT_FALSE(GameManager::Instance->pauseButton->activeSelf());
}

TEST_F(LevelSceneTest, ThePlayerWearsTheSkinAndHatInUseFromTheFirstFrame) {
    struct Case {
        int skin, hat;  // stored
        int wornSkin;   // from the catalogue
        bool hatOn;
    };
    // A stored id the catalogue does not hold (an old save, a hand edit) is the default.
    for (const Case c : {Case{3, 2, 3, true}, Case{999, -1, 0, false}, Case{5, 77, 5, false}}) {
        SCOPED_TRACE(::testing::Message() << "skin " << c.skin << " hat " << c.hat);
        PlayerPrefs::SetInt("User_Data_UsedSkin", c.skin);
        PlayerPrefs::SetInt("User_Data_UsedHat", c.hat);
        OpenLevel(2);
        GlobalConfig& config = *GlobalConfig::Instance();
        PlayerController& player = *PlayerController::Instance;
        EXPECT_EQ(player._currentId, c.wornSkin);
        auto& body = static_cast<SkinnedMeshRenderer&>(*player.skinnedMeshRenderers[0]);
        const SkinItem& worn = config.skinItems[static_cast<size_t>(c.wornSkin)];
        ASSERT_EQ(body.sharedMaterials().size(), 2u);
        if (c.wornSkin != 0) {
            EXPECT_EQ(body.sharedMaterials()[0]->color, worn.look.body);
            EXPECT_EQ(body.sharedMaterials()[0]->texture, worn.look.pattern);
        }
        EXPECT_EQ(body.sharedMaterials()[1]->color, worn.look.limbs);
        Transform* hat = body.headBone->Find("Hat");
        ASSERT_EQ(hat != nullptr, c.hatOn);
        if (hat) {
            EXPECT_EQ(hat->childCount(), static_cast<int>(config.hatItems[2].look.shapes.size()));
        }
    }
}

TEST_F(LevelSceneTest, TappingHideMakesOneSeekerAndLetsThePlayerRun) {
    OpenLevel(1);
    const size_t characters = GameObject::FindGameObjectsWithTag("Hider").size();
    TapOn("Canvas/StartPanel/HideButton");
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(GameManager::Instance->isPlayerHiding);
    EXPECT_EQ(FindObjectsOfType<EnemySeeker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<EnemyHider>().size(), characters - 1);
    EXPECT_TRUE(PlayerController::Instance->canRun);

    // Down the screen: out of the booth the player starts in.
    const Vector3 before = PlayerController::Instance->transform().position();
    Drag(Vector2(270.0f, 420.0f), Vector2(270.0f, 300.0f), 30);
    EXPECT_GT(glm::distance(PlayerController::Instance->transform().position(), before), 0.5f);
}

TEST_F(LevelSceneTest, TappingSeekHoldsThePlayerThroughTheCountdownThenStartsTheClock) {
    OpenLevel(1);
    const size_t characters = GameObject::FindGameObjectsWithTag("Hider").size();
    TapOn("Canvas/StartPanel/SeekButton");
    EXPECT_FALSE(GameManager::Instance->isPlayerHiding);
    EXPECT_EQ(FindObjectsOfType<EnemyHider>().size(), characters);
    EXPECT_TRUE(FindObjectsOfType<EnemySeeker>().empty());
    EXPECT_TRUE(PlayerController::Instance->_isSeeker);
    EXPECT_FALSE(PlayerController::Instance->canRun);
    ASSERT_TRUE(Timer::Instance);
    EXPECT_FALSE(Timer::Instance->gameObject().activeSelf());

    StepSeconds(opened.timeToHide + 0.5);
    EXPECT_TRUE(PlayerController::Instance->canRun);
    ASSERT_TRUE(Timer::Instance);
    EXPECT_TRUE(Timer::Instance->gameObject().activeInHierarchy());
    EXPECT_TRUE(Timer::Instance->canCountDown);
}

TEST_F(LevelSceneTest, AnUnseenHiderWinsAndABlindSeekerLosesAtTimeUp) {
    struct Case {
        const char* button;
        const char* panel;
        const char* pose;
    };
    for (const Case& c :
         {Case{"HideButton", "ClearedPanel", "Won"}, Case{"SeekButton", "EndPanel", "Lost"}}) {
        SCOPED_TRACE(c.button);
        OpenLevel(3);
        TapOn(std::string("Canvas/StartPanel/") + c.button);
        // Nobody is caught: the hiding player cannot be, the seeking one sees nothing.
        PlayerController& player = *PlayerController::Instance;
        player.isInvisible = true;
        player.sight->mask = 0;
        // Countdown and the round, less a second: still open.
        StepSeconds(opened.timeToHide + opened.endAfterSeconds - 1.0);
        EXPECT_EQ(Panel(), "");
        StepSeconds(1.5);
        EXPECT_EQ(Panel(), c.panel);
        EXPECT_EQ(player.animator->currentState().rfind(c.pose, 0), 0u)
            << player.animator->currentState();
        EXPECT_FALSE(Timer::Instance->gameObject().activeSelf());
    }
}

// Level 7's top half is rows of corridors one cell wide. The seeker, sent along one, catches a
// hider standing in it and walks on past the cage to the far end.
TEST_F(LevelSceneTest, ASeekerWalksOnPastAHiderItCaughtInACorridor) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(7), level, error)) << error;
    OpenLevel(7);
    TapOn("Canvas/StartPanel/HideButton");
    PlayerController::Instance->isInvisible = true;  // the round stays open
    StepSeconds(opened.timeToHide + 0.5);            // the countdown
    EnemySeeker* seeker = EnemySeeker::Instance.Get();
    ASSERT_TRUE(seeker && seeker->canMove);
    // One the seeker has not caught yet.
    EnemyHider* hider = nullptr;
    for (EnemyHider* h : FindObjectsOfType<EnemyHider>()) {
        if (!hider && !h->gameIsOver) hider = h;
    }
    ASSERT_NE(hider, nullptr);

    // Row 3, columns 2 to 5, has walls on both sides.
    ASSERT_TRUE(hider->agent->Warp(level.CellCenter(4, 3)));
    hider->agent->SetStopped(true);
    ASSERT_TRUE(seeker->agent->Warp(level.CellCenter(1, 3)));
    const Vector3 beyond = level.CellCenter(8, 3);
    ASSERT_TRUE(seeker->agent->SetDestination(beyond));
    Step();
    const bool through = [&] {
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Step();
            if (Math::Distance(seeker->transform().position(), beyond) < 0.2f) return true;
        }
        return false;
    }();
    EXPECT_TRUE(hider->gameIsOver) << "the seeker's sight caught it on the way";
    EXPECT_TRUE(through) << "stuck at " << seeker->transform().position().x << ", "
                         << seeker->transform().position().z;
}

// Regression: in Seek a hider caught in the mouth of the player's start booth, a one-cell dead
// end, shut the player in for the rest of the round. The cage lets the player by, still stops
// the sight's rays, and in Hide is still freed by touch, solid again.
TEST_F(LevelSceneTest, ACagedHiderInTheMouthOfADeadEndLetsThePlayerOut) {
    struct Case {
        const char* button;
        bool seek;
    };
    for (const Case c : {Case{"SeekButton", true}, Case{"HideButton", false}}) {
        SCOPED_TRACE(c.button);
        OpenLevel(7);
        TapOn(std::string("Canvas/StartPanel/") + c.button);
        PlayerController& player = *PlayerController::Instance;
        player.isInvisible = true;  // the round stays open in Hide
        StepSeconds(opened.timeToHide + 0.5);
        // The AI seeker looks elsewhere: a freed hider it caught again would read as not freed.
        if (EnemySeeker* seeker = EnemySeeker::Instance.Get()) {
            seeker->transform().GetChild(1)->gameObject().SetActive(false);
        }
        EnemyHider* hider = nullptr;
        for (EnemyHider* h : FindObjectsOfType<EnemyHider>()) {
            if (!hider && !h->gameIsOver) hider = h;
        }
        ASSERT_NE(hider, nullptr);
        // The booth at column 3, row 10 opens only south, onto row 11.
        const Vector3 start = opened.CellCenter(3, 10), mouth = opened.CellCenter(3, 11);
        ASSERT_LT(Math::Distance(player.transform().position(), start), 0.1f);
        ASSERT_TRUE(hider->agent->Warp(mouth));
        hider->agent->SetStopped(true);
        Step();
        hider->Caught();
        Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(start, mouth - start, hit, 2.0f, ~0u));
        EXPECT_EQ(&hit.collider->gameObject(), &hider->gameObject()) << "the sight still sees it";

        const int coins = stored::Balance();
        Drag(Vector2(270.0f, 420.0f), Vector2(270.0f, 300.0f), 60);
        const Vector3 at = player.transform().position();
        if (c.seek) {
            EXPECT_LT(at.z, mouth.z - 0.6f) << "still in the booth at z " << at.z;
            EXPECT_TRUE(hider->gameIsOver);
        } else {
            EXPECT_FALSE(hider->gameIsOver) << "touched, it is freed";
            EXPECT_EQ(stored::Balance(), coins + 1);
            EXPECT_FALSE(hider->GetComponent<CapsuleCollider>()->isTrigger());
        }
    }
}

// Each play of a level draws its look from several schemes, and a water map's decks stay sand
// in every one of them.
TEST_F(LevelSceneTest, ReplaysDrawDifferentColourSchemesAndWaterMapsKeepTheirSand) {
    const Vector4 sand(0.72f, 0.56f, 0.38f, 1.0f);
    for (int level : {1, 5}) {
        SCOPED_TRACE(level);
        std::set<std::tuple<float, float, float>> walls;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            Random::InitState(seed);
            OpenLevel(level);
            const ChangeColor* colours = ChangeColor::Instance();
            ASSERT_NE(colours, nullptr);
            const Vector4 wall = colours->materialWall->color;
            walls.insert({wall.r, wall.g, wall.b});
            if (level == 5) {
                EXPECT_EQ(colours->materialGround->color, sand);
            }
        }
        EXPECT_GE(walls.size(), 2u);
    }
}

// Level 8, walked by a finger on the screen: a coin, the portal to the room across the
// corridor, then through the door from there to the chest. The balance rises by 4, the portal
// puts the player at its partner and the door swings.
TEST_F(LevelSceneTest, ThePlayerWalksThroughACoinAPortalAChestAndADoor) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(8), level, error)) << error;
    OpenLevel(8);
    TapOn("Canvas/StartPanel/HideButton");
    PlayerController& player = *PlayerController::Instance;
    player.isInvisible = true;  // nobody catches it on its walk
    const int before = PlayerPrefs::GetInt("Token", 10);

    // Steers along the navmesh by dragging from the screen's middle, as a thumb would.
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    auto walkTo = [&](const Vector3& goal, double seconds) {
        Input::InjectPointerDown(centre);
        Step();
        NavMeshPath path;
        Vector3 last = player.transform().position();
        for (double t = 0.0; t < seconds; t += 1.0 / 60) {
            const Vector3 at = player.transform().position();
            if (glm::distance(Vector2(at.x, at.z), Vector2(goal.x, goal.z)) < 0.25f) break;
            if (glm::distance(at, last) > 1.0f) break;  // a portal took it away
            last = at;
            NavMesh::CalculatePath(at, goal, NavMesh::AllAreas, path);
            Vector3 next = goal;
            for (size_t i = 1; i < path.corners.size(); ++i) {
                next = path.corners[i];
                if (glm::distance(Vector2(next.x, next.z), Vector2(at.x, at.z)) > 0.5f) break;
            }
            const Vector2 d = glm::normalize(Vector2(next.x - at.x, next.z - at.z) + 1e-6f);
            Input::InjectPointerMove(centre + d * 120.0f);
            Step();
        }
        Input::InjectPointerUp();
        Step();
    };
    auto near = [&](const Vector3& p) {
        const Vector3 at = player.transform().position();
        return glm::distance(Vector2(at.x, at.z), Vector2(p.x, p.z)) < 0.5f;
    };

    walkTo(level.CellCenter(13, 11), 12.0);  // the coin
    const Vector3 portal = level.CellCenter(6, 11), partner = level.CellCenter(13, 5);
    walkTo(portal, 8.0);
    EXPECT_TRUE(near(partner)) << "carried to the other end";
    Door* door = nullptr;
    for (Door* d : FindObjectsOfType<Door>()) {
        if (glm::distance(d->transform().position(), level.CellCenter(9, 5)) < 0.5f) door = d;
    }
    ASSERT_NE(door, nullptr);
    walkTo(level.CellCenter(6, 5), 6.0);  // through the door to the chest
    EXPECT_TRUE(near(level.CellCenter(6, 5)));
    EXPECT_GT(door->anims.at(0)->time(), 0.0f) << "the door swung";
    StepSeconds(0.6);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), before + 4);
}

TEST_F(LevelSceneTest, ThePlayerSteppingIntoPaintLeavesPrintsThatFade) {
    OpenLevel(1);
    const std::vector<Paint*> puddles = FindObjectsOfType<Paint>();
    ASSERT_FALSE(puddles.empty());
    TapOn("Canvas/StartPanel/HideButton");
    PlayerController::Instance->isInvisible = true;
    PlayerController::Instance->transform().SetPosition(puddles[0]->transform().position());
    // Prints laid where the player stands; the roaming hiders may leave their own too.
    auto printsNearPlayer = [] {
        std::vector<Ref<GameObject>> found;
        const Vector3 at = PlayerController::Instance->transform().position();
        GameObject::ForEachObject([&](GameObject& o) {
            if (o.name() == "FootPrint(Clone)" &&
                glm::distance(o.transform().position(), at) < 0.5f) {
                found.emplace_back(o);
            }
        });
        return found;
    };
    StepSeconds(1.5);
    const std::vector<Ref<GameObject>> laid = printsNearPlayer();
    EXPECT_GE(laid.size(), 2u);
    const FootPrint* trail = PlayerController::Instance->GetComponent<FootPrint>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->enabled());
    // Each print thins out over its stay: the fresh end of a trail reads the strongest.
    auto opacity = [](const Ref<GameObject>& print) {
        return print->GetComponentInChildren<MeshRenderer>()->material()->color.a;
    };
    const float fresh = opacity(laid.front());
    StepSeconds(2.5);
    ASSERT_TRUE(laid.front());
    EXPECT_LT(opacity(laid.front()), fresh - 0.2f);
    // Five seconds of trail, and each print stays five seconds.
    StepSeconds(8.0);
    EXPECT_FALSE(trail->enabled());
    for (const Ref<GameObject>& print : laid) EXPECT_FALSE(print);
}

// Regression: the shop's preview showed only the top of the player's head on some levels, and
// the shot after its BACK cut the player at the screen's edge. On every level the preview
// shows the player whole between the shop's title and its tabs, and after BACK the player is
// whole on the screen with room to spare.
TEST_F(LevelSceneTest, TheShopAndTheShotAfterItsBackShowThePlayerWhole) {
    const auto ends = [] {
        const GameObject& player = *GameObject::FindWithTag("Player");
        const auto* figure = player.GetComponentInChildren<SkinnedMeshRenderer>();
        // The standing figure with a hat on.
        const float tall = 1.9f * (figure ? figure->transform().lossyScale().y : 1.0f);
        const Camera& camera = *Camera::main();
        const Vector3 at = player.transform().position();
        return std::pair{camera.WorldToScreenPoint(at),
                         camera.WorldToScreenPoint(at + Vector3(0.0f, tall, 0.0f))};
    };
    const auto rectOf = [](const std::string& name) {
        Rect found{};
        GameObject::ForEachObject([&](GameObject& o) {
            if (o.name() == name && o.activeInHierarchy() && o.GetComponent<RectTransform>() &&
                o.transform().parent() && found.width == 0.0f) {
                found = o.GetComponent<RectTransform>()->ScreenRect();
            }
        });
        return found;
    };
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        OpenLevel(level);
        TapOn("Canvas/StartPanel/SkinsButton");
        StepSeconds(2.0);
        ASSERT_EQ(Panel(), "SkinsPanel");
        const Rect title = GameObject::Find("Canvas/SkinsPanel/Title")
                               ->GetComponent<RectTransform>()
                               ->ScreenRect();
        const Rect tabs = rectOf("Tabs");
        ASSERT_GT(tabs.width, 0.0f);
        auto [feet, head] = ends();
        EXPECT_GE(feet.y, tabs.yMax()) << "feet under the tabs";
        EXPECT_LE(head.y, title.yMin()) << "head over the title";
        EXPECT_GT(feet.x, 0.1f * w);
        EXPECT_LT(feet.x, 0.9f * w);

        TapOn("Canvas/SkinsPanel/BackButton");
        StepSeconds(2.0);
        std::tie(feet, head) = ends();
        for (const Vector3& end : {feet, head}) {
            EXPECT_GT(end.z, 0.0f);
            EXPECT_GT(end.x, 0.1f * w);
            EXPECT_LT(end.x, 0.9f * w);
            EXPECT_GT(end.y, 0.05f * h);
            EXPECT_LT(end.y, 0.95f * h);
        }
    }
}

// Caught in Hide, the moment is said at once: "CAUGHT!" and a flash, gone by the time the lose
// panel is in; with reduced motion the word alone. A Seek round lost on time says no catch.
TEST_F(LevelSceneTest, ACatchIsSaidAtOnceWithAFlashThatReducedMotionLeavesOut) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        settings::SetReducedMotion(reduced);
        OpenLevel(2);
        TapOn("Canvas/StartPanel/HideButton");
        StepSeconds(opened.timeToHide + 0.5);
        const CaughtBeat& beat = *CaughtBeat::Instance;
        EXPECT_FALSE(beat.Showing());
        PlayerController::Instance->Caught();
        Step();
        EXPECT_TRUE(beat.Showing());
        EXPECT_EQ(beat.word->GetComponent<Text>()->text(), "CAUGHT!");
        if (reduced) {
            EXPECT_EQ(beat.FlashOpacity(), 0.0f);
        } else {
            EXPECT_GT(beat.FlashOpacity(), 0.3f);
        }
        StepSeconds(0.5);
        EXPECT_EQ(beat.FlashOpacity(), 0.0f) << "a flash, not a fade";
        StepSeconds(1.0);
        EXPECT_FALSE(beat.Showing()) << "the lose panel says it from here";
        EXPECT_EQ(Panel(), "EndPanel");
    }
    settings::SetReducedMotion(false);
    OpenLevel(2);
    TapOn("Canvas/StartPanel/SeekButton");
    StepSeconds(opened.timeToHide + opened.endAfterSeconds + 1.0);
    EXPECT_EQ(Panel(), "EndPanel");
    EXPECT_FALSE(CaughtBeat::Instance->Showing());
}

// A level comes in from black, and NEXT goes out to black before the next one opens, never
// taking a tap on the way; with reduced motion both are a moment.
TEST_F(LevelSceneTest, LevelsFadeInFromBlackAndOutToItBeforeTheNext) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        settings::SetReducedMotion(reduced);
        OpenLevel(4);
        const SceneFade* fade = SceneFade::Instance.Get();
        ASSERT_NE(fade, nullptr);
        const float in = reduced ? fade->reducedSeconds : fade->inSeconds;
        const float out = reduced ? fade->reducedSeconds : fade->outSeconds;
        EXPECT_GT(fade->Opacity(), 0.5f) << "from black";
        EXPECT_FALSE(fade->cover->raycastTarget());
        StepSeconds(in + 0.05);
        EXPECT_EQ(fade->Opacity(), 0.0f);

        GameManager::Instance->NextLevelButton();
        StepSeconds(out * 0.5);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 4") << "still fading out";
        EXPECT_GT(SceneFade::Instance->Opacity(), 0.2f);
        StepSeconds(out * 0.5 + 0.05);
        Step();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 5");
    }
    settings::SetReducedMotion(false);
}

TEST_F(LevelSceneTest, PauseResumeRestartAndTheSkinsPanelSwitchTheScreens) {
    OpenLevel(2);
    TapOn("Canvas/StartPanel/SkinsButton");
    EXPECT_EQ(Panel(), "SkinsPanel");
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Hider").empty());
    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_EQ(Panel(), "StartPanel");
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Hider").empty());

    TapOn("Canvas/StartPanel/HideButton");
    TapOn("Canvas/PauseButton");
    EXPECT_EQ(Panel(), "PausedPanel");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TapOn("Canvas/PausedPanel/ResumeButton");
    EXPECT_EQ(Panel(), "");
    EXPECT_EQ(Time::timeScale(), 1.0f);

    GameManager::Instance->EndPanelActivation();
    EXPECT_EQ(Panel(), "EndPanel");
    StepSeconds(1.2);  // the lose panel shows after the catch's beat
    TapOn("Canvas/EndPanel/RestartButton");
    Step();
    // A fresh round: nothing of the lost one is left.
    EXPECT_FALSE(GameManager::Instance->gameIsOver);
    EXPECT_FALSE(GameManager::Instance->isPlayerHiding);
    EXPECT_EQ(Panel(), "StartPanel");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 2");
}

TEST_F(LevelSceneTest, NextFromTheClearedPanelPaysTheBonusOnceAndOpensTheNextLevelsScene) {
    OpenLevel(30);
    const int balance = stored::Balance();
    GameManager::Instance->ClearedPanelActivation();
    EXPECT_EQ(Panel(), "ClearedPanel");
    const GameWin* win = GameManager::Instance->clearedPanel->GetComponent<GameWin>();
    ASSERT_TRUE(win);
    GameObject& next = *win->btnNext;
    EXPECT_FALSE(next.activeSelf()) << "Next comes 0.75 s into the panel";
    StepSeconds(0.8);
    ASSERT_TRUE(next.activeSelf());
    TapOn("Canvas/ClearedPanel/NextLevelButton");
    TapOn("Canvas/ClearedPanel/NextLevelButton");
    TapOn("Canvas/ClearedPanel/ClaimButton");
    EXPECT_EQ(stored::Balance(), balance + 10) << "no catches: the plain bonus, once";
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 30");
    // The next level opens a moment after the press, once the screen has gone to black.
    StepSeconds(0.8 + SceneFade::Instance->outSeconds);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 11");
    EXPECT_EQ(GameManager::Instance->tempLevelText->text(), "LEVEL 31");
    EXPECT_EQ(DataManager::Instance()->userData->CurrentLevel(), 31);
}

// A win far from the start still rains confetti where the player stands.
// A won item is named under its picture from the start, and once it is the player's (the bar
// full on the first clear, or UNLOCK NOW's video) the panel says it is worn, as it is.
TEST_F(LevelSceneTest, TheClearedPanelNamesTheRewardAndSaysWhenItIsWonAndWorn) {
    const auto reward = [] {
        return GameManager::Instance->clearedPanel->GetComponent<GameWin>()->itemUnlock();
    };
    const auto said = [] {
        return GameObject::Find("Canvas/ClearedPanel/Reward/RewardName")
            ->GetComponent<Text>()
            ->text();
    };
    const auto worn = [] {
        return GameObject::Find("Canvas/ClearedPanel/Reward/RewardWorn") != nullptr;
    };

    // The first clear fills the bar: skin 1, "Sky", the cheapest one sold for coins.
    OpenLevel(1);
    GameManager::Instance->ClearedPanelActivation();
    ASSERT_TRUE(reward());
    EXPECT_EQ(said(), "SKY SKIN");
    EXPECT_FALSE(worn()) << "not before the bar is full";
    StepSeconds(2.2);
    EXPECT_TRUE(worn());
    EXPECT_EQ(reward()->GetIDUsing(), reward()->id);

    // Below a full bar, UNLOCK NOW's video: the next skin, worn at once.
    services.ads->rewardedReady = true;
    OpenLevel(2);
    GameManager::Instance->ClearedPanelActivation();
    ASSERT_TRUE(reward());
    EXPECT_NE(reward()->id, 1);
    const std::string name = said();
    EXPECT_NE(name.find(" SKIN"), std::string::npos) << name;
    StepSeconds(2.2);
    EXPECT_FALSE(worn());
    TapOn("Canvas/ClearedPanel/Reward/UnlockButton");
    services.ads->FinishRewarded(true);
    Step();
    EXPECT_TRUE(worn());
    EXPECT_EQ(said(), name);
    EXPECT_EQ(reward()->GetIDUsing(), reward()->id);
    EXPECT_EQ(GameObject::Find("Canvas/ClearedPanel/Reward/UnlockButton"), nullptr);
}

TEST_F(LevelSceneTest, ConfettiOnAWinFallsAroundThePlayerWhereItStands) {
    OpenLevel(1);
    TapOn("Canvas/StartPanel/HideButton");
    const Vector3 start = PlayerController::Instance->transform().position();
    Drag(Vector2(270.0f, 420.0f), Vector2(200.0f, 200.0f), 90);
    const Vector3 at = PlayerController::Instance->transform().position();
    ASSERT_GT(glm::distance(at, start), 2.0f);
    GameManager::Instance->ClearedPanelActivation();
    Step(6);
    int near = 0, all = 0;
    for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
        if (system->kind != ParticleKind::Confetti) continue;
        for (const Particle& p : system->particles()) {
            ++all;
            if (glm::distance(Vector2(p.position.x, p.position.z), Vector2(at.x, at.z)) < 2.0f)
                ++near;
        }
    }
    ASSERT_GT(all, 0) << "no confetti on a win";
    EXPECT_EQ(near, all) << "a tenth of a second in, every piece is still by the player";
}

// Clicks started by the last button: the sound board's click source restarted, plus
// one-shots on the interface channels. Both cleared first.
int ClicksOf(const std::string& path) {
    AudioSource& board = *AudioManager::Instance->buttonClickSound;
    SoundManager& sound = *SoundManager::Instance();
    board.Stop();
    for (const Ref<AudioSource>& channel : sound.chanels) channel->Stop();
    // Under the canvas, on show or not: a click from code reaches hidden panels too.
    Transform* o = GameObject::Find("Canvas")->transform().Find(path);
    if (!o) {
        ADD_FAILURE() << path;
        return -1;
    }
    o->gameObject().GetComponent<Button>()->onClick.Invoke();
    int clicks = board.isPlaying() ? 1 : 0;
    for (const Ref<AudioSource>& channel : sound.chanels) clicks += channel->oneShotCount();
    return clicks;
}

TEST_F(LevelSceneTest, EveryButtonClicksOnceAndNoneClicksWhileTheLevelIsMuted) {
    Application::SetUrlOpener([](const std::string&) { return true; });
    OpenLevel(2);
    ASSERT_TRUE(SoundManager::Instance());
    const char* buttons[] = {
        "StartPanel/PrivacyButton",  "StartPanel/FeedbackButton", "StartPanel/SkinsButton",
        "SkinsPanel/BackButton",     "StartPanel/HideButton",     "PauseButton",
        "PausedPanel/ResumeButton",  "PausedPanel/HomeButton",    "EndPanel/RestartButton",
        "ClearedPanel/ReplayButton", "StartPanel/SettingsButton", "StartPanel/AudioButton",
    };
    // The cleared panel's Next clicks as it moves on, 0.75 s after the tap, through the round
    // controller's Next: that is the level change's own test.
    for (const char* path : buttons) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ClicksOf(path), 1);
    }
    // The sound button has just muted the level: no button clicks now.
    for (const char* path : {"PauseButton", "PausedPanel/HomeButton", "StartPanel/SkinsButton"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ClicksOf(path), 0);
    }
    Application::Reset();
}

// The settings popup from the start panel's gear: each row stored at its tap, said on the row,
// applied at once, and shown again by a level opened later.
TEST_F(LevelSceneTest, EverySettingIsStoredAndAppliedAtOnceInEveryScene) {
    OpenLevel(2);
    const auto open = [this] {
        TapOn("Canvas/StartPanel/SettingsButton");
        StepSeconds(0.5);
        ASSERT_NE(SettingsPopup::instance(), nullptr);
    };
    const auto state = [](const std::string& row) {
        const GameObject* label =
            GameObject::Find("Canvas/Popups/SettingPopup(Clone)/Window/Card/" + row + "State");
        return label ? label->GetComponent<Text>()->text() : std::string("(none)");
    };
    const auto tap = [this](const std::string& row) {
        TapOn("Canvas/Popups/SettingPopup(Clone)/Window/Card/" + row);
    };
    open();
    EXPECT_EQ(state("Statistics"), "ON");
    tap("Statistics");
    EXPECT_EQ(store->GetInt("SharePlayStatistics", -1), 0);
    EXPECT_EQ(state("Statistics"), "OFF");

    // Text size: measured on a label of the level, 100 -> 125 -> 150 %.
    const Text& title = *GameObject::Find("Canvas/StartPanel/Title")->GetComponent<Text>();
    const float authored = title.drawnFontSize();
    tap("TextSize");
    tap("TextSize");
    EXPECT_EQ(state("TextSize"), "150%");
    EXPECT_FLOAT_EQ(title.drawnFontSize(), authored * 1.5f);

    // Reduced motion: tweens made from now on are shorter; the shop's shake is one of them.
    tap("ReducedMotion");
    EXPECT_EQ(state("ReducedMotion"), "ON");
    EXPECT_LT(Tweens::durationScale(), 1.0f);
    tap("ColourBlind");
    EXPECT_EQ(store->GetInt("Settings_ColourBlind", -1), 1);
    tap("Music");
    EXPECT_EQ(store->GetInt("Settings_Music", -1), 0);

    tap("CloseButton");
    StepSeconds(0.5);
    EXPECT_EQ(SettingsPopup::instance(), nullptr);

    // Another level: the same settings, on show and in force.
    OpenLevel(3);
    EXPECT_FLOAT_EQ(
        GameObject::Find("Canvas/StartPanel/Title")->GetComponent<Text>()->drawnFontSize(),
        authored * 1.5f);
    open();
    EXPECT_EQ(state("Statistics"), "OFF");
    EXPECT_EQ(state("TextSize"), "150%");
    EXPECT_EQ(state("ReducedMotion"), "ON");
    EXPECT_EQ(state("ColourBlind"), "ON");
    EXPECT_EQ(state("Music"), "OFF");
    tap("TextSize");
    EXPECT_EQ(state("TextSize"), "100%");
    const Text& again = *GameObject::Find("Canvas/StartPanel/Title")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(again.drawnFontSize(), again.fontSize());
    tap("ReducedMotion");
    EXPECT_EQ(Tweens::durationScale(), 1.0f);
}

// Replay comes back through the entry scene: the channels are made once a run, by one
// manager that lives on through the levels.
TEST_F(LevelSceneTest, TheEntrySceneKeepsOneNotificationManagerThroughReplays) {
    for (int visit = 0; visit < 3; ++visit) {
        LoadNow(0);
        Step();
        OpenLevel(2);
    }
    EXPECT_EQ(FindObjectsOfType<NotificationManager>().size(), 1u);
}

// Regression: the entry scene always loads first, so the old clock test never took the first
// level for the first scene and every launch opened on an interstitial over the loading bar.
TEST_F(LevelSceneTest, OnlyTheRunsFirstLevelOpensWithoutAnInterstitial) {
    auto interstitials = [this] {
        return std::count(services.ads->calls.begin(), services.ads->calls.end(),
                          "Interstitial:Home");
    };
    // Until the level is up and the loading panel, if it came, has gone.
    auto awaitScene = [this](const std::string& name) {
        auto loading = [] {
            return LoadingPanel::Instance() && LoadingPanel::Instance()->gameObject().activeSelf();
        };
        for (int i = 0; i < 400 && (SceneManager::GetActiveScene().name != name || loading()); ++i)
            Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name, name);
        Step(2);
    };
    LoadNow(0);
    Step();
    awaitScene("Level 1");
    EXPECT_EQ(interstitials(), 0);
    GameManager::Instance->NextLevelButton();
    awaitScene("Level 2");
    EXPECT_EQ(interstitials(), 1);
    // Replay starts over at level 1 through the entry scene: that is no new run.
    GameManager::Instance->ReplayButton();
    Step(2);
    awaitScene("Level 1");
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(LevelSceneTest, TheAppStartsOnTheLoadingPanelWhichHidesOverTheLevelsStartPanel) {
    LoadNow(0);
    Step();
    ASSERT_TRUE(LoadingPanel::Instance());
    EXPECT_TRUE(LoadingPanel::Instance()->canvas->activeInHierarchy());
    for (int i = 0; i < 200 && LoadingPanel::Instance()->gameObject().activeSelf(); ++i) Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 1");
    EXPECT_FALSE(LoadingPanel::Instance()->gameObject().activeSelf());
    EXPECT_EQ(Panel(), "StartPanel");
    // The run's persistent sounds came with the entry scene and are the ones in use.
    ASSERT_TRUE(SoundManager::Instance());
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<MusicPlayer>().size(), 1u);
}

// Regression: the walls button was built hidden and nothing showed it, and the scene's player
// had no walls material, so its skin was left with none while the boost ran.
// The button says what it buys, and the number it says is the boost's real length; once paid
// its place says so.
TEST_F(LevelSceneTest, TheWallsButtonOnTheStartPanelLetsTheNextRoleWalkThroughWalls) {
    OpenLevel(1);
    services.ads->rewardedReady = true;
    const std::string offer = GameObject::Find("Canvas/StartPanel/BtnUpdateIgnoredWall/OfferLine")
                                  ->GetComponent<Text>()
                                  ->text();
    const size_t at = offer.find("for ");
    ASSERT_NE(at, std::string::npos) << offer;
    const int said = std::stoi(offer.substr(at + 4));
    EXPECT_EQ(offer.substr(offer.size() - 2), " s") << offer;
    // Hidden until bought, so found through its panel.
    const GameObject& bought =
        GameObject::Find("Canvas/StartPanel")->transform().Find("IgnoredWallBought")->gameObject();
    EXPECT_FALSE(bought.activeSelf());
    TapOn("Canvas/StartPanel/BtnUpdateIgnoredWall");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stands still while the video plays";
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:UpdateIgnoredWall");
    services.ads->FinishRewarded(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(SkillManager::Instance()->btnUpdateIgnoredWall->activeSelf());
    EXPECT_TRUE(bought.activeInHierarchy());
    const std::string confirmed = bought.GetComponent<Text>()->text();
    EXPECT_EQ(confirmed.rfind("GHOST BOUGHT!", 0), 0u) << confirmed;
    EXPECT_NE(confirmed.find(offer), std::string::npos) << confirmed;

    PlayerController& player = *PlayerController::Instance;
    Renderer& skin = *player.skinnedMeshRenderers[0];
    const auto worn = skin.sharedMaterials();
    ASSERT_EQ(worn.size(), 2u) << "the body and the limbs of the skin in use";
    TapOn("Canvas/StartPanel/HideButton");
    WallManager* walls = WallManager::Instance();
    ASSERT_TRUE(walls && !walls->colliders.empty());
    EXPECT_TRUE(walls->colliders.front()->isTrigger());
    EXPECT_EQ(skin.sharedMaterials(), player.materialIgnoredWall);
    EXPECT_FALSE(skin.sharedMaterials().empty());

    player.isInvisible = true;  // the round stays open
    StepSeconds(said - 0.5);
    EXPECT_TRUE(walls->colliders.front()->isTrigger()) << "open for the " << said << " s said";
    StepSeconds(1.0);
    EXPECT_FALSE(walls->colliders.front()->isTrigger());
    EXPECT_EQ(skin.sharedMaterials(), worn);
}

// Regression: walking through walls took the player through the outer wall onto the empty
// plane, where no seeker comes. The ghost is driven from every place it can stand (floor and
// the inner walls it walks through) two cells on in each of eight directions: if none of those
// ends off the map or over void, no path of such steps leads out of the arena.
TEST_F(LevelSceneTest, AGhostPlayerDrivenAtEveryBorderStaysInTheArena) {
    for (int number : {1, 10, 30}) {
        SCOPED_TRACE(number);
        OpenLevel(number);
        PlayerController& player = *PlayerController::Instance;
        player.UpdateIgnoredWall(600.0f);
        Step();
        ASSERT_TRUE(WallManager::Instance()->colliders.front()->isTrigger());
        const LevelGrid& grid = opened.grid;
        const float cs = opened.cellSize;
        const auto cellAt = [&](const Vector3& at) {
            return grid.At(static_cast<int>(std::floor(at.x / cs + grid.width * 0.5f)),
                           static_cast<int>(std::floor(grid.height * 0.5f - at.z / cs)));
        };
        const auto rim = [&](int col, int row) {
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    if (grid.At(col + dc, row + dr) == ' ') return true;
                }
            }
            return false;
        };
        int driven = 0, out = 0;
        for (int row = 0; row < grid.height; ++row) {
            for (int col = 0; col < grid.width; ++col) {
                const char cell = grid.At(col, row);
                if (cell == ' ' || (cell == '#' && rim(col, row))) continue;
                for (int d = 0; d < 8; ++d) {
                    const float angle = static_cast<float>(d) * 45.0f * Math::Deg2Rad;
                    const Vector3 way(std::sin(angle), 0.0f, std::cos(angle));
                    player.transform().SetPosition(opened.CellCenter(col, row));
                    player.characterController->Move(way * (2.0f * cs));
                    ++driven;
                    if (cellAt(player.transform().position()) != ' ') continue;
                    if (++out <= 3) ADD_FAILURE() << "out from " << col << ", " << row;
                }
            }
        }
        EXPECT_EQ(out, 0) << "of " << driven << " drives";
    }
}

// Regression: a revive stood the player up where it was caught, under the seeker at 0 m, so
// the 2 s grace only counted down to the next catch. Caught at the start booth of a small
// level, of corridors and of a water map's deck, the player comes back out of the seeker's
// sight, on floor it can walk to from the catch, and is not caught as the grace ends.
TEST_F(LevelSceneTest, ARevivedPlayerStandsClearOfTheSeekersSight) {
    for (int number : {1, 7, 10}) {
        SCOPED_TRACE(number);
        OpenLevel(number);
        TapOn("Canvas/StartPanel/HideButton");
        PlayerController& player = *PlayerController::Instance;
        player.isInvisible = true;
        StepSeconds(opened.timeToHide + 0.5);
        player.isInvisible = false;
        EnemySeeker* seeker = EnemySeeker::Instance.Get();
        ASSERT_TRUE(seeker && seeker->canMove);
        const Vector3 caughtAt = player.transform().position();
        ASSERT_TRUE(seeker->agent->Warp(caughtAt));
        Step();
        player.Caught();
        ASSERT_EQ(Panel(), "EndPanel");
        GameManager::Instance->DoRevive();

        const Vector3 at = player.transform().position();
        const Sight& fan = *seeker->transform().GetChild(1)->gameObject().GetComponent<Sight>();
        const Vector3 eye = fan.transform().position();
        const float away = std::hypot(at.x - eye.x, at.z - eye.z);
        const Vector3 way = Vector3(at.x - eye.x, 0.0f, at.z - eye.z) / away;
        EXPECT_TRUE(away >= fan.viewDistance || fan.WallDistance(eye, way, away) < away)
            << "in sight at " << away;
        // How far one walks from `start` to the player, or -1 when one cannot.
        const auto walk = [&](const Vector3& start) {
            NavMeshPath path;
            NavMesh::CalculatePath(start, at, NavMesh::AllAreas, path);
            if (path.status != NavMeshPathStatus::PathComplete) return -1.0f;
            float length = 0.0f;
            for (size_t i = 1; i < path.corners.size(); ++i) {
                length += std::hypot(path.corners[i].x - path.corners[i - 1].x,
                                     path.corners[i].z - path.corners[i - 1].z);
            }
            return length;
        };
        EXPECT_GE(walk(caughtAt), 0.0f) << "on foot from the catch";
        // What the seeker walks in the grace still leaves the player past its reach.
        EXPECT_GE(walk(seeker->transform().position()),
                  fan.viewDistance + seeker->agent->speed * 2.0f);

        // Standing still, the player goes uncaught through the grace and a second more.
        StepSeconds(3.0);
        EXPECT_EQ(Panel(), "") << "caught again soon after the grace";
    }
}

// Regression: a finger held through a catch kept its anchor, so the first press after the
// revive ran the player toward where the finger had been.
TEST_F(LevelSceneTest, APressAfterACatchAndReviveAnchorsAfresh) {
    OpenLevel(1);
    TapOn("Canvas/StartPanel/HideButton");
    PlayerController& player = *PlayerController::Instance;
    Input::InjectPointerDown(Vector2(270.0f, 300.0f));
    Step();
    Input::InjectPointerMove(Vector2(270.0f, 420.0f));
    Step(10);
    player.Caught();
    ASSERT_EQ(Panel(), "EndPanel");
    Input::InjectPointerUp();
    Step(5);
    GameManager::Instance->DoRevive();
    Step();

    // A fresh press held still, far above the old anchor, must not move the player.
    Input::InjectPointerDown(Vector2(270.0f, 700.0f));
    Step();
    const Vector3 before = player.transform().position();
    Step(20);
    Input::InjectPointerUp();
    Step();
    EXPECT_LT(glm::distance(player.transform().position(), before), 0.05f);
}

// Regression: the balance was written only when the label's count ended, so a Restart within
// the half second lost the gain.
TEST_F(LevelSceneTest, AGainKeptThroughARestartWithinHalfASecond) {
    OpenLevel(1);
    const int before = PlayerPrefs::GetInt("Token", 10);
    TapOn("Canvas/StartPanel/HideButton");
    ScoreManager::Instance->IncrementToken(3);
    StepSeconds(0.1);
    GameManager::Instance->RestartButton();
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), before + 3);
    EXPECT_EQ(GameObject::Find("Canvas/Balance/TokenText")->GetComponent<Text>()->text(),
              std::to_string(before + 3));
}

TEST_F(LevelSceneTest, TheCurrencyButtonOnTheStartPanelPaysForAWatchedVideo) {
    OpenLevel(2);
    const int before = PlayerPrefs::GetInt("Token", 10);
    EXPECT_EQ(GameObject::Find("Canvas/StartPanel/RewardButton/Text")->GetComponent<Text>()->text(),
              "+25");
    services.ads->rewardedReady = true;
    TapOn("Canvas/StartPanel/RewardButton");
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:SkinShop");
    services.ads->FinishRewarded(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), before + 25);
}

// The lose panel's offers, as a player meets them on real levels.
class LoseOffersTest : public LevelSceneTest {
protected:
    static bool Shown(const char* offer) {
        GameObject* o = GameObject::Find(std::string("Canvas/EndPanel/Offers/") + offer);
        return o && o->activeInHierarchy();
    }
    static bool Logged(const std::string& name) {
        for (const QueuedAnalyticsEvent& e : AnalyticHelper::queueData) {
            if (e.name == name) return true;
        }
        return false;
    }
    void Watch(bool earned) {
        ASSERT_TRUE(services.ads->hasPendingRewarded());
        services.ads->FinishRewarded(earned);
    }
};

TEST_F(LoseOffersTest, ACaughtHiderWalksThroughWallsOnceAndFinishesTheRound) {
    // A level whose round outlasts the fifteen seconds of walls.
    OpenLevel(20);
    ASSERT_GT(opened.timeToHide + opened.endAfterSeconds, 20);
    services.ads->rewardedReady = true;
    TapOn("Canvas/StartPanel/HideButton");
    PlayerController& player = *PlayerController::Instance;
    StepSeconds(1.0);
    player.Caught();
    ASSERT_EQ(Panel(), "EndPanel");
    EXPECT_TRUE(Shown("IgnoredWallButton"));
    EXPECT_FALSE(Shown("ExtraTimeButton"));
    EXPECT_TRUE(Shown("SkipButton"));

    // A closed-early video: the tap is counted, nothing else changes.
    StepSeconds(1.2);  // the lose panel shows after the catch's beat
    TapOn("Canvas/EndPanel/Offers/IgnoredWallButton");
    EXPECT_TRUE(Logged("ignoredWallEnd"));
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:IgnoredWallEndGame");
    Watch(false);
    EXPECT_EQ(Panel(), "EndPanel");
    EXPECT_EQ(player.timeIgnoredWall, 0.0f);

    TapOn("Canvas/EndPanel/Offers/IgnoredWallButton");
    Watch(true);
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(SkillManager::Instance()->isUsedIgnoredWall);
    WallManager& walls = *WallManager::Instance();
    EXPECT_TRUE(walls.colliders.front()->isTrigger());
    // The revive's two-second protection runs beside the fifteen seconds of walls.
    StepSeconds(1.9);
    EXPECT_TRUE(player.isInvisible);
    StepSeconds(0.2);
    EXPECT_FALSE(player.isInvisible);
    player.isInvisible = true;  // kept from the seeker until the next catch
    StepSeconds(12.8);
    EXPECT_TRUE(walls.colliders.front()->isTrigger()) << "14.9 s after the success";
    StepSeconds(0.2);
    EXPECT_FALSE(walls.colliders.front()->isTrigger()) << "15.1 s after the success";

    // Caught again in the same scene: only the skip is left.
    player.isInvisible = false;
    player.Caught();
    ASSERT_EQ(Panel(), "EndPanel");
    EXPECT_FALSE(Shown("IgnoredWallButton"));
    EXPECT_FALSE(Shown("ExtraTimeButton"));
    EXPECT_TRUE(Shown("SkipButton"));
    GameManager::Instance->DoRevive();  // the round controller's own revive still works
    StepSeconds(2.1);
    player.isInvisible = true;
    for (double t = 0.0; t < opened.endAfterSeconds && Panel().empty(); t += 0.5) StepSeconds(0.5);
    EXPECT_EQ(Panel(), "ClearedPanel");
}

TEST_F(LoseOffersTest, ASeekerOutOfTimeGetsHalfTheRoundAgain) {
    OpenLevel(3);
    services.ads->rewardedReady = true;
    TapOn("Canvas/StartPanel/SeekButton");
    PlayerController::Instance->sight->mask = 0;  // sees nobody
    StepSeconds(26.0);
    ASSERT_EQ(Panel(), "EndPanel");
    EXPECT_TRUE(Shown("ExtraTimeButton"));
    EXPECT_FALSE(Shown("IgnoredWallButton"));
    StepSeconds(1.2);  // the lose panel shows after the catch's beat
    TapOn("Canvas/EndPanel/Offers/ExtraTimeButton");
    EXPECT_TRUE(Logged("extraTimeEnd"));
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:ExtraTimeGame");
    Watch(true);
    EXPECT_EQ(Panel(), "");
    ASSERT_TRUE(Timer::Instance);
    EXPECT_FLOAT_EQ(Timer::Instance->tempTimerFloat, Timer::Instance->endAfterSeconds * 0.5f);
}

TEST_F(LoseOffersTest, SkippingLevelThirtyStoresThirtyOneAndOpensLevelEleven) {
    OpenLevel(30);
    services.ads->rewardedReady = true;
    GameManager::Instance->EndPanelActivation();
    StepSeconds(1.2);  // the lose panel shows after the catch's beat
    TapOn("Canvas/EndPanel/Offers/SkipButton");
    EXPECT_TRUE(Logged("skip"));
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:SkipLevel");
    Watch(true);
    StepSeconds(SceneFade::Instance->outSeconds + 0.05);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 11");
    EXPECT_EQ(DataManager::Instance()->userData->CurrentLevel(), 31);
}

}  // namespace
}  // namespace hideout::test

namespace hideout::test {
namespace {

// Every button a tap could reach, by path, where the canvas puts it.
std::vector<std::pair<std::string, Rect>> ButtonsOnShow() {
    std::vector<std::pair<std::string, Rect>> buttons;
    for (Button* button : EventSystem::Get().FocusableButtons()) {
        std::string path = button->gameObject().name();
        for (Transform* up = button->transform().parent(); up; up = up->parent()) {
            path = up->gameObject().name() + "/" + path;
        }
        buttons.emplace_back(path, button->GetComponent<RectTransform>()->ScreenRect());
    }
    return buttons;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Touching edges are not an overlap; half a pixel absorbs rounding.
    constexpr float kSlack = 0.5f;
    return a.x + a.width - kSlack > b.x && b.x + b.width - kSlack > a.x &&
           a.y + a.height - kSlack > b.y && b.y + b.height - kSlack > a.y;
}

// From a phone held upright to a desktop window: every screen keeps its buttons apart, on the
// screen and clear of the banner.
TEST_F(LevelSceneTest, EveryScreensButtonsStayApartAndOnScreenAtAnyWindowShape) {
    const std::pair<int, int> sizes[] = {
        {540, 960}, {1080, 1920}, {1080, 2400}, {1920, 1080}, {800, 800}};
    const std::pair<const char*, void (*)(GameManager&)> screens[] = {
        {"start", [](GameManager& round) { round.StartPanelActivation(); }},
        {"skins", [](GameManager& round) { round.SkinsPanelActivation(); }},
        {"round", [](GameManager& round) { round.StartHiding(); }},
        {"paused", [](GameManager& round) { round.PauseButton(); }},
        {"lost", [](GameManager& round) { round.EndPanelActivation(); }},
        {"cleared", [](GameManager& round) { round.ClearedPanelActivation(); }},
    };
    for (const auto& [width, height] : sizes) {
        Screen::SetSize(width, height);
        OpenLevel(2);
        for (const auto& [name, show] : screens) {
            SCOPED_TRACE(::testing::Message() << width << "x" << height << " " << name);
            show(*GameManager::Instance);
            // Past the screens' own slide-ins, and the lose panel's beat.
            StepSeconds(1.3);
            const auto buttons = ButtonsOnShow();
            EXPECT_FALSE(buttons.empty());
            const Rect screen{0, 0, float(width), float(height)};
            // The banner strip along the bottom covers whatever is under it.
            const Rect banner{0, 0, float(width), AdCards::BannerHeight(float(height))};
            for (size_t i = 0; i < buttons.size(); ++i) {
                const Rect& r = buttons[i].second;
                EXPECT_FALSE(Overlap(r, banner)) << buttons[i].first << " is under the banner";
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                            r.y + r.height <= screen.height + 0.5f)
                    << buttons[i].first << " leaves the screen";
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    // A button inside another (a shop cell's price) is meant to sit on it.
                    const std::string& a = buttons[i].first;
                    const std::string& b = buttons[j].first;
                    if (b.rfind(a + "/", 0) == 0 || a.rfind(b + "/", 0) == 0) continue;
                    EXPECT_FALSE(Overlap(r, buttons[j].second))
                        << buttons[i].first << " overlaps " << buttons[j].first;
                }
            }
        }
        Time::SetTimeScale(1.0f);
    }
    Screen::SetSize(540, 960);
}

// The release in Seek says the level's own target on the tally's row, over its dots but clear
// of every other piece of the HUD and of the countdown's line, for a second and a half of game
// time that a pause holds and hides.
TEST_F(LevelSceneTest, TheReleaseInSeekSaysTheTargetClearOfTheHudUntilAPanelOrItsTimeIsUp) {
    struct Case {
        int level;
        int width, height;
    };
    for (const Case c : {Case{1, 540, 960}, Case{14, 1080, 2400}}) {
        SCOPED_TRACE(c.level);
        LevelData level;
        std::string error;
        ASSERT_TRUE(LoadLevelFile(LevelFilePath(c.level), level, error)) << error;
        Screen::SetSize(c.width, c.height);
        OpenLevel(c.level);
        TapOn("Canvas/StartPanel/SeekButton");
        PlayerController& player = *PlayerController::Instance;
        player.sight->mask = 0;  // no catch, so no quick win ends the round
        const SeekGoal& goal = *GameObject::Find("Canvas/SeekGoal")->GetComponent<SeekGoal>();
        const auto rectOf = [](const char* path) {
            const GameObject* o = GameObject::Find(path);
            return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
        };
        // The countdown's line is up only before the release.
        const Rect countdown = rectOf("Canvas/HideCounterText");
        ASSERT_GT(countdown.width, 0.0f);
        for (int frame = 0; !player.canRun && frame < (level.timeToHide + 1) * 60; ++frame) {
            ASSERT_FALSE(goal.Showing()) << "before the release";
            Step();
        }
        ASSERT_TRUE(goal.Showing());
        EXPECT_EQ(goal.goalText->text(), "Find " + std::to_string(level.targetCatchEnemy) + "!");
        const Rect said = goal.banner->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FALSE(Overlap(said, countdown));
        for (const char* hud : {"Canvas/LevelText", "Canvas/Timer", "Canvas/Timer/TimeText",
                                "Canvas/PauseButton", "Canvas/Balance"}) {
            const Rect r = rectOf(hud);
            ASSERT_GT(r.width, 0.0f) << hud << " on show";
            EXPECT_FALSE(Overlap(said, r)) << hud;
        }
        // No lower than the dots, under which the shots keep the player's head.
        const Rect dots = rectOf("Canvas/HiderCounter/Dots");
        EXPECT_GE(said.y, dots.y - 0.5f);

        TapOn("Canvas/PauseButton");
        EXPECT_FALSE(goal.Showing()) << "under the pause panel";
        StepSeconds(3.0);
        TapOn("Canvas/PausedPanel/ResumeButton");
        EXPECT_TRUE(goal.Showing()) << "its time was held";
        StepSeconds(1.2);
        EXPECT_TRUE(goal.Showing());
        StepSeconds(0.4);
        EXPECT_FALSE(goal.Showing());
    }
    Screen::SetSize(540, 960);
}

// A catch by the seeking player pops FOUND! over the hider and sweeps the floor under it, both
// gone after their time; reduced motion shows the word at its size and no sweep; the AI
// seeker's catches in Hide pop nothing.
TEST_F(LevelSceneTest, ACatchInSeekPopsFoundOverTheHiderThenClears) {
    struct Case {
        const char* button;
        bool reducedMotion;
        bool pops;
        bool sweeps;
    };
    for (const Case c :
         {Case{"SeekButton", false, true, true}, Case{"SeekButton", true, true, false},
          Case{"HideButton", false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.button << (c.reducedMotion ? " reduced" : ""));
        settings::SetReducedMotion(c.reducedMotion);
        OpenLevel(3);
        TapOn(std::string("Canvas/StartPanel/") + c.button);
        PlayerController& player = *PlayerController::Instance;
        player.sight->mask = 0;
        player.isInvisible = true;
        StepSeconds(5.5);
        EnemyHider& hider = *FindObjectsOfType<EnemyHider>().front();
        FoundPop* pop = hider.GetComponentInChildren<FoundPop>(true);
        ASSERT_NE(pop, nullptr);
        hider.Caught();
        EXPECT_EQ(pop->Showing(), c.pops);
        EXPECT_EQ(pop->ring->enabled(), c.sweeps);
        if (c.pops) {
            EXPECT_EQ(pop->word->text, "FOUND!");
            // Moved or shrunk where the names leave no room, never left out.
            EXPECT_TRUE(pop->word->keep);
            // Springs up from nothing, or stands at its size at once.
            if (c.reducedMotion) {
                EXPECT_EQ(pop->word->characterSize, pop->wordSize);
            } else {
                EXPECT_LT(pop->word->characterSize, pop->wordSize);
            }
        }
        StepSeconds(0.2);
        EXPECT_EQ(pop->Showing(), c.pops);
        StepSeconds(1.2);
        EXPECT_FALSE(pop->Showing());
        EXPECT_FALSE(pop->ring->enabled());
    }
    settings::SetReducedMotion(false);
}

// Caught in Hide: the game slows for a beat and is back at full speed before the lose panel,
// whose real-time beat is untouched, shows; reduced motion keeps full speed throughout, and a
// revive in the middle of the beat runs the round at full speed.
TEST_F(LevelSceneTest, ACaughtHiderSeesTheCatchSlowedAndTheLosePanelOnTime) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        settings::SetReducedMotion(reduced);
        OpenLevel(3);
        TapOn("Canvas/StartPanel/HideButton");
        StepSeconds(1.0);
        PlayerController::Instance->Caught();
        ASSERT_EQ(Panel(), "EndPanel") << "the round is lost in the catch's frame";
        const CanvasGroup& panel =
            *GameObject::Find("Canvas/EndPanel")->GetComponent<CanvasGroup>();
        float lowest = Time::timeScale();
        const double caughtAt = Time::unscaledTime();
        while (Time::unscaledTime() - caughtAt < 0.85) {
            Step();
            lowest = std::min(lowest, Time::timeScale());
        }
        EXPECT_NEAR(lowest, reduced ? 1.0f : 0.3f, 1e-4f);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(panel.interactable());
        StepSeconds(0.1);
        EXPECT_TRUE(panel.interactable());
    }
    settings::SetReducedMotion(false);

    GameManager::Instance->DoRevive();
    PlayerController::Instance->isInvisible = false;  // no grace: caught again at once
    PlayerController::Instance->Caught();
    StepSeconds(0.2);
    ASSERT_LT(Time::timeScale(), 1.0f);
    GameManager::Instance->DoRevive();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The lose panel says why the round was lost: in Hide the seeker's name as its tag shows it,
// in Seek the catches made against the level's target when the time ran out.
TEST_F(LevelSceneTest, TheLosePanelSaysWhoCaughtThePlayerOrWhatWasFoundAtTimeUp) {
    OpenLevel(3);
    TapOn("Canvas/StartPanel/HideButton");
    StepSeconds(opened.timeToHide + 0.5);
    ASSERT_TRUE(EnemySeeker::Instance);
    std::string tag = EnemySeeker::Instance->GetComponent<EnemyController>()->textName->text;
    ASSERT_FALSE(tag.empty());
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    PlayerController::Instance->Caught();
    ASSERT_EQ(Panel(), "EndPanel");
    const Text& reason = *GameObject::Find("Canvas/EndPanel/Reason")->GetComponent<Text>();
    EXPECT_EQ(reason.text(), "CAUGHT BY " + tag);

    OpenLevel(3);
    TapOn("Canvas/StartPanel/SeekButton");
    PlayerController::Instance->sight->mask = 0;
    StepSeconds(opened.timeToHide + 1.0);
    GameObject::FindGameObjectsWithTag("Hider").front()->GetComponent<EnemyHider>()->Caught();
    StepSeconds(opened.endAfterSeconds + 0.5);
    ASSERT_EQ(Panel(), "EndPanel");
    EXPECT_EQ(GameObject::Find("Canvas/EndPanel/Reason")->GetComponent<Text>()->text(),
              "TIME UP: 1 OF " + std::to_string(opened.targetCatchEnemy) + " FOUND");
}

TEST_F(LevelSceneTest, LeavingTheWindowPausesARunningRoundOnly) {
    OpenLevel(2);
    engine->SendApplicationFocus(false);
    EXPECT_EQ(Panel(), "StartPanel");
    TapOn("Canvas/StartPanel/HideButton");
    engine->SendApplicationFocus(true);
    EXPECT_EQ(Panel(), "");
    engine->SendApplicationFocus(false);
    EXPECT_EQ(Panel(), "PausedPanel");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Coming back leaves the choice to resume to the player.
    engine->SendApplicationFocus(true);
    EXPECT_EQ(Panel(), "PausedPanel");
    TapOn("Canvas/PausedPanel/ResumeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace hideout::test

namespace hideout::test {
namespace {

enum class Action { Left, Right, Up, Down, Submit, Back };

// The same screens played from the keyboard and from a gamepad, through the input layer's
// own events.
class KeyDriver : public LevelSceneTest {
protected:
    void Press(Action action) {
        SDL_Event down{};
        if (pad) {
            static constexpr Uint8 kPad[] = {
                SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B};
            down.type = SDL_CONTROLLERBUTTONDOWN;
            down.cbutton.button = kPad[static_cast<int>(action)];
        } else {
            static constexpr SDL_Scancode kKeys[] = {SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
                                                     SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,
                                                     SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE};
            down.type = SDL_KEYDOWN;
            down.key.keysym.scancode = kKeys[static_cast<int>(action)];
        }
        SDL_Event up = down;
        up.type = pad ? SDL_CONTROLLERBUTTONUP : SDL_KEYUP;
        Input::ProcessEvent(down);
        Step();
        Input::ProcessEvent(up);
        Step();
    }
    static std::string Focused() {
        const Button* b = EventSystem::Get().focusedButton();
        return b && EventSystem::Get().focusVisible() ? b->gameObject().name() : "";
    }

    // On the cleared panel: walks to NEXT (shown a moment after the panel) and presses it; the
    // next level opens a moment after the press.
    void PressNext() {
        StepSeconds(1.0);
        for (int i = 0; i < 6 && Focused() != "NextLevelButton"; ++i) Press(Action::Down);
        ASSERT_EQ(Focused(), "NextLevelButton");
        Press(Action::Submit);
        StepSeconds(1.0);
        Step(2);
    }

    bool pad = false;
};

class KeyPlay : public KeyDriver, public ::testing::WithParamInterface<bool> {
protected:
    KeyPlay() { pad = GetParam(); }
};

TEST_P(KeyPlay, EveryScreenIsDrivenByTheKeys) {
    OpenLevel(2);
    Press(Action::Submit);
    EXPECT_EQ(Focused(), "HideButton");
    Press(Action::Right);
    EXPECT_EQ(Focused(), "SeekButton");
    Press(Action::Left);
    Press(Action::Submit);
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(GameManager::Instance->isPlayerHiding);
    // While the round runs the arrows steer: nothing on the HUD is focused.
    EXPECT_EQ(Focused(), "");

    Press(Action::Back);
    EXPECT_EQ(Panel(), "PausedPanel");
    EXPECT_EQ(Focused(), "ResumeButton");
    Press(Action::Down);
    EXPECT_EQ(Focused(), "HomeButton");
    Press(Action::Up);
    Press(Action::Back);
    EXPECT_EQ(Panel(), "");
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // A new screen takes the focus to its first button, once the lose panel's beat is over.
    GameManager::Instance->EndPanelActivation();
    StepSeconds(1.3);
    EXPECT_EQ(Focused(), "ReviveButton");
    for (int i = 0; i < 6 && Focused() != "RestartButton"; ++i) Press(Action::Down);
    ASSERT_EQ(Focused(), "RestartButton");
    Press(Action::Submit);
    Step();
    EXPECT_EQ(Panel(), "StartPanel");

    GameManager::Instance->ClearedPanelActivation();
    PressNext();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 3");
}

// Regression: under an ad card Escape opened the quit question, the card closed only by the
// pointer, and whatever was pressed meanwhile reached the screen under it once it closed.
TEST_P(KeyPlay, AnAdCardTakesTheKeysAndNothingPressedOverItReachesTheGame) {
    auto ads = std::make_shared<LocalAds>(AdsChoice::Player, AdPacing::Off());
    Services::SetAds(ads);
    LocalAds::Attach(*engine, ads);
    OpenLevel(2);
    StepSeconds(LocalAds::kLoadSeconds);
    auto quitAsked = [] {
        return ExitPopUp::instance() && ExitPopUp::instance()->gameObject().activeSelf();
    };

    RZAdsControll::Instance()->ShowInterstitial("Home");
    ASSERT_EQ(ads->card(), LocalAds::Card::Interstitial);
    Press(Action::Back);
    EXPECT_EQ(ads->card(), LocalAds::Card::Interstitial) << "not closable for 2 s";
    StepSeconds(LocalAds::kInterstitialSeconds);
    Press(Action::Back);
    EXPECT_EQ(ads->card(), LocalAds::Card::None);
    Step(3);
    EXPECT_FALSE(quitAsked());
    EXPECT_EQ(Panel(), "StartPanel");

    // Submit skips a video for no reward, and presses nothing under it: the start panel's
    // first button would start a round.
    std::vector<bool> paid;
    RZAdsControll::Instance()->ShowRewardedVideo("SkinShop", [&](bool ok) { paid.push_back(ok); });
    ASSERT_EQ(ads->card(), LocalAds::Card::Rewarded);
    Press(Action::Submit);
    EXPECT_EQ(paid, std::vector<bool>{false});
    Step(3);
    EXPECT_EQ(Panel(), "StartPanel");
    EXPECT_EQ(Focused(), "") << "the key went to the card, not to the start panel's focus";

    // Taps: one under the card's middle lands on nothing; one on its X closes it.
    StepSeconds(LocalAds::kLoadSeconds);
    RZAdsControll::Instance()->ShowRewardedVideo("SkinShop", [&](bool ok) { paid.push_back(ok); });
    ASSERT_EQ(ads->card(), LocalAds::Card::Rewarded);
    TapOn("Canvas/StartPanel/HideButton");
    EXPECT_EQ(ads->card(), LocalAds::Card::Rewarded);
    const LocalAds::CloseButton x = LocalAds::CloseButtonOn(static_cast<float>(Screen::width()),
                                                            static_cast<float>(Screen::height()));
    Tap(Vector2(x.centre.x, static_cast<float>(Screen::height()) - x.centre.y));
    EXPECT_EQ(ads->card(), LocalAds::Card::None);
    EXPECT_EQ(paid, (std::vector<bool>{false, false}));
    Step(3);
    EXPECT_EQ(Panel(), "StartPanel");

    // A drag begun over a card and held on after it closed steers nothing.
    TapOn("Canvas/StartPanel/HideButton");
    ASSERT_EQ(Panel(), "");
    StepSeconds(LocalAds::kLoadSeconds);
    RZAdsControll::Instance()->ShowRewardedVideo("SkinShop", [&](bool ok) { paid.push_back(ok); });
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    Input::InjectPointerDown(centre);
    Step();
    Input::InjectPointerMove(centre + Vector2(200.0f, 0.0f));
    Step();
    Press(Action::Back);
    ASSERT_EQ(ads->card(), LocalAds::Card::None);
    const Vector3 at = PlayerController::Instance->transform().position();
    Input::InjectPointerMove(centre + Vector2(220.0f, 0.0f));
    StepSeconds(0.5);
    EXPECT_LT(Math::Distance(PlayerController::Instance->transform().position(), at), 0.01f);
    Input::InjectPointerUp();
    Step();
}

// Regression: one back in the shop left it and opened the quit question, and in the
// settings it opened the question on top. Back closes the popup on top and nothing else.
TEST_P(KeyPlay, BackClosesThePopupOnTopAndNothingUnderIt) {
    OpenLevel(2);
    auto asking = [] {
        return ExitPopUp::instance() && ExitPopUp::instance()->gameObject().activeInHierarchy();
    };
    auto up = [](auto* popup) { return popup && popup->gameObject().activeInHierarchy(); };
    struct Case {
        const char* popup;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"settings", [this] { TapOn("Canvas/StartPanel/SettingsButton"); },
         [&] { return up(SettingsPopup::instance()); }},
        {"shop", [this] { TapOn("Canvas/StartPanel/SkinsButton"); },
         [] { return Panel() == "SkinsPanel"; }},
        {"message", [] { UIHelper::ShowMessage("Saved.", true, nullptr); },
         [&] { return up(MessagePopup::instance()); }},
        {"message over the settings",
         [this] {
             TapOn("Canvas/StartPanel/SettingsButton");
             StepSeconds(0.5);
             UIHelper::ShowMessage("Saved.", true, nullptr);
         },
         [&] { return up(MessagePopup::instance()); }},
        {"small message", [] { UIHelper::ShowSmallMessage("No video to watch."); },
         [&] { return up(MessagePopup::instance()); }},
        {"update prompt", [] { UIHelper::ShowPopUp(CONFIG_POPUP::FORCEUPDATE); },
         [&] { return up(ForceUpdate::instance()); }},
        {"question over the settings",
         [this] {
             TapOn("Canvas/StartPanel/SettingsButton");
             StepSeconds(0.5);
             UIHelper::ShowPopUp(CONFIG_POPUP::QUESTIONPOPUP);
             QuestionPopUp::instance()->Ask("REPLACE YOUR SAVE?",
                                            [] { ADD_FAILURE() << "back is no"; });
         },
         [&] { return up(QuestionPopUp::instance()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        c.open();
        StepSeconds(0.5);
        ASSERT_TRUE(c.isOpen());
        Press(Action::Back);
        StepSeconds(0.5);
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(asking());
        EXPECT_EQ(Panel(), "StartPanel");
        // What was under the closed popup is still there, and one more back closes it.
        while (up(SettingsPopup::instance())) {
            Press(Action::Back);
            StepSeconds(0.5);
        }
        EXPECT_FALSE(asking());
    }

    // With nothing on top, back asks before quitting, with the focus on NO: a second
    // press of submit must not leave the game.
    Press(Action::Back);
    StepSeconds(0.5);
    ASSERT_TRUE(asking());
    EXPECT_EQ(Focused(), "NoButton");
    Press(Action::Submit);
    StepSeconds(0.5);
    EXPECT_FALSE(asking());
    EXPECT_FALSE(Application::isQuitRequested());
    EXPECT_EQ(Panel(), "StartPanel");
}

INSTANTIATE_TEST_SUITE_P(Devices, KeyPlay, ::testing::Values(false, true),
                         [](const auto& device) { return device.param ? "Gamepad" : "Keyboard"; });

// With no program for a link, PRIVACY and FEEDBACK say the address in a message instead of
// doing nothing; the keys put it away (Enter on OK, or back) without the quit question.
TEST_F(KeyDriver, ALinkNoProgramOpensIsSaidInAMessageThatTheKeysClose) {
    struct Case {
        const char* button;
        std::string address;
        Action close;
    };
    const Case cases[] = {
        {"PrivacyButton", AppHelper::Readable(APP_CONFIG::PolycyLink), Action::Submit},
        {"FeedbackButton", APP_CONFIG::SupportEmail, Action::Back},
    };
    std::vector<std::string> tried;
    Application::SetUrlOpener([&](const std::string& url) {
        tried.push_back(url);
        return false;
    });
    OpenLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TapOn(std::string("Canvas/StartPanel/") + c.button);
        ASSERT_FALSE(tried.empty()) << "the link was tried first";
        Step();
        MessagePopup* message = MessagePopup::instance();
        ASSERT_TRUE(message && message->gameObject().activeInHierarchy());
        EXPECT_NE(message->message->text().find(c.address), std::string::npos)
            << message->message->text();
        Press(Action::Down);
        if (c.close == Action::Submit) {
            EXPECT_EQ(Focused(), "CloseButton");
        }
        Press(c.close);
        StepSeconds(1.0);
        EXPECT_EQ(MessagePopup::instance(), nullptr);
        EXPECT_EQ(ExitPopUp::instance(), nullptr) << "back on a message is not a quit";
        EXPECT_EQ(Panel(), "StartPanel");
        tried.clear();
    }
    Application::Reset();
}

// IMPORT SAVE asks first, naming the level and coins now and after; no (by back, or Enter on
// the focus it opens with) changes nothing and leaves the settings up, yes loads the file.
TEST_F(KeyDriver, ImportingASaveAsksFirstWithTheLevelAndCoinsBeforeAndAfter) {
    TempDir data("hideout-import");
    Application::SetPersistentDataPath(data.Path());
    OpenLevel(2);
    stored::SetBalance(50);
    const std::string card = "Canvas/Popups/SettingPopup(Clone)/Window/Card/";
    TapOn("Canvas/StartPanel/SettingsButton");
    StepSeconds(0.5);
    TapOn(card + "ExportButton");
    stored::SetCurrentLevel(7);
    stored::SetBalance(99);
    const auto ask = [&] {
        TapOn(card + "ImportButton");
        StepSeconds(0.5);
        QuestionPopUp* question = QuestionPopUp::instance();
        EXPECT_TRUE(question && question->gameObject().activeInHierarchy());
        return question;
    };
    const auto unchanged = [&] {
        EXPECT_EQ(stored::CurrentLevel(), 7);
        EXPECT_EQ(stored::Balance(), 99);
        EXPECT_NE(SettingsPopup::instance(), nullptr);
        EXPECT_EQ(ExitPopUp::instance(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 2");
    };

    for (const Action no : {Action::Back, Action::Submit}) {
        SCOPED_TRACE(no == Action::Back ? "back" : "Enter on the first focus");
        QuestionPopUp* question = ask();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->question->text(),
                  "REPLACE YOUR SAVE?\nLEVEL 7 NOW, 2 AFTER\nCOINS 99 NOW, 50 AFTER");
        if (no == Action::Submit) {
            Press(Action::Down);
            EXPECT_EQ(Focused(), "NoButton");
        }
        Press(no);
        StepSeconds(0.5);
        EXPECT_EQ(QuestionPopUp::instance(), nullptr);
        unchanged();
    }

    ASSERT_TRUE(ask());
    Press(Action::Down);
    Press(Action::Left);
    ASSERT_EQ(Focused(), "YesButton");
    Press(Action::Submit);
    Step(3);
    EXPECT_EQ(stored::CurrentLevel(), 2);
    EXPECT_EQ(stored::Balance(), 50);
    Application::SetPersistentDataPath({});
}

// Regression: the refusal ran on one line off both sides of the 540-pixel screen.
TEST_F(LevelSceneTest, ARefusedImportSaysWhyOnLinesThatStayOnTheScreen) {
    TempDir data("hideout-import-refused");
    Application::SetPersistentDataPath(data.Path());
    std::ofstream(data.Path() / SettingsPopup::kSaveFileName)
        << "{\"format\": \"hideout-save\", \"version\": 1, \"values\": {\"Token\": 1000000000}, "
           "\"checksum\": \"crc32:00000000\"}\n";
    OpenLevel(2);
    TapOn("Canvas/StartPanel/SettingsButton");
    StepSeconds(0.5);
    const std::string card = "Canvas/Popups/SettingPopup(Clone)/Window/Card/";
    TapOn(card + "ImportButton");
    StepSeconds(0.5);
    const GameObject* label = GameObject::Find(card + "SaveState");
    ASSERT_NE(label, nullptr);
    const Text& said = *label->GetComponent<Text>();
    // The file by its name: the data directory would take most of the lines.
    EXPECT_EQ(said.text(),
              "NOT LOADED: hideout-save.json:1:62: 'Token' is 1000000000, past the most the game "
              "keeps (999999999)");
    EXPECT_TRUE(said.wrap());
    const Rect on = label->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(on.xMin(), 0.0f);
    EXPECT_LE(on.xMax(), static_cast<float>(Screen::width()));
    EXPECT_EQ(QuestionPopUp::instance(), nullptr) << "nothing is asked of a file refused";
    Application::SetPersistentDataPath({});
}

// A whole level from its start panel to the next one, with nothing but key presses.
TEST_F(KeyDriver, ARoundIsPlayedToTheNextLevelWithKeysOnly) {
    services.ads->rewardedReady = true;
    OpenLevel(2);
    Press(Action::Submit);
    Press(Action::Submit);
    ASSERT_TRUE(GameManager::Instance->isPlayerHiding);
    for (int frame = 0; frame < 60 * 60 && Panel().empty(); ++frame) Step();
    if (Panel() == "EndPanel") {
        // Caught: the lose panel's skip offer leads on to the next level.
        StepSeconds(1.3);
        for (int i = 0; i < 8 && Focused() != "SkipButton"; ++i) Press(Action::Down);
        ASSERT_EQ(Focused(), "SkipButton");
        Press(Action::Submit);
        services.ads->FinishRewarded(true);
        StepSeconds(1.0);
        Step(2);
    } else {
        ASSERT_EQ(Panel(), "ClearedPanel");
        PressNext();
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 3");
}

}  // namespace
}  // namespace hideout::test
