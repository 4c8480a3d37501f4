/*
 * Checks path finding, point sampling and one-to-many search on the arena's mesh, then which
 * inputs a build refuses. The mesh is static state: the query tests get theirs from SetUp, while
 * the building tests make their own and look at what a failed build leaves standing. Results are
 * compared with positions worked out from the arena's layout, with tolerances wide enough for a
 * mesh made from grid cells. A partial path counts as found, so the tests look at the status as
 * well as at the returned flag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavArena.h"
#include "platform/nav/NavMeshSearch.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class NavMeshQueries : public HeadlessFixture {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no query test goes on
        // without a mesh.
        ASSERT_TRUE(NavMesh::Build(ArenaSource(), NavMeshBuildSettings{}, error)) << error;
    }
};

float PathLength(const NavMeshPath& path) {
    float length = 0.0f;
    // Starting at 1 makes a path of no corners or one corner 0 long. Corners (0,0,0), (3,0,0),
    // (3,0,4) give 3 + 4 = 7.
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += Math::Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

TEST_F(NavMeshQueries, PathStatusTellsHowFarThePathGets) {
    using S = NavMeshPathStatus;
    // A point given along the turned box's long axis and across it, from its centre.
    const float c45 = std::sqrt(0.5f);
    // Both axes have length 1, so the arguments are plain distances. turned(1.5f, 0.9f) lies at
    // the centre plus (1.70, 0, -0.42).
    auto turned = [&](float along, float across) {
        return arena::kTurnedCentre + along * Vector3(c45, 0, -c45) + across * Vector3(c45, 0, c45);
    };
    struct Case {
        const char* what;
        Vector3 from, to;
        S status;
        Vector3 end;  // where the path must stop
        float endTolerance;
    };
    // The two ends are treated differently. A target off the mesh still gives a path, partial, to
    // the nearest place that can be reached: asked for x = 4.8 inside the wall, it stops near 4.1.
    // A start off the mesh gives no path at all, unless it is as close as 4.3 is to the walkable
    // floor.
    const Case cases[] = {
        {"open floor", {-2, 0, 3}, {3, 0, -2}, S::PathComplete, {3, 0, -2}, 0.05f},
        {"around the wall", {2, 0, 0}, {8, 0, 0}, S::PathComplete, {8, 0, 0}, 0.05f},
        {"through the 1-unit gap", {-10, 0, 5}, {-10, 0, 14}, S::PathComplete, {-10, 0, 14}, 0.05f},
        {"start just inside the wall's margin",
         {4.3f, 0, 0},
         {0, 0, 0},
         S::PathComplete,
         {0, 0, 0},
         0.05f},
        {"beside the turned box",
         {9, 0, -6},
         turned(0, 1.5f),
         S::PathComplete,
         turned(0, 1.5f),
         0.05f},
        {"into the wall", {2, 0, 0}, {4.8f, 0, 0}, S::PathPartial, {4.1f, 0, 0}, 0.2f},
        {"into the turned box",
         {9, 0, -6},
         turned(1.5f, 0.2f),
         S::PathPartial,
         turned(1.5f, 0.9f),
         0.2f},
        {"into the closed room", {0, 0, 0}, {-7, 0, -8}, S::PathPartial, {-3.6f, 0, -8}, 0.3f},
        {"off the arena", {2, 0, 0}, {40, 0, 0}, S::PathPartial, {14.6f, 0, 0}, 0.2f},
        {"start off the arena", {40, 0, 0}, {0, 0, 0}, S::PathInvalid, {}, 0},
        {"start inside the wall", {5, 0, 0}, {0, 0, 0}, S::PathInvalid, {}, 0},
        {"start high above the floor", {0, 5, 0}, {3, 0, 0}, S::PathInvalid, {}, 0},
    };
    // One path serves all the cases, so the invalid ones at the end also show that corners from an
    // earlier result are cleared.
    NavMeshPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool found = NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, c.status);
        // True for a partial path too: a caller that must arrive has to check the status.
        EXPECT_EQ(found, c.status != S::PathInvalid);
        if (c.status == S::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        // Looser than the check on the end, because a start in the wall's margin is moved onto the
        // mesh before the path begins.
        EXPECT_LT(HorizontalDistance(path.corners.front(), c.from), 0.5f);
        EXPECT_LT(HorizontalDistance(path.corners.back(), c.end), c.endTolerance);
        for (const Vector3& corner : path.corners) EXPECT_NEAR(corner.y, 0.0f, 0.05f);
    }
}

TEST_F(NavMeshQueries, PathsGoAroundWallsAndHonourTheAreaMask) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    // Round the end of the 10-long wall: at least one turn, and much longer than 6.
    EXPECT_GE(path.corners.size(), 3u);
    // The straight way is 6 long. Passing the wall's end at z = 5, halfway at x = 5, takes at
    // least 2 * sqrt(3 * 3 + 5 * 5), about 11.7.
    EXPECT_GT(PathLength(path), 11.0f);
    for (const Vector3& corner : path.corners) {
        const bool besideTheWall = corner.x > 4.0f && corner.x < 6.0f;
        if (besideTheWall) {
            EXPECT_GT(std::abs(corner.z), 5.0f) << corner.x << " " << corner.z;
        }
    }

    // Ground is area 0: a mask without it finds nothing, one with it the same path.
    EXPECT_FALSE(NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, 0, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // The mask has one bit for each area, so the area's number must be shifted. Passed as it is, 0
    // would be the empty mask refused above.
    EXPECT_TRUE(NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, 1 << NavMesh::WalkableArea, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestPointWithinReach) {
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    // From x = 4.8 inside the wall the mesh is about 0.7 away, at 4.1, so a reach of 0.5 fails and
    // 1.5 succeeds. The closed room has floor of its own: a point there can be sampled although no
    // path leads in.
    const Case cases[] = {
        {"on the floor", {1, 0, 2}, 0.1f, true, {1, 0, 2}},
        {"above the floor", {1, 1.5f, 2}, 2.0f, true, {1, 0, 2}},
        {"too high above it", {1, 5, 2}, 2.0f, false, {}},
        {"inside the wall, out of reach", {4.8f, 0, 0}, 0.5f, false, {}},
        {"inside the wall, in reach", {4.8f, 0, 0}, 1.5f, true, {4.1f, 0, 0}},
        {"inside the closed room", {-8, 0, -8}, 0.1f, true, {-8, 0, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no arena point has, to show that a failed call leaves the output as it was.
        Vector3 onMesh(-99.0f);
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, onMesh), c.found);
        if (!c.found) {
            EXPECT_EQ(onMesh, Vector3(-99.0f));
            continue;
        }
        EXPECT_LT(HorizontalDistance(onMesh, c.expected), 0.15f);
        EXPECT_NEAR(onMesh.y, 0.0f, 0.05f);
    }
    // With the mesh gone both queries must answer false, though the same floor point was found a
    // moment ago.
    NavMesh::Clear();
    EXPECT_FALSE(NavMesh::IsBuilt());
    Vector3 onMesh;
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 2}, 1.0f, onMesh));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({1, 0, 2}, {2, 0, 2}, NavMesh::AllAreas, path));
}

// One search answers for every target what a path query would: the same way where the path
// is complete, and no way where it is not (a wall, a closed room, off the floor).
TEST_F(NavMeshQueries, ASearchFromOnePointGivesThePathQueriesOwnWays) {
    const Vector3 from(2, 0, 0);
    NavMeshSearch search;
    // The search is run once and then asked for each target, so the answers must not depend on
    // which targets came before.
    ASSERT_TRUE(search.Run(from));
    EXPECT_GT(search.reachedCount(), 1);
    const Vector3 targets[] = {{8, 0, 0},       {-10, 0, 14}, {3, 0, -2},  {9, 0, -6},
                               {2.1f, 0, 0.1f}, {4.8f, 0, 0}, {-8, 0, -8}, {40, 0, 0}};
    for (const Vector3& to : targets) {
        SCOPED_TRACE(testing::Message() << to.x << ", " << to.z);
        NavMeshPath expected;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, expected);
        NavMeshPath got;
        const bool reached = search.PathTo(to, got);
        // Partial ways are where the two differ. For (4.8, 0, 0) inside the wall CalculatePath
        // returns true with PathPartial, while PathTo returns false and leaves an invalid path
        // without corners.
        EXPECT_EQ(reached, expected.status == NavMeshPathStatus::PathComplete);
        if (!reached) {
            EXPECT_EQ(got.status, NavMeshPathStatus::PathInvalid);
            EXPECT_TRUE(got.corners.empty());
            continue;
        }
        EXPECT_EQ(got.status, NavMeshPathStatus::PathComplete);
        ASSERT_EQ(got.corners.size(), expected.corners.size());
        for (size_t i = 0; i < got.corners.size(); ++i)
            EXPECT_LT(Math::Distance(got.corners[i], expected.corners[i]), 1e-3f) << "corner " << i;
    }
    // Off the mesh there is no search to answer from.
    EXPECT_FALSE(search.Run({5, 0, 0}));  // inside the long wall
    // The target (8, 0, 0) was reachable in the first search. After a failed Run that earlier
    // result must not be used to answer.
    NavMeshPath none;
    EXPECT_FALSE(search.PathTo({8, 0, 0}, none));
}

using NavMeshBuilding = HeadlessFixture;

// The fixture is a bare alias, so nothing is built until the test does it. The arena mesh made
// first is the one that has to survive every refusal below.
TEST_F(NavMeshBuilding, BadInputIsRefusedAndKeepsTheEarlierMesh) {
    std::string error;
    ASSERT_TRUE(NavMesh::Build(ArenaSource(), {}, error)) << error;

    NavMeshSource flat;
    flat.ground.sizeX = 0.0f;
    flat.ground.sizeZ = 10.0f;
    NavMeshSource buried = ArenaSource();
    // Reaches 20 from the origin on each side, past the arena's walkable edge near 14.6, so no
    // floor is left.
    buried.obstacles.push_back({{0, 1, 0}, {40, 2, 40}, 0.0f});
    NavMeshSource badBox = ArenaSource();
    // Its height is 0. Being added last, it is the one the expected message names by its place in
    // the list, so a change to the number of arena obstacles changes that text.
    badBox.obstacles.push_back({{0, 1, 0}, {1, 0, 1}, 0.0f});
    NavMeshBuildSettings noCells;
    noCells.cellSize = 0.0f;
    NavMeshBuildSettings wideAgent;
    wideAgent.agentRadius = 20.0f;
    NavMeshBuildSettings fewCells;
    fewCells.maxGridCells = 1000;
    NavMeshSource vast = ArenaSource();
    // Too large on each side as well as in all. The refusal must name the side, which tells this
    // row from the one with few cells.
    vast.ground.sizeX = vast.ground.sizeZ = 1.0e9f;
    // Holds references, and two of the values bound below are temporaries. They live as long as
    // the array only because this is a plain aggregate filled with braces; with a constructor they
    // would be gone before the loop.
    struct Case {
        const char* what;
        const NavMeshSource& source;
        const NavMeshBuildSettings& settings;
        const char* errorMentions;
    };
    const NavMeshBuildSettings defaults;
    const Case cases[] = {
        {"empty ground", flat, defaults, "ground"},
        {"a box with no height", badBox, defaults, "obstacle 8"},
        {"no cell size", ArenaSource(), noCells, "cellSize"},
        {"everything buried", buried, defaults, "nothing is walkable"},
        {"an agent wider than the floor", ArenaSource(), wideAgent, "nothing is walkable"},
        {"a grid past its bound", ArenaSource(), fewCells, "more than 1000 in all"},
        {"a ground too vast for any grid", vast, defaults, "more than 8192 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a message left by the row before could satisfy the check.
        error.clear();
        EXPECT_FALSE(NavMesh::Build(c.source, c.settings, error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_TRUE(NavMesh::IsBuilt());
    }
    // IsBuilt only tells that some mesh is there. A complete path round the wall shows that it
    // still works as the arena's.
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshBuilding, GroundAwayFromTheOriginStandsAtItsOwnHeight) {
    NavMeshSource source;
    // Covers x from 90 to 110 and z from 45 to 55, with its surface at y = 3.
    source.ground = {{100, 3, 50}, 20, 10};
    source.obstacles.push_back({{100, 4, 50}, {1, 2, 12}, 0.0f});  // splits it in two
    std::string error;
    ASSERT_TRUE(NavMesh::Build(source, {}, error)) << error;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({95, 3, 50}, {94, 3, 52}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners.back().y, 3.0f, 0.05f);
    // The wall reaches past both edges: the other half is cut off.
    EXPECT_TRUE(NavMesh::CalculatePath({95, 3, 50}, {105, 3, 50}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The wall is 1 wide, so its near face is at x = 99.5, and the walkable floor ends 0.4 before
    // it.
    EXPECT_NEAR(path.corners.back().x, 99.1f, 0.2f);
    // Nothing is walkable within the agent radius of the ground's edge.
    Vector3 onMesh;
    // Asked exactly on the west edge, at 100 - 20 / 2 = 90. The nearest walkable point is 0.4
    // further in, well within the reach of 1.
    ASSERT_TRUE(NavMesh::SamplePosition({90, 3, 50}, 1.0f, onMesh));
    EXPECT_NEAR(onMesh.x, 90.4f, 0.15f);
}

}  // namespace
}  // namespace hideout::test
