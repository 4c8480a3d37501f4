#include "round/LoadingPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "economy/DataManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "round/GameManager.h"
#include "round/LoadLevel.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

constexpr const char* kLevelKey = "User_Data_CurrentLevel";
constexpr float kStep = 0.02f;

// The entry scene reduced to what loading needs: the saved data, a panel with its bar and
// LoadLevel.
void BuildEntry() {
    GameObject& data = GameObject::Create("DataManager");
    data.AddComponent<DataManager>().userData = &data.AddComponent<UserData>();
    GameObject& root = GameObject::Create("LoadingPanel");
    LoadingPanel& panel = root.AddComponent<LoadingPanel>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.transform().SetParent(&root.transform(), false);
    canvas.SetActive(false);
    panel.canvas = &canvas;
    GameObject& bar = GameObject::Create("ProgressBar");
    bar.transform().SetParent(&canvas.transform(), false);
    panel.progressbar = &bar.AddComponent<Image>();
    panel.progressbar->SetFillAmount(0.0f);
    GameObject::Create("LoadLevel").AddComponent<LoadLevel>();
}

class LoadingPanelTest : public HeadlessFixture {
protected:
    LoadingPanelTest() {
        PlayerPrefs::SetStore(store.get());
        AddScene(0, "Entry", BuildEntry);
        for (int level : {1, 10, 17, 30}) {
            AddScene(level, "Level " + std::to_string(level), [level] {
                GameObject::Create("Level " + std::to_string(level) + " ground");
                GameObject::Create("GameManager").AddComponent<GameManager>();
            });
        }
    }
    ~LoadingPanelTest() override {
        Debug::SetLogEnabled(true);
        PlayerPrefs::SetStore(nullptr);
    }

    static std::string Scene() { return SceneManager::GetActiveScene().name; }
    static LoadingPanel& Panel() { return *LoadingPanel::Instance(); }
    static float Bar() { return Panel().progressbar->fillAmount(); }
    static bool Shown(const LoadingPanel& panel) {
        return panel.gameObject().activeSelf() && panel.canvas->activeInHierarchy();
    }

    // Runs frames until the panel's object is hidden; false if that takes past `limit`.
    bool StepUntilHidden(int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (!LoadingPanel::Instance()->gameObject().activeSelf()) return true;
            Step();
        }
        return false;
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
};

TEST_F(LoadingPanelTest, TheBarRunsToHalfWhileLoadingThenByPhysicsStepsAndHidesOnceTheLevelRuns) {
    LoadNow(0);
    // Frame by frame while the scene loads behind the panel: progress x 0.5, held at 0.45
    // until activation is allowed in the fourth frame, at whose end the level replaces the
    // entry scene.
    struct Row {
        const char* scene;
        float bar;
    };
    const Row loading[] = {
        {"Entry", 0.0f}, {"Entry", 0.15f}, {"Entry", 0.3f}, {"Level 1", 0.45f}, {"Level 1", 0.47f}};
    for (size_t frame = 0; frame < std::size(loading); ++frame) {
        SCOPED_TRACE(frame + 1);
        Step();
        EXPECT_EQ(Scene(), loading[frame].scene);
        EXPECT_NEAR(Bar(), loading[frame].bar, 1e-4f);
        EXPECT_TRUE(Shown(Panel()));
    }
    // Then one physics step's worth per physics step, until full.
    const int64_t stepsAtActivation = engine->fixedStepCount();
    const double activatedAt = Time::time();
    while (Bar() < 1.0f) {
        Step();
        const auto steps = static_cast<float>(engine->fixedStepCount() - stepsAtActivation);
        EXPECT_NEAR(Bar(), std::min(0.47f + kStep * steps, 1.0f), 1e-4f);
        ASSERT_TRUE(Shown(Panel()));
    }
    // Full, and still shown, until a second of physics steps, 0.2 s and one more step are
    // over; the level has been active all that time.
    ASSERT_TRUE(StepUntilHidden());
    EXPECT_EQ(Scene(), "Level 1");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_TRUE(Panel().isLoad);
    const double shownFor = Time::time() - activatedAt;
    EXPECT_GE(shownFor, 1.0 + LoadingPanel::kFullHold);
    EXPECT_LE(shownFor, 1.0 + LoadingPanel::kFullHold + 3 * kStep + 2.0 / 60.0);
}

TEST_F(LoadingPanelTest, TheStoredLevelPicksTheSceneAndLevelsPastThirtyResumeInLevelTen) {
    struct Case {
        int stored;  // 0: nothing stored
        const char* scene;
    };
    const Case cases[] = {{0, "Level 1"}, {30, "Level 30"}, {31, "Level 10"}, {47, "Level 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteKey(kLevelKey);
        if (c.stored != 0) PlayerPrefs::SetInt(kLevelKey, c.stored);
        LoadNow(0);
        ASSERT_TRUE(StepUntilHidden());
        EXPECT_EQ(Scene(), c.scene);
        // The level number is kept: only the scene is shared.
        EXPECT_EQ(PlayerPrefs::GetInt(kLevelKey, 1), c.stored == 0 ? 1 : c.stored);
    }
}

TEST_F(LoadingPanelTest, ReplayOpensLevelOneThroughAFreshPanelAndReleasesTheSpentOne) {
    PlayerPrefs::SetInt(kLevelKey, 17);
    LoadNow(0);
    ASSERT_TRUE(StepUntilHidden());
    ASSERT_EQ(Scene(), "Level 17");
    Ref<LoadingPanel> first(Panel());

    GameManager::Instance->ReplayButton();
    Step(2);
    LoadingPanel& fresh = Panel();
    EXPECT_NE(&fresh, first.Get());
    EXPECT_TRUE(Shown(fresh));
    EXPECT_LT(fresh.progressbar->fillAmount(), 0.5f) << "a fresh bar starts from empty";
    ASSERT_TRUE(StepUntilHidden());
    EXPECT_EQ(Scene(), "Level 1");
    // The spent panel could never be reached again; keeping it grew the run by one panel
    // per replay.
    EXPECT_FALSE(first);

    const size_t objects = engine->objectCount();
    for (int replay = 0; replay < 20; ++replay) {
        GameManager::Instance->ReplayButton();
        Step();
        ASSERT_TRUE(StepUntilHidden());
    }
    EXPECT_EQ(engine->objectCount(), objects);
    EXPECT_EQ(FindObjectsOfType<LoadingPanel>(true).size(), 1u);
}

}  // namespace
}  // namespace hideout::test
