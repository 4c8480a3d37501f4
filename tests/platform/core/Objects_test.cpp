/*
 * Exercises the object model through an engine with no display: building objects from templates,
 * lookups by tag, name, path and type, references, parenting, world poses and subsystem lifetime.
 * Most tests create objects straight through GameObject, change them, and compare what the lookups
 * or transforms then report. Destruction takes two stages, a call to Destroy and then a Step that
 * ends the frame, so tests that need a target really gone do both. The last two tests do without
 * the fixture: one checks plain rotation maths, the other makes its own engine in a block so that
 * it can watch the teardown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;

using Objects = HeadlessFixture;

// Records during its own Awake whether its sibling parts were already there, a moment that can't
// be observed from outside once Instantiate has returned.
class Panel : public Component {
public:
    bool sawChildOnAwake = false;
    void Awake() override {
        Component::Awake();
        // A template's whole copy exists before any of it wakes up.
        sawChildOnAwake = transform().Find("Label") != nullptr;
    }
};
class Label : public Component {};

TEST_F(Objects, TemplatesBuildAFreshCopyThatWakesUpOnlyOnceBuilt) {
    // The builder is registered under a path and describes the root it is handed. It adds Panel
    // before the Label child exists, so an Awake run straight from AddComponent would miss the
    // child and leave sawChildOnAwake false.
    Resources::Register("Popups/Shop", [](GameObject& root) {
        root.AddComponent<Panel>();
        GameObject& label = GameObject::Create("Label");
        // Passing false keeps the local pose, so the offset set next is measured from the root
        // wherever a copy is placed.
        label.transform().SetParent(&root.transform(), false);
        label.transform().SetLocalPosition({0, 2, 0});
        label.AddComponent<Label>();
    });
    EXPECT_EQ(Resources::Load("Popups/Missing"), nullptr);
    const Template* shop = Resources::Load("Popups/Shop");
    ASSERT_NE(shop, nullptr);

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.transform().SetPosition({10, 0, 0});
    GameObject& a = Instantiate(*shop, &canvas.transform());
    // The two overloads place a copy differently: the first hangs it under a parent at the
    // template's own local pose, this one gives it a world position and rotation and no parent.
    GameObject& b = Instantiate(*shop, Vector3(0, 0, 5), Math::Identity());
    EXPECT_NE(&a, &b);
    // The name comes from the last part of the path, \"Shop\" out of \"Popups/Shop\", with a
    // suffix marking it as a copy.
    EXPECT_EQ(a.name(), "Shop(Clone)");
    EXPECT_TRUE(a.GetComponent<Panel>()->sawChildOnAwake);
    EXPECT_EQ(a.transform().parent(), &canvas.transform());
    EXPECT_EQ(a.transform().position(), Vector3(10, 0, 0));
    // The copy stands at (0, 0, 5) unrotated and its label sits 2 above it, which gives (0, 2, 5).
    EXPECT_EQ(b.transform().Find("Label")->position(), Vector3(0, 2, 5));
    // Two copies give two labels: the template itself must not show up in scene lookups, even
    // though its builder adds a Label.
    EXPECT_EQ(FindObjectsOfType<Label>().size(), 2u);
}

TEST_F(Objects, TagLookupsReturnActiveObjectsInCreationOrder) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    GameObject& d = GameObject::Create("d");
    // Tags are set in the order d, b, a, c on purpose. A lookup that listed objects in the order
    // they were tagged would return b before a and fail below.
    for (GameObject* o : {&d, &b, &a, &c}) o->SetTag("Hider");
    c.SetActive(false);
    Object::Destroy(d);  // waiting for the end of the frame already counts as gone
    // Of the four tagged objects, c drops out as inactive and d as already destroyed, leaving a
    // and b in creation order.
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Hider"), ElementsAre(&a, &b));
    EXPECT_EQ(GameObject::FindWithTag("Hider"), &a);
    EXPECT_EQ(GameObject::FindWithTag("Seeker"), nullptr);
    EXPECT_TRUE(a.CompareTag("Hider"));
}

TEST_F(Objects, FindByNameAndPathAndByType) {
    GameObject& root = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform());
    // Hidden sits two levels down, carries the only Label and is itself switched off, so each
    // lookup below shows whether it skips inactive objects.
    GameObject& off = GameObject::Create("Hidden");
    off.transform().SetParent(&panel.transform());
    off.AddComponent<Label>();
    off.SetActive(false);
    EXPECT_EQ(GameObject::Find("Panel"), &panel);
    // A path without a leading slash may be matched this way or by a bare name at any depth; a
    // leading slash demands that the first part is a root.
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), &panel);
    EXPECT_EQ(GameObject::Find("/Panel"), nullptr);                      // not a root
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);                      // inactive
    EXPECT_EQ(root.transform().Find("Panel/Hidden"), &off.transform());  // children: any state
    EXPECT_EQ(FindObjectOfType<Label>(), nullptr);
    // The true argument admits inactive objects. Without it the same lookup, whether over the
    // whole scene or below one root, comes back null.
    EXPECT_NE(FindObjectOfType<Label>(true), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Label>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Label>(true), nullptr);
    // The search upwards starts at the object itself, so it finds its own Transform rather than
    // the panel's.
    EXPECT_EQ(off.GetComponentInParent<Transform>(), &off.transform());
}

// Type lookups keep their last scan while nothing findable was added; after every kind of
// change they must still answer exactly what a full scan does, in the same order.
TEST_F(Objects, TypeLookupsRepeatedAcrossChangesMatchAFullScan) {
    // The reference answer, worked out afresh on each call by walking the objects and then the
    // labels on each. Results are therefore grouped by object, not by when a label was added.
    auto scan = [](bool includeInactive) {
        std::vector<Label*> out;
        GameObject::ForEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (Label* l : o.GetComponents<Label>()) out.push_back(l);
        });
        return out;
    };
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    Label* first = &a.AddComponent<Label>();
    // Adding a label to an unrelated object forces a new scan while an earlier change is still in
    // effect. A list built while some objects were inactive must not be reused wrongly once they
    // are active again.
    auto addElsewhere = [] { GameObject::Create("elsewhere").AddComponent<Label>(); };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes are cumulative: each starts from the state the previous one left, so their order
    // matters. The lambdas hold references to the locals above and must run before this test
    // returns. Moving b under the inactive parent matters because b becomes inactive without any
    // SetActive call on b itself.
    const std::vector<Change> changes = {
        {"a second label on a later object", [&] { b.AddComponent<Label>(); }},
        {"a third label before it on the earlier object", [&] { a.AddComponent<Label>(); }},
        {"an object switched off", [&] { a.SetActive(false); }},
        {"a label elsewhere, seen by a fresh scan", addElsewhere},
        {"and on again", [&] { a.SetActive(true); }},
        {"moved under an inactive parent", [&] { b.transform().SetParent(&parent.transform()); }},
        {"another label elsewhere", addElsewhere},
        {"the parent switched on", [&] { parent.SetActive(true); }},
        {"a label waiting for its destruction", [&] { Object::Destroy(*first); }},
        {"the end of the frame", [&] { Step(); }},
        {"a new object with a label", [&] { GameObject::Create("c").AddComponent<Label>(); }},
        {"more made than the engine keeps track of between two lookups",
         [&] {
             // These objects carry no label, so the expected list grows only by the one added
             // afterwards; the sheer number is what puts the tracking of new objects under strain.
             for (int i = 0; i < 5000; ++i) GameObject::Create("crowd");
             addElsewhere();
         }},
        {"an object waiting for its destruction", [&] { Object::Destroy(a); }},
        {"gone", [&] { Step(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        for (int ask = 0; ask < 2; ++ask) {  // the second answer comes from the kept scan
            // Active-only and all-inclusive answers are asked for in turn, so a kept result for
            // one kind must not be handed out for the other.
            for (const bool inactiveToo : {false, true}) {
                EXPECT_EQ(FindObjectsOfType<Label>(inactiveToo), scan(inactiveToo));
                const std::vector<Label*> all = scan(inactiveToo);
                // The single lookup must agree with the head of the list, and with null when the
                // list is empty.
                EXPECT_EQ(FindObjectOfType<Label>(inactiveToo), all.empty() ? nullptr : all[0]);
            }
        }
        // Applied after the checks, so each pass tests the state left by the change before it, and
        // the first pass tests the starting state. The trace label therefore names the change
        // about to happen, not the one just checked.
        change.apply();
    }
    // The loop ends right after the last change, so its effect still has to be compared here.
    EXPECT_EQ(FindObjectsOfType<Label>(), scan(false));
}

TEST_F(Objects, ARefFollowsItsTargetAcrossCopiesAndConversions) {
    GameObject& o = GameObject::Create("o");
    Label& label = o.AddComponent<Label>();
    Ref<Label> a(label);
    Ref<Label> b = a;
    // Converting to a reference to the base type must keep following the same object, so this one
    // has to go empty along with the others.
    Ref<Component> base = a;
    Ref<Label> empty;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(base.Get(), &label);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    Object::Destroy(label);
    // Destroy only marks the label; after this step it is gone and the C++ reference label must
    // not be used again.
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(base);
    // A reference whose target died compares equal to one that was never set, so callers need no
    // separate test for the two states.
    EXPECT_TRUE(a == empty);
    EXPECT_EQ(o.GetComponent<Label>(), nullptr);
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetRotation(Math::Euler({0, 90, 0}));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& kept = GameObject::Create("kept");
    kept.transform().SetPosition({1, 0, 2});
    // World pose is kept by default, so the local values must change. The offset (0, 0, 2) from
    // the parent, turned back a quarter and halved, becomes a local position of (-1, 0, 0), and
    // the local scale becomes 0.5 to leave a world scale of 1.
    kept.transform().SetParent(&parent.transform());
    const Vector3 p = kept.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, 2, 1e-5);
    EXPECT_NEAR(kept.transform().lossyScale().x, 1, 1e-5);

    GameObject& local = GameObject::Create("local");
    local.transform().SetLocalPosition({0, 0, 1});
    local.transform().SetParent(&parent.transform(), false);
    // One unit forward, turned a quarter to the right and doubled: two units along +x.
    const Vector3 q = local.transform().position();
    // The parent's own x of 1 plus those two units gives 3.
    EXPECT_NEAR(q.x, 3, 1e-5);
    EXPECT_NEAR(q.z, 0, 1e-5);

    // The object local is already a child of parent, so this would close a loop in the hierarchy.
    // The call is refused with one log line and parent stays a root.
    parent.transform().SetParent(&local.transform());
    EXPECT_EQ(log.Count("its own subtree"), 1);
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(Objects, WorldPoseReadsAgreeWithTheChainOfMatricesAndUndoThemselves) {
    // Three links, turned on different axes and stretched unevenly, so that the lower ones
    // are skewed: the point, the rotation and the inverse must still follow the matrices.
    GameObject& a = GameObject::Create("a");
    a.transform().SetLocalPosition({1, 2, 3});
    a.transform().SetLocalRotation(Math::Euler({10, 40, 0}));
    a.transform().SetLocalScale({2, 1, 0.5f});
    GameObject& b = GameObject::Create("b");
    b.transform().SetParent(&a.transform(), false);
    b.transform().SetLocalPosition({-2, 0.5f, 4});
    b.transform().SetLocalRotation(Math::Euler({0, 0, 70}));
    b.transform().SetLocalScale({1, 3, 1});
    GameObject& c = GameObject::Create("c");
    c.transform().SetParent(&b.transform(), false);
    c.transform().SetLocalPosition({0.25f, -1, 2});
    c.transform().SetLocalRotation(Math::Euler({25, -60, 5}));

    const Transform& t = c.transform();
    const Matrix4x4 m = t.localToWorldMatrix();
    // Built by hand from the same numbers, outermost link first, with each link as translation
    // times rotation times scale. The third link has no scale factor because c keeps its default
    // scale of one.
    const Matrix4x4 expected = glm::translate(Matrix4x4(1.0f), Vector3(1, 2, 3)) *
                               glm::mat4_cast(Math::Euler({10, 40, 0})) *
                               glm::scale(Matrix4x4(1.0f), Vector3(2, 1, 0.5f)) *
                               glm::translate(Matrix4x4(1.0f), Vector3(-2, 0.5f, 4)) *
                               glm::mat4_cast(Math::Euler({0, 0, 70})) *
                               glm::scale(Matrix4x4(1.0f), Vector3(1, 3, 1)) *
                               glm::translate(Matrix4x4(1.0f), Vector3(0.25f, -1, 2)) *
                               glm::mat4_cast(Math::Euler({25, -60, 5}));
    // GLM matrices are indexed by column first, then row.
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(m[col][row], expected[col][row], 1e-4);
    }
    const Vector3 local(0.3f, -0.7f, 1.1f);
    const Vector3 world = t.TransformPoint(local);
    const Vector3 byMatrix = Vector3(expected * Vector4(local, 1.0f));
    // The fourth column holds the translation, which is where the local origin ends up in the
    // world.
    const Vector3 origin = Vector3(expected[3]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(world[i], byMatrix[i], 1e-4) << i;
        EXPECT_NEAR(t.position()[i], origin[i], 1e-4) << i;
        EXPECT_NEAR(t.InverseTransformPoint(world)[i], local[i], 1e-4) << i;
    }
    // The expected world rotation is the product of the local rotations alone. With uneven scale
    // in between, the upper part of the matrix is skewed and no longer a pure rotation, so it
    // can't serve as the reference.
    const Quaternion turn =
        Math::Euler({10, 40, 0}) * Math::Euler({0, 0, 70}) * Math::Euler({25, -60, 5});
    // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1; its
    // absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), turn)), 1.0f, 1e-5);
    // Setting a world rotation and then a world position under skewed parents must read back as
    // given, which requires the setters to undo the whole chain above c.
    c.transform().SetRotation(Math::Euler({0, 30, 0}));
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), Math::Euler({0, 30, 0}))), 1.0f, 1e-5);
    c.transform().SetPosition({5, 6, 7});
    EXPECT_NEAR(glm::length(t.position() - Vector3(5, 6, 7)), 0.0f, 1e-4);

    // A parent flattened to nothing (a fade that shrinks it away) leaves its children's
    // placements finite, so nothing below turns into NaN.
    a.transform().SetLocalScale({0, 0, 0});
    // Working out a local position means dividing by the parent's scale. With zero there, a plain
    // division would give infinity, and multiplying that by zero again would give NaN. Only
    // finiteness is checked, since no local position can reach (1, 1, 1) under a parent of zero
    // size.
    c.transform().SetPosition({1, 1, 1});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(t.localPosition()[i])) << i;
        EXPECT_TRUE(std::isfinite(t.position()[i])) << i;
    }
}

TEST(Rotations, EulerAnglesRoundTripAndAxesPointTheRightWay) {
    // Angles come back in the range from 0 up to 360, so 270 must not return as -90 nor 350 as
    // -10. The first component stays well short of 90, where the split into three angles stops
    // being unique.
    const Vector3 angles[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {10, 200, 350}};
    for (const Vector3& a : angles) {
        const Vector3 back = Math::EulerAngles(Math::Euler(a));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], a[i], 1e-3) << i;
    }
    // A quarter turn about y takes forward, +z, to +x.
    const Vector3 f = Math::Euler({0, 90, 0}) * Math::Forward;
    EXPECT_NEAR(f.x, 1, 1e-6);
    const Vector3 look = Math::LookRotation({0, 0, -1}) * Math::Forward;
    EXPECT_NEAR(look.z, -1, 1e-6);
    // Halves go to the even neighbour: 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::RoundToInt(3.5f), 4);
}

TEST(Subsystems, AreMadeOnceAndOutliveEveryObject) {
    // Local classes can't use the automatic variables of the function around them, so the log is
    // static. It is cleared before use because a static would keep its entries if the test ran
    // again in the same process.
    static std::vector<std::string> order;
    struct World {
        ~World() { order.push_back("world"); }
    };
    struct Body : Component {
        void OnDestroy() override {
            // Bodies leave their world as they go, so it must still be there.
            order.push_back(Engine::Current().FindSubsystem<World>() ? "body with world" : "body");
        }
    };
    order.clear();
    {
        Engine engine;
        // FindSubsystem only looks and leaves a missing subsystem unmade; Subsystem makes it on
        // the first request and returns the same one afterwards.
        EXPECT_EQ(engine.FindSubsystem<World>(), nullptr);
        World& w = engine.Subsystem<World>();
        EXPECT_EQ(&engine.Subsystem<World>(), &w);
        // The body is left alive on purpose, so that the engine's destructor at the end of the
        // block has to destroy it.
        GameObject::Create("b").AddComponent<Body>();
    }
    EXPECT_THAT(order, ElementsAre("body with world", "world"));
}

}  // namespace
}  // namespace hideout::test
