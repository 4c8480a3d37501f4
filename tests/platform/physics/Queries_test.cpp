/*
 * Fires rays and lays boxes among small sets of colliders and checks what they find and how far
 * away. The queries work on outlines seen from above: position, yaw and scale in x and z shape a
 * collider, while heights play no part. The tests go from masks and distances through transforms
 * to changes made between two queries in one frame, which must show at once except inside a
 * QueryBatch. Objects come from the shared physics fixture, and both suite names are aliases of
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace hideout::test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

using Raycast = PhysicsFixture;
using OverlapBox = PhysicsFixture;

// In world units. The distances compared are below 6, where neighbouring floats lie less than 5e-7
// apart, so this leaves room for rounding but not for a wrong outline.
constexpr float kQueryTolerance = 1e-4f;

TEST_F(Raycast, StopsAtTheFirstHitOnItsMaskTriggersIncluded) {
    // Made far to near, so that creation order cannot pass for distance order.
    Place("zone", {6, 0, 0}, 0, true, 3)
        .AddComponent<BoxCollider>(Vector3(0.2f, 2, 4))
        .SetTrigger(true);
    Wall("middle", {4, 0, 0}, {0.2f, 2, 4}, 0, 2);
    Wall("near", {2, 0, 0}, {0.2f, 2, 4}, 0, 1);
    // The boxes are 2 high and centred at y = 0, so this ray passes above their tops at y = 1 and
    // still has to hit them.
    const Vector3 origin(0, 1.5f, 0);

    struct Row {
        uint32_t mask;
        float maxDistance;
        const char* expected;
        float distance;
    };
    // The boxes are 0.2 thick, so each distance is the centre's x less 0.1: the wall at x = 2 is
    // hit at 1.9. The last two rows stop short, with a reach of 1.5 before 1.9 and of 5 before
    // 5.9. An empty name stands for no hit.
    const Row rows[] = {
        {kAllLayers, 100, "near", 1.9f},
        {~LayerMask::Bit(1), 100, "middle", 3.9f},
        {LayerMask::Bit(2) | LayerMask::Bit(3), 100, "middle", 3.9f},
        {LayerMask::Bit(3), 100, "zone", 5.9f},
        {LayerMask::Bit(5), 100, "", 0},
        {kAllLayers, 1.5f, "", 0},
        {LayerMask::Bit(3), 5.0f, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "mask " << std::hex << row.mask << " reach " << row.maxDistance);
        RaycastHit hit;
        const bool any = Physics::Raycast(origin, {1, 0, 0}, hit, row.maxDistance, row.mask);
        ASSERT_EQ(any, *row.expected != '\0');
        if (!any) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->attachedObject().name(), row.expected);
        EXPECT_NEAR(hit.distance, row.distance, kQueryTolerance);
        EXPECT_NEAR(hit.point.x, row.distance, kQueryTolerance);
        // Exact, as the ray is level: its height has to come through to the hit point unchanged.
        EXPECT_EQ(hit.point.y, origin.y);
        EXPECT_NEAR(hit.point.z, 0, kQueryTolerance);
        EXPECT_NEAR(hit.normal.x, -1, kQueryTolerance);
        EXPECT_EQ(hit.normal.y, 0);
    }
}

TEST_F(Raycast, OutlinesFollowYawScaleParentsAndIgnoreHeight) {
    struct Row {
        const char* what;
        // Gives back the object the loop destroys after the row, so it must be the root of
        // everything the row made.
        std::function<GameObject&()> build;
        Vector3 origin;
        Vector3 direction;
        float distance;  // < 0: no hit
    };
    const Row rows[] = {
        {"a turned box's offset centre turns with it",
         [&]() -> GameObject& {
             // A yaw of 90 turns local +x to world -z, so the offset (2, 0, 0) puts the box at z =
             // -2. The ray along that line meets its face at x = -0.5, which is 4.5 from x = -5.
             // The next row fires along z = 2 and has to miss, which fixes the direction of the
             // turn.
             GameObject& o = Place("o", {0, 0, 0}, 90);
             o.AddComponent<BoxCollider>(Vector3(1), Vector3(2, 0, 0));
             return o;
         },
         {-5, 0, -2},
         {1, 0, 0},
         4.5f},
        {"...and not the other way round",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0}, 90);
             o.AddComponent<BoxCollider>(Vector3(1), Vector3(2, 0, 0));
             return o;
         },
         {-5, 0, 2},
         {1, 0, 0},
         -1},
        {"a box scaled along x, turned to lie along z",
         [&]() -> GameObject& {
             // The scale works along the box's own x before the turn, so it covers z from -1.5 to
             // 1.5 and the ray at z = 1.2 hits. Unscaled it would reach only 0.5, and scaled along
             // world x it would be hit too early.
             GameObject& o = Place("o", {0, 0, 0}, 90);
             o.transform().SetLocalScale({3, 1, 1});
             o.AddComponent<BoxCollider>();
             return o;
         },
         {-5, 0, 1.2f},
         {1, 0, 0},
         4.5f},
        {"a box on a turned, moved parent",
         [&]() -> GameObject& {
             GameObject& parent = Place("o", {10, 0, 0}, 90);
             GameObject& child = Place("child", {0, 0, 0});
             // Under the parent's yaw of 90 the child's local +z points to world +x, so (0, 0, 2)
             // lands at (12, 0, 0), right on the ray's line. The parent is returned, as the child
             // has to go with it.
             child.transform().SetParent(&parent.transform(), false);
             child.transform().SetLocalPosition({0, 0, 2});
             child.AddComponent<BoxCollider>();
             return parent;
         },
         {12, 0, -5},
         {0, 0, 1},
         4.5f},
        {"a sphere's radius takes the larger of x and z scale",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0});
             // The radius becomes 0.5 * 4 = 2, so the hit is at 5 - 2 = 3. The 9 along y is there
             // to be ignored.
             o.transform().SetLocalScale({1, 9, 4});
             o.AddComponent<SphereCollider>(0.5f);
             return o;
         },
         {-5, 0, 0},
         {1, 0, 0},
         3.0f},
        {"heights of centre, ray and direction do not count",
         [&]() -> GameObject& {
             // The centre is at y = 45 and the ray climbs steeply from y = -3, yet the distance is
             // 4.5: it is measured in the horizontal plane, whatever the direction's length or
             // slope.
             GameObject& o = Place("o", {0, 40, 0});
             o.AddComponent<SphereCollider>(0.5f, Vector3(0, 5, 0));
             return o;
         },
         {-5, -3, 0},
         {1, 7, 0},
         4.5f},
        {"a capsule is the circle of its radius at its centre",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0});
             o.AddComponent<CapsuleCollider>(0.5f, 2.0f, Vector3(1, 0, 0));
             return o;
         },
         {-5, 0, 0},
         {1, 0, 0},
         5.5f},
        {"a straight-down ray hits nothing",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0});
             o.AddComponent<SphereCollider>(5.0f);
             return o;
         },
         {0, 3, 0},
         {0, -1, 0},
         -1},
        {"a ray from inside a box leaves it unhit",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0}, 0, true);
             o.AddComponent<BoxCollider>(Vector3(2));
             return o;
         },
         {0.5f, 0, 0},
         {1, 0, 0},
         -1},
        {"a ray from inside a sphere leaves it unhit",
         [&]() -> GameObject& {
             GameObject& o = Place("o", {0, 0, 0});
             o.AddComponent<SphereCollider>(1.0f);
             return o;
         },
         {0.5f, 0, 0},
         {-1, 0, 0},
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject& built = row.build();
        RaycastHit hit;
        const bool any = Physics::Raycast(row.origin, row.direction, hit, 100.0f);
        EXPECT_EQ(any, row.distance >= 0);
        // Both conditions are needed, so that an unwanted hit is reported once, by the line above,
        // and not compared with the -1 that means no hit.
        if (any && row.distance >= 0) {
            EXPECT_NEAR(hit.distance, row.distance, kQueryTolerance);
        }
        Object::Destroy(built);
        // The frame lets the destruction finish, so that no row's shapes are left for the next.
        Step();
    }
}

TEST_F(Raycast, AWallHidesWhatIsBehindItAndRaysSeeChangesMadeThisFrame) {
    const Vector3 eye(0, 1.6f, 0);
    const Vector3 east(1, 0, 0);
    Place("hider", {6, 0, 0}).AddComponent<CapsuleCollider>();
    EXPECT_EQ(FirstHit(eye, east), "hider");

    // No frame runs in this test: every change must show in the very next query.
    GameObject& door = Place("door", {3, 0, 0});
    BoxCollider& panel = door.AddComponent<BoxCollider>(Vector3(0.2f, 2, 2));
    EXPECT_EQ(FirstHit(eye, east), "door");
    // The panel now covers z from 4 to 6, clear of the ray along z = 0.
    door.transform().SetPosition({3, 0, 5});
    EXPECT_EQ(FirstHit(eye, east), "hider");
    door.transform().SetPosition({4, 0, 0});
    door.transform().SetEulerAngles({0, 90, 0});  // now edge-on: 0.2 wide along z, 2 along x
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(eye, east, hit, 100.0f));
    // Turned, the panel is 2 long along the ray and centred at x = 4, so its near end is at 4 - 1
    // = 3.
    EXPECT_NEAR(hit.distance, 3.0f, kQueryTolerance);
    door.transform().SetLocalScale({1, 1, 0.25f});
    ASSERT_TRUE(Physics::Raycast(eye, east, hit, 100.0f));
    // The scale shortens the panel's own z, which now lies along the ray: 2 * 0.25 = 0.5 long, so
    // the near end is at 4 - 0.25.
    EXPECT_NEAR(hit.distance, 3.75f, kQueryTolerance);
    panel.SetSize({0.2f, 2, 1});
    ASSERT_TRUE(Physics::Raycast(eye, east, hit, 100.0f));
    // Size and scale multiply: 1 * 0.25 = 0.25 long, so the near end is at 4 - 0.125.
    EXPECT_NEAR(hit.distance, 3.875f, kQueryTolerance);

    struct Row {
        const char* what;
        std::function<void()> hide;
        std::function<void()> show;
    };
    GameObject& frame = Place("frame", {0, 0, 0});
    // The frame stands at the origin, unturned and unscaled, so the door keeps its place in the
    // world under it.
    door.transform().SetParent(&frame.transform());
    const Row rows[] = {
        {"collider disabled", [&] { panel.SetEnabled(false); }, [&] { panel.SetEnabled(true); }},
        {"object inactive", [&] { door.SetActive(false); }, [&] { door.SetActive(true); }},
        {"parent inactive", [&] { frame.SetActive(false); }, [&] { frame.SetActive(true); }},
    };
    // Each row undoes its own change, so the door is back before the next one hides it in another
    // way.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.hide();
        EXPECT_EQ(FirstHit(eye, east), "hider");
        row.show();
        EXPECT_EQ(FirstHit(eye, east), "door");
    }
    panel.SetTrigger(true);  // rays see triggers too
    EXPECT_EQ(FirstHit(eye, east), "door");
    Object::Destroy(door);  // gone for queries from the call on, not only once freed
    EXPECT_EQ(FirstHit(eye, east), "hider");
}

TEST_F(Raycast, AQueryBatchSyncsMovedBodiesOnceAtItsFirstQuery) {
    const Vector3 eye(0, 1.6f, 0);
    const Vector3 east(1, 0, 0);
    Place("hider", {6, 0, 0}).AddComponent<CapsuleCollider>();
    GameObject& door = Place("door", {3, 0, 5});
    door.AddComponent<BoxCollider>(Vector3(0.2f, 2, 2));
    {
        // Lasts until the end of its block and must be a named local: as a temporary it would end
        // at the semicolon, before the first query. Code that moves a body after the batch's first
        // query and asks again gets the old answer.
        const Physics::QueryBatch batch;
        door.transform().SetPosition({3, 0, 0});  // before the first query: seen
        EXPECT_EQ(FirstHit(eye, east), "door");
        door.transform().SetPosition({3, 0, 5});  // after it: the batch still sees it there
        EXPECT_EQ(FirstHit(eye, east), "door");
        {
            const Physics::QueryBatch inner;  // nested batches do not sync again
            EXPECT_EQ(FirstHit(eye, east), "door");
        }
        // The end of the inner batch must not end the outer one or make it sync: the door was
        // moved away, yet it is still seen where it stood.
        EXPECT_EQ(FirstHit(eye, east), "door");
    }
    EXPECT_EQ(FirstHit(eye, east), "hider");  // out of the batch, every query syncs
}

// The query takes half sizes, so its box covers -1 to 1 in x and z. Shapes are placed just within
// or just beyond that edge, to tell a test of the true outlines from one of their bounds.
TEST_F(OverlapBox, FindsEveryColliderItsBoxTouchesOnItsMask) {
    Place("inside", {0, 0, 0}).AddComponent<SphereCollider>(0.3f);
    Place("edge", {1.4f, 0, 0}).AddComponent<BoxCollider>();
    Place("trigger", {0, 0, -1.3f}).AddComponent<SphereCollider>(0.5f).SetTrigger(true);
    // Half the diagonal of a unit box is 0.707, so its corner reaches x = 0.893, inside the edge
    // at 1. Unturned it would end at 1.1 and miss.
    Place("turned", {1.6f, 0, 0.6f}, 45, true)
        .AddComponent<BoxCollider>();  // only its corner reaches
    Place("high", {0.5f, 30, 0.5f}).AddComponent<CapsuleCollider>(0.2f);
    Place("layered", {0, 0, 0.5f}, 0, false, 4).AddComponent<SphereCollider>(0.2f);
    // Bounds that overlap the box while the shapes do not.
    Place("nearCorner", {1.5f, 0, 1.5f}).AddComponent<SphereCollider>(0.6f);
    // Its bounds reach x = 0.793, but the face toward the query's corner stays 0.207 away, as the
    // centre is 0.707 from that corner and the face 0.5. The sphere before it misses likewise:
    // 0.707 away with a radius of 0.6.
    Place("diamond", {1.5f, 0, -1.5f}, 45).AddComponent<BoxCollider>();
    Place("far", {5, 0, 0}).AddComponent<BoxCollider>();
    Place("justApart", {-1.505f, 0, 0}).AddComponent<BoxCollider>();  // 0.005 off its side

    std::vector<Collider*> found{nullptr, nullptr, nullptr};  // a used buffer is emptied first
    auto names = [&] {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->attachedObject().name());
        return out;
    };
    const Quaternion none = Math::Identity();
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, none, found), 6);
    EXPECT_THAT(names(), UnorderedElementsAreArray(
                             {"inside", "edge", "trigger", "turned", "high", "layered"}));
    // The count returned is that of the buffer, and the six of the call before must not be added
    // to it.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, none, found, ~LayerMask::Bit(4)), 5);
    EXPECT_THAT(names(),
                UnorderedElementsAreArray({"inside", "edge", "trigger", "turned", "high"}));
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, none, found, LayerMask::Bit(9)), 0);
    // The buffer held five colliders from the last call, so finding nothing has to empty it as
    // well.
    EXPECT_THAT(found, IsEmpty());
}

// Rows of 0 and 90 look the same for either direction of turning, since the box reaches equally
// far both ways from its centre. Only 45 and -45 tell them apart: positive yaw turns +x toward -z.
TEST_F(OverlapBox, TurnsItsBoxByTheYawOfItsRotation) {
    // A long, thin box from the origin finds the marker its long side points at.
    Place("east", {1.8f, 0, 0}).AddComponent<SphereCollider>(0.1f);
    Place("north", {0, 0, 1.8f}).AddComponent<SphereCollider>(0.1f);
    Place("southeast", {1.3f, 0, -1.3f}).AddComponent<SphereCollider>(0.1f);
    Place("northeast", {1.3f, 0, 1.3f}).AddComponent<SphereCollider>(0.1f);
    struct Row {
        float yaw;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {0, {"east"}},
        {90, {"north"}},
        {45, {"southeast"}},
        {-45, {"northeast"}},
    };
    std::vector<Collider*> found;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.yaw);
        // With half sizes of 2 and 0.2 the box takes in a marker up to 2 along its line and misses
        // the others. The diagonal markers are 1.84 from the origin, or 1.94 with their radius, so
        // they fit.
        Physics::OverlapBox({0, 0, 0}, {2, 1, 0.2f}, Math::Euler({0, row.yaw, 0}), found);
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->attachedObject().name());
        EXPECT_THAT(names, UnorderedElementsAreArray(row.expected));
    }
}

}  // namespace
}  // namespace hideout::test
