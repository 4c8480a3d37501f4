/*
 * Pins down when components get their callbacks as objects are created, loaded with a scene,
 * switched on and off, reparented and destroyed. Recorder components write each hook they receive
 * into the fixture's shared journal, and the tests compare that journal in exact order. Step runs
 * whole frames; where a test checks before stepping, the callback has to come from within the call
 * itself. Several tests clear the journal midway so that only the later callbacks are compared.
 */
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;
using Lifecycle = HeadlessFixture;

TEST_F(Lifecycle, SceneLoadAwakensEveryObjectBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
    Journal& j = journal;
    AddScene(0, "Entry", [&] {
        GameObject& a = GameObject::Create("a");
        AddRecorder(a, j, "a1");
        AddRecorder(a, j, "a2");
        GameObject& child = GameObject::Create("child");
        child.transform().SetParent(&a.transform());
        AddRecorder(child, j, "child");
        AddRecorder(GameObject::Create("b"), j, "b");
        // Nothing wakes up while the scene is being built.
        EXPECT_TRUE(j.empty());
    });
    LoadNow(0);
    Step();
    // Awake and OnEnable come as a pair for each component, while Start is held back until
    // everything in the scene is awake. A Start may therefore count on the other objects' Awake
    // having run.
    EXPECT_THAT(Only(j, {".Awake", ".OnEnable", ".Start", ".Update"}),
                ElementsAre("a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "child.Awake",
                            "child.OnEnable", "b.Awake", "b.OnEnable", "a1.Start", "a2.Start",
                            "child.Start", "b.Start", "a1.Update", "a2.Update", "child.Update",
                            "b.Update"));
}

TEST_F(Lifecycle, AddComponentAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    AddRecorder(o, j, "r");
    // Checked before any Step: outside a scene build both hooks run during the call that adds the
    // component.
    EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnEnable"));
    Step();
    EXPECT_THAT(Only(j, {".Start", ".Update", ".LateUpdate"}),
                ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateGetsItsFirstUpdateNextFrame) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    Recorder& host = AddRecorder(o, j, "host");
    host.onUpdate = [&](Recorder& self) {
        // Without this the second Step would add another "late" component and change the expected
        // journal.
        self.onUpdate = nullptr;
        AddRecorder(self.gameObject(), j, "late");
    };
    Step();
    EXPECT_THAT(Only(j, {"late.Awake", "late.Start", "late.Update"}), ElementsAre("late.Awake"));
    j.clear();
    Step();
    // The newcomer's Start runs ahead of the updates of the whole frame, even that of the older
    // host.
    EXPECT_THAT(Only(j, {".Start", ".Update"}),
                ElementsAre("late.Start", "host.Update", "late.Update"));
}

TEST_F(Lifecycle, AnObjectThatStartsInactiveIsAwakenedOnlyAtItsFirstActivation) {
    Journal& j = journal;
    AddScene(0, "Entry", [&] {
        GameObject& o = GameObject::Create("sleeper");
        AddRecorder(o, j, "r");
        // Switched off while the scene is still being built, so the recorder has not been woken
        // yet.
        o.SetActive(false);
    });
    LoadNow(0);
    Step(3);
    EXPECT_TRUE(j.empty());
    GameObject* sleeper = nullptr;
    // The scene holds a single object, so the last one visited is the sleeper.
    GameObject::ForEachObject([&](GameObject& o) { sleeper = &o; });
    ASSERT_NE(sleeper, nullptr);
    sleeper->SetActive(true);
    EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnEnable"));
    Step();
    EXPECT_THAT(Only(j, {".Start"}), ElementsAre("r.Start"));
}

TEST_F(Lifecycle, DeactivatingASubtreeDisablesItInHierarchyOrderAndReactivatingEnablesIt) {
    Journal& j = journal;
    GameObject& root = GameObject::Create("root");
    AddRecorder(root, j, "root");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&root.transform());
    AddRecorder(child, j, "child");
    GameObject& off = GameObject::Create("off");
    off.transform().SetParent(&root.transform());
    off.SetActive(false);
    AddRecorder(off, j, "off");  // never active: stays asleep throughout
    Step();
    j.clear();

    root.SetActive(false);
    // The child's own flag stays set; it is inactive only through its parent, which is why
    // activating the root is enough to bring it back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // A frame with the subtree inactive must add nothing to the journal.
    Step();
    root.SetActive(true);
    Step();
    // Reactivating brings OnEnable but no second Awake or Start. The object "off" is missing
    // because its own flag is still false under the active root.
    EXPECT_THAT(j,
                ElementsAre("root.OnDisable", "child.OnDisable", "root.OnEnable", "child.OnEnable",
                            "root.FixedUpdate", "child.FixedUpdate", "root.Update", "child.Update",
                            "root.LateUpdate", "child.LateUpdate"));
}

TEST_F(Lifecycle, ADisabledComponentSkipsItsPerFrameHooksAndStartWaitsForItsEnable) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    Recorder& r = AddRecorder(o, j, "r");
    // Disabled before its first frame, so Start is still due; the two frames that follow must
    // neither run it nor drop it.
    r.SetEnabled(false);
    Step(2);
    EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable"));
    j.clear();
    r.SetEnabled(true);
    Step();
    EXPECT_THAT(Only(j, {".OnEnable", ".Start", ".Update"}),
                ElementsAre("r.OnEnable", "r.Start", "r.Update"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&o.transform());
    AddRecorder(o, j, "o");
    Recorder& c = AddRecorder(child, j, "child");
    Ref<GameObject> ref(o);
    Ref<Recorder> childRef(c);
    Step();
    j.clear();

    Object::Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(o.IsDestroyPending());
    Step();
    EXPECT_FALSE(ref);
    // Only the parent was passed to Destroy; the child and its components go with it.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // No per-frame hook after the Destroy call; disable then destroy, parents first.
    EXPECT_THAT(j, ElementsAre("o.OnDisable", "child.OnDisable", "o.OnDestroy", "child.OnDestroy"));
}

TEST_F(Lifecycle, AComponentDestroyedDuringAPassGetsNoFurtherCallback) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    Recorder& killer = AddRecorder(o, j, "killer");
    Recorder& victim = AddRecorder(o, j, "victim");
    Step();
    j.clear();
    // The killer was added first and updates first, so the victim loses its Update in this same
    // frame. Its FixedUpdate had already run, and its OnDisable and OnDestroy wait until after the
    // LateUpdate pass.
    killer.onUpdate = [&](Recorder&) { Object::Destroy(victim); };
    Step();
    EXPECT_THAT(j, ElementsAre("killer.FixedUpdate", "victim.FixedUpdate", "killer.Update",
                               "killer.LateUpdate", "victim.OnDisable", "victim.OnDestroy"));
    EXPECT_EQ(o.GetComponent<Recorder>(), &killer);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    GameObject& o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    Object::Destroy(o, 0.5f);
    // 0.45 seconds and then 0.55 in total lie on either side of the 0.5 delay, with room for the
    // length of a frame.
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, OnDestroyRunsOnlyForComponentsThatWereAwake) {
    Journal& j = journal;
    GameObject& o = GameObject::Create("o");
    // Inactive before the recorder is added, so the recorder never gets Awake, and without that
    // neither OnDisable nor OnDestroy is due.
    o.SetActive(false);
    AddRecorder(o, j, "never");
    Object::Destroy(o);
    Step();
    EXPECT_TRUE(j.empty());
}

TEST_F(Lifecycle, ATransformCannotBeDestroyedAlone) {
    GameObject& o = GameObject::Create("o");
    Object::Destroy(o.transform());
    Step();
    EXPECT_EQ(log.Count("Transform cannot be destroyed"), 1);
    // The request is logged and dropped, and the object keeps its transform after the frame in
    // which a destroy would have taken effect.
    EXPECT_EQ(&o.transform().gameObject(), &o);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Journal& j = journal;
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& o = GameObject::Create("o");
    AddRecorder(o, j, "r");
    // Drops the Awake and OnEnable that adding the recorder produced.
    j.clear();
    // No Step follows: both callbacks run inside SetParent, as the effective state changes
    // although the object's own flag does not.
    o.transform().SetParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    o.transform().SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_THAT(j, ElementsAre("r.OnDisable", "r.OnEnable"));
}

TEST_F(Lifecycle, LayersOutsideTheRangeAreRefused) {
    GameObject& o = GameObject::Create("o");
    for (int layer : {0, 9, 10, 31}) {
        o.SetLayer(layer);
        EXPECT_EQ(o.layer(), layer);
    }
    // A refused layer leaves the old value, here the 31 set last by the loop above. It is not
    // clamped, or -1 would give 0.
    for (int layer : {-1, 32}) {
        o.SetLayer(layer);
        EXPECT_EQ(o.layer(), 31);
    }
    EXPECT_EQ(log.Count("outside 0..31"), 2);
}

TEST_F(Lifecycle, AnObjectThatDestroysItselfInAwakeWakesNothingElse) {
    // How a duplicate of a surviving object bows out when a scene brings its own copy.
    Journal& j = journal;
    AddScene(0, "Entry", [&] {
        GameObject& copy = GameObject::Create("copy");
        // Setting onAwake after the recorder was added is early enough only because objects stay
        // asleep while a scene is being built.
        AddRecorder(copy, j, "first").onAwake = [](Recorder& r) {
            Object::Destroy(r.gameObject());
        };
        AddRecorder(copy, j, "second");
    });
    LoadNow(0);
    Step(2);
    // The first component gets OnDestroy because it was awake, but no OnEnable and so no
    // OnDisable. The second was never woken and stays silent.
    EXPECT_THAT(j, ElementsAre("first.Awake", "first.OnDestroy"));
}

TEST_F(Lifecycle, AppPauseReachesEnabledComponentsOnActiveObjects) {
    struct Pausable : Component {
        // Not owned, and written to without a null check: it has to be set before a pause is sent,
        // and the vector has to outlive that call.
        std::vector<bool>* seen = nullptr;
        void OnApplicationPause(bool paused) override { seen->push_back(paused); }
    };
    std::vector<bool> on, off, disabled;
    GameObject::Create("on").AddComponent<Pausable>().seen = &on;
    GameObject& inactive = GameObject::Create("off");
    inactive.AddComponent<Pausable>().seen = &off;
    inactive.SetActive(false);
    Pausable& d = GameObject::Create("disabled").AddComponent<Pausable>();
    d.seen = &disabled;
    d.SetEnabled(false);
    // Sent directly to the engine, so the calls arrive without a frame being stepped.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_THAT(on, ElementsAre(true, false));
    EXPECT_TRUE(off.empty());
    EXPECT_TRUE(disabled.empty());
}

}  // namespace
}  // namespace hideout::test
