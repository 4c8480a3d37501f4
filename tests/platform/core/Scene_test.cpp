/*
 * Checks how scenes are loaded, replaced and listed, and what outlives a change of scene. The
 * fixture registers three small scenes whose builders count their runs, and tests ask SceneManager
 * for a load, step the engine and look at what stands afterwards. A request made by LoadScene
 * takes effect only at the end of a frame, so a Step has to come between asking and checking. The
 * two levels each create a Hub that publishes itself in a static reference, which shows whether a
 * scene has woken up or gone away.
 */
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;

/// Stands for a level hub that registers itself in a static slot when it wakes up.
class Hub : public Component {
public:
    // Being static, this outlives scenes and even the engine of a single test. It is a Ref rather
    // than a raw pointer so that it reads empty once the hub is destroyed instead of dangling.
    static inline Ref<Hub> Instance;
    // Counts wake-ups of this one object, so a reload that reused the old hub would show 2.
    int awakenings = 0;
    void Awake() override {
        Component::Awake();
        Instance = this;
        ++awakenings;
    }
};

class Scenes : public HeadlessFixture {
protected:
    Scenes() {
        AddScene(0, "Entry", [this] {
            // The builders capture the fixture and count into its member, so they must not run
            // after the fixture is gone.
            ++builds[0];
            GameObject::Create("entry-object");
        });
        AddScene(1, "Level 1", [this] {
            ++builds[1];
            GameObject::Create("hub").AddComponent<Hub>();
        });
        AddScene(2, "Level 2", [this] {
            ++builds[2];
            GameObject::Create("hub").AddComponent<Hub>();
        });
    }
    // GoogleTest makes a new fixture for each test, so these counts start at zero every time. The
    // index matches the scene's build index.
    int builds[3] = {};
};

TEST_F(Scenes, ALoadHappensAtTheEndOfTheFrameAndReplacesTheActiveScene) {
    LoadNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Entry");
    SceneManager::LoadScene("Level 1");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);  // not yet
    EXPECT_NE(GameObject::Find("entry-object"), nullptr);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 1");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("entry-object"), nullptr);
    EXPECT_NE(GameObject::Find("hub"), nullptr);
}

// A scene built at the end of a frame still stands as built (every panel up) until its first
// frame's Starts settle it: what draws must see it only after that.
TEST_F(Scenes, NothingIsDrawnOfASceneBeforeItsFirstFrameHasSettledIt) {
    // Switches off three of the four panels in Start, which runs after the scene has been built
    // and woken. Until then all four are active.
    struct PanelSwitch : Component {
        void Start() override {
            Component::Start();
            for (const char* name : {"Lost", "Cleared", "Paused"}) {
                GameObject::Find(name)->SetActive(false);
            }
        }
    };
    AddScene(3, "Panels", [] {
        for (const char* name : {"Start", "Lost", "Cleared", "Paused"}) GameObject::Create(name);
        GameObject::Create("round").AddComponent<PanelSwitch>();
    });
    int mostPanelsDrawn = 0;
    int drawnFrames = 0;
    engine->AddStageHook(FrameStage::Draw, [&] {
        // Drawing code has to make this same check: without it the frame that performs the load
        // would count four panels.
        if (engine->sceneSettling()) return;
        ++drawnFrames;
        int shown = 0;
        for (const char* name : {"Start", "Lost", "Cleared", "Paused"}) {
            // Find skips inactive objects, so a hit means that the panel would be visible.
            if (GameObject::Find(name)) ++shown;
        }
        mostPanelsDrawn = std::max(mostPanelsDrawn, shown);
    });
    LoadNow(0);
    Step();
    SceneManager::LoadScene("Panels");
    // Four frames are stepped after LoadNow, one before the request and three here. The first of
    // these three performs the load and is skipped by the hook, which leaves three drawn frames.
    Step(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Panels");
    EXPECT_EQ(drawnFrames, 3) << "the frame of the load alone is held back";
    EXPECT_EQ(mostPanelsDrawn, 1);
}

TEST_F(Scenes, AStaticInstanceOfAnUnloadedSceneReadsEmpty) {
    LoadNow(1);
    // A second reference to the same hub shows that it empties because its target died, not
    // because the static slot was reset.
    Ref<Hub> first = Hub::Instance;
    ASSERT_TRUE(first);
    SceneManager::LoadScene(0);
    Step();
    EXPECT_FALSE(Hub::Instance);
    EXPECT_FALSE(first);
}

TEST_F(Scenes, ReloadingTheActiveSceneByIndexRestartsIt) {
    LoadNow(1);
    // The id is kept as a number because the hub itself will be destroyed by the reload.
    const uint64_t before = Hub::Instance->GetInstanceID();
    Step(5);
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.0f);
    // Loading the scene that is already active must not be treated as nothing to do: it is torn
    // down and built again.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    Step();
    EXPECT_EQ(builds[1], 2);
    ASSERT_TRUE(Hub::Instance);
    EXPECT_NE(Hub::Instance->GetInstanceID(), before);
    EXPECT_EQ(Hub::Instance->awakenings, 1);
    // The scene clock reads zero until the new scene's first own frame; the Step below then moves
    // it on.
    EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    Step();
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(Scenes, ObjectsMarkedToSurviveOutliveLoadsAndKeepTheirState) {
    LoadNow(0);
    Journal& j = journal;
    GameObject& keeper = GameObject::Create("keeper");
    AddRecorder(keeper, j, "keeper");
    DontDestroyOnLoad(keeper);
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&keeper.transform());
    // The refusal changes nothing for the child, which survives anyway because it hangs below
    // keeper.
    DontDestroyOnLoad(child);  // not a root: refused
    EXPECT_EQ(log.Count("not a root object"), 1);
    Step();
    // Drops what was recorded up to here, keeper's first Awake included, so that only callbacks
    // caused by the two loads are left to check.
    j.clear();
    SceneManager::LoadScene(1);
    Step();
    SceneManager::LoadScene(2);
    Step();
    EXPECT_EQ(GameObject::Find("keeper"), &keeper);
    EXPECT_EQ(GameObject::Find("keeper/child"), &child);
    EXPECT_TRUE(Only(j, {".Awake", ".OnDisable", ".OnDestroy"}).empty());
    // A handle of 0 marks an object that belongs to no loaded scene, and the child takes it over
    // from its root.
    EXPECT_EQ(keeper.sceneHandle(), 0);
    EXPECT_EQ(child.sceneHandle(), 0);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithALogLine) {
    LoadNow(0);
    SceneManager::LoadScene(7);
    SceneManager::LoadScene(-1);
    SceneManager::LoadScene("Level 99");
    // The background form reports an unknown scene with null, so callers have to test the result
    // before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Entry");
    // One line for each of the four requests: the index past the end, the negative index and the
    // two unknown names.
    EXPECT_EQ(log.Count("not in the scene list"), 4);
}

TEST_F(Scenes, ABackgroundLoadWithActivationHeldStopsAtNinetyPercent) {
    LoadNow(0);
    auto op = SceneManager::LoadSceneAsync("Level 2");
    ASSERT_NE(op, nullptr);
    // Must be set before the next Step, or the load could go on to activate the scene.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress may climb to 0.9 and then has to wait there; the last tenth stands for activation.
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Entry");
    // Nothing of the new scene is built while activation is held, so its objects can't run beside
    // those of the old one.
    EXPECT_EQ(builds[2], 0);

    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 2");
    EXPECT_TRUE(Hub::Instance);
}

TEST_F(Scenes, SceneLoadedListenersSeeTheNewSceneAwake) {
    std::vector<std::string> seen;
    // The listener reads the static slot at the moment it is called, so \"with hub\" appears only
    // if Awake has already run. Entry has no hub, and one left by an earlier test must read empty
    // here.
    SceneManager::AddSceneLoadedListener(
        [&](const Scene& s) { seen.push_back(s.name + (Hub::Instance ? " with hub" : "")); });
    LoadNow(0);
    LoadNow(1);
    EXPECT_THAT(seen, ElementsAre("Entry", "Level 1 with hub"));
}

TEST_F(Scenes, RootObjectsAreListedPerScene) {
    LoadNow(0);
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    // The surviving keeper is a root too, but no longer one of this scene's, so only the scene's
    // own object is listed.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "entry-object");
}

}  // namespace
}  // namespace hideout::test
