#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "NavArena.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class NavAgents : public HeadlessFixture {
protected:
    void SetUp() override { BuildArena(); }

    void BuildArena(const NavMeshBuildSettings& settings = {}) {
        std::string error;
        ASSERT_TRUE(NavMesh::Build(ArenaSource(), settings, error)) << error;
    }

    NavMeshAgent& Spawn(const Vector3& at, const char* name = "Agent") {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(at);
        return object.AddComponent<NavMeshAgent>();
    }

    /// Steps frames until `done` holds or `seconds` of game time have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    bool Arrives(NavMeshAgent& agent, double seconds = 15.0) {
        return RunUntil([&] { return Distance(agent) < 0.2f; }, seconds);
    }
    static float Distance(const NavMeshAgent& agent) {
        return Math::Distance(agent.transform().position(), agent.destination());
    }
};

TEST_F(NavAgents, WalkRoundWallsToTheirDestinationOnTheFloor) {
    struct Case {
        float stoppingDistance;
        float nearest, farthest;  // final distance to the destination
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.2f}, Case{2.0f, 0.8f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "stoppingDistance " << c.stoppingDistance);
        NavMeshAgent& agent = Spawn({2, 0, 0});
        agent.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(agent.isOnNavMesh());
        ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
        EXPECT_LT(Math::Distance(agent.destination(), Vector3(8, 0, 0)), 0.05f);
        EXPECT_TRUE(agent.pathPending());
        Step();
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        // Round the end of the 10-long wall, not through it.
        EXPECT_GT(agent.remainingDistance(), 11.0f);

        float farthestFromFloor = 0.0f;
        const bool settled = RunUntil(
            [&] {
                farthestFromFloor =
                    std::max(farthestFromFloor, std::abs(agent.transform().position().y));
                return glm::length(agent.velocity()) < 0.01f && Distance(agent) < c.farthest;
            },
            15.0);
        ASSERT_TRUE(settled) << "stuck " << Distance(agent) << " away";
        EXPECT_GE(Distance(agent), c.nearest);
        EXPECT_LT(farthestFromFloor, 0.05f);
        EXPECT_LT(agent.remainingDistance(), c.farthest);
        EXPECT_EQ(agent.hasPath(), c.stoppingDistance == 0.0f);  // it gave up steering
        Object::Destroy(agent.gameObject());
        Step();
    }
}

// Every place of a corridor level is arrived at, within the 0.2 the AI's arrival check asks
// for, one after another: in the rooms, in the one-cell corridor, at its junction and at the
// end of the dead-end side corridor.
TEST_F(NavAgents, ArriveAtEveryPlaceOfACorridorLevel) {
    const GridArena grid = CorridorArena();
    std::string error;
    ASSERT_TRUE(NavMesh::Build(grid.Source(), {}, error)) << error;
    struct Case {
        const char* what;
        int col, row;
    };
    const Case cases[] = {
        {"corridor middle", 6, 2},   {"corridor mouth", 4, 2},       {"room corner", 1, 1},
        {"corridor junction", 7, 2}, {"side corridor", 7, 4},        {"dead end", 7, 6},
        {"far room", 10, 3},         {"corridor, off-centre", 5, 2}, {"far room corner", 11, 4},
    };
    for (float radius : {0.4f, 0.25f}) {
        NavMeshAgent& agent = Spawn(grid.Cell(10, 1));
        agent.radius = radius;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", radius " << radius);
            // Off the cell centre, as a random destination would be.
            const Vector3 wish = grid.Cell(c.col, c.row) + Vector3(0.13f, 0.0f, -0.07f);
            ASSERT_TRUE(agent.SetDestination(wish));
            EXPECT_TRUE(Arrives(agent)) << "stuck " << Distance(agent) << " away";
            // Not just inside the arrival distance: it walks onto the point.
            StepSeconds(1.0);
            EXPECT_LT(Distance(agent), 0.05f);
        }
        Object::Destroy(agent.gameObject());
        Step();
    }
}

// Into a one-cell corridor and round its corner at walking pace, with others standing in the
// room it leaves: neither the mouth's wall faces nor the corner may hold it to a crawl, so the
// time taken is about the path's length over its speed, not just an arrival in the end.
TEST_F(NavAgents, WalkThroughAOneCellCorridorMouthAtWalkingPace) {
    const GridArena grid = CorridorArena();
    std::string error;
    ASSERT_TRUE(NavMesh::Build(grid.Source(), {}, error)) << error;
    struct Case {
        const char* what;
        int fromCol, fromRow, toCol, toRow;
    };
    const Case cases[] = {
        {"room into the corridor and down the side corridor", 1, 1, 7, 6},
        {"out of the dead end into the far room", 7, 6, 11, 1},
        {"along the corridor from room to room", 2, 3, 10, 3},
    };
    for (float radius : {0.4f, 0.6f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", radius " << radius);
            // Company near both mouths, standing: the walker has neighbours to avoid.
            std::vector<NavMeshAgent*> standing = {&Spawn(grid.Cell(2, 3)),
                                                   &Spawn(grid.Cell(10, 1))};
            NavMeshAgent& walker = Spawn(grid.Cell(c.fromCol, c.fromRow));
            for (NavMeshAgent* agent : standing) agent->radius = radius;
            walker.radius = radius;
            ASSERT_TRUE(walker.SetDestination(grid.Cell(c.toCol, c.toRow)));
            Step();
            const float length = walker.remainingDistance();
            const double start = Time::time();
            // Time spent going slower than a slow walk while still more than 1 from the goal.
            double crawling = 0.0;
            Vector3 last = walker.transform().position();
            ASSERT_TRUE(RunUntil(
                [&] {
                    const Vector3 at = walker.transform().position();
                    const double made = HorizontalDistance(at, last) / Time::deltaTime();
                    if (made < 0.5 && Distance(walker) > 1.0f) crawling += Time::deltaTime();
                    last = at;
                    return Distance(walker) < 0.2f;
                },
                15.0))
                << "stuck " << Distance(walker) << " away";
            const double taken = Time::time() - start;
            EXPECT_LT(crawling, 0.25);
            // Getting to speed, braking at the end and at the corners cost a second or so.
            EXPECT_LT(taken, 1.5 * (length / walker.speed + walker.speed / walker.acceleration))
                << length << " long";
            Object::Destroy(walker.gameObject());
            for (NavMeshAgent* agent : standing) Object::Destroy(agent->gameObject());
            Step();
        }
    }
}

// Meeting head-on in a corridor too narrow to pass, agents get out of each other's way rather
// than stand nose to nose for good; three in a row as well as two.
TEST_F(NavAgents, MeetingHeadOnInACorridorTheyAllGetThrough) {
    const GridArena grid = CorridorArena();
    std::string error;
    ASSERT_TRUE(NavMesh::Build(grid.Source(), {}, error)) << error;
    struct Walk {
        int fromCol, fromRow, toCol, toRow;
    };
    const std::vector<std::vector<Walk>> cases = {
        {{2, 2, 10, 2}, {10, 2, 2, 2}},
        {{2, 2, 10, 2}, {10, 2, 2, 2}, {1, 3, 11, 3}},
        {{7, 6, 2, 2}, {2, 2, 7, 6}},  // into the dead end against one coming out
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        std::vector<NavMeshAgent*> agents;
        for (const Walk& w : cases[i]) {
            NavMeshAgent& agent = Spawn(grid.Cell(w.fromCol, w.fromRow));
            ASSERT_TRUE(agent.SetDestination(grid.Cell(w.toCol, w.toRow)));
            agents.push_back(&agent);
        }
        const bool through = RunUntil(
            [&] {
                return std::all_of(agents.begin(), agents.end(),
                                   [](const NavMeshAgent* a) { return Distance(*a) < 0.2f; });
            },
            20.0);
        EXPECT_TRUE(through);
        for (NavMeshAgent* agent : agents) {
            EXPECT_LT(Distance(*agent), 0.2f);
            Object::Destroy(agent->gameObject());
        }
        Step();
    }
}

TEST_F(NavAgents, SentSomewhereUnreachableTheyStopAtTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vector3 target;
        Vector3 stop;
    };
    const Case cases[] = {
        {"into the wall", {4.8f, 0, 0}, {4.1f, 0, 0}},
        {"into the closed room", {-7, 0, -8}, {-3.6f, 0, -8}},
        {"off the arena", {2, 0, -40}, {2, 0, -14.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& agent = Spawn({0, 0, 2});
        ASSERT_TRUE(agent.SetDestination(c.target));
        const Vector3 target = agent.destination();
        EXPECT_LT(HorizontalDistance(target, c.stop), 0.3f);
        Vector3 onMesh;
        EXPECT_TRUE(NavMesh::SamplePosition(target, 0.05f, onMesh));
        EXPECT_TRUE(Arrives(agent)) << "stuck " << Distance(agent) << " away";
        EXPECT_EQ(agent.destination(), target);
        Object::Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(NavAgents, WarpKeepsThemOnTheMeshAndOnTheirWay) {
    struct Case {
        const char* what;
        Vector3 to;
        bool warps;
        Vector3 lands;
    };
    const Case cases[] = {
        {"onto open floor", {-2, 0, 7}, true, {-2, 0, 7}},
        {"into the wall", {4.8f, 0, 3}, true, {4.1f, 0, 3}},
        {"far off the arena", {40, 0, 0}, false, {1, 0, 1}},
        {"high above the floor", {1, 9, 1}, false, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& agent = Spawn({1, 0, 1});
        agent.SetStopped(true);  // keeps it where it landed until we look
        ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
        EXPECT_EQ(agent.Warp(c.to), c.warps);
        EXPECT_TRUE(agent.isOnNavMesh());
        Step();
        EXPECT_LT(HorizontalDistance(agent.transform().position(), c.lands), 0.15f);
        agent.SetStopped(false);
        EXPECT_TRUE(Arrives(agent));
        Object::Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(NavAgents, StoppedAgentsHaltAndResumeWhenLetGo) {
    NavMeshAgent& agent = Spawn({-2, 0, -2});
    ASSERT_TRUE(agent.SetDestination({3, 0, 8}));
    StepSeconds(0.5);
    ASSERT_GT(glm::length(agent.velocity()), 1.0f);
    agent.SetStopped(true);
    EXPECT_TRUE(agent.isStopped());
    Step();
    const Vector3 halted = agent.transform().position();
    StepSeconds(2.0);
    EXPECT_LT(Math::Distance(agent.transform().position(), halted), 1e-3f);
    EXPECT_EQ(agent.velocity(), Vector3(0.0f));
    EXPECT_LT(HorizontalDistance(agent.destination(), {3, 0, 8}), 0.05f);  // kept for later

    agent.SetStopped(false);
    EXPECT_TRUE(Arrives(agent));
}

TEST_F(NavAgents, StandStillWhileGameTimeIsFrozen) {
    NavMeshAgent& agent = Spawn({-2, 0, -2});
    ASSERT_TRUE(agent.SetDestination({3, 0, 8}));
    StepSeconds(0.5);
    Time::SetTimeScale(0.0f);
    const Vector3 frozen = agent.transform().position();
    Step(120);
    EXPECT_EQ(agent.transform().position(), frozen);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Arrives(agent));
}

TEST_F(NavAgents, AvoidEachOtherWhenCrossingOrSharingATarget) {
    NavMeshAgent& a = Spawn({0, 0, -2}, "a");
    NavMeshAgent& b = Spawn({0.1f, 0, 8}, "b");
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    ASSERT_TRUE(b.SetDestination({0, 0, -2}));
    float closest = 100.0f;
    const bool swapped = RunUntil(
        [&] {
            closest = std::min(
                closest, HorizontalDistance(a.transform().position(), b.transform().position()));
            return Distance(a) < 0.2f && Distance(b) < 0.2f;
        },
        15.0);
    EXPECT_TRUE(swapped);
    EXPECT_GT(closest, 0.5f);  // two radii are 0.8; they never run through each other

    // Sent to one point, they end side by side, not on top of each other.
    ASSERT_TRUE(a.SetDestination({2, 0, 3}));
    ASSERT_TRUE(b.SetDestination({2, 0, 3}));
    StepSeconds(8.0);
    EXPECT_GT(HorizontalDistance(a.transform().position(), b.transform().position()), 0.6f);
}

TEST_F(NavAgents, OneThatAvoidsNobodyPassesThroughOthersWithoutMovingThem) {
    // A companion walking through an agent that stands in its way: it keeps its line and the
    // other is neither pushed nor steered round it, as if it were not there.
    NavMeshAgent& standing = Spawn({0, 0, 3}, "standing");
    NavMeshAgent& companion = Spawn({0, 0, -2}, "companion");
    companion.SetEnabled(false);  // the setting is read as it joins
    companion.avoidance = false;
    companion.SetEnabled(true);
    ASSERT_TRUE(companion.isOnNavMesh());
    ASSERT_TRUE(companion.SetDestination({0, 0, 8}));
    const Vector3 stood = standing.transform().position();
    float closest = 100.0f;
    const bool arrived = RunUntil(
        [&] {
            closest = std::min(closest, HorizontalDistance(companion.transform().position(),
                                                           standing.transform().position()));
            return Distance(companion) < 0.2f;
        },
        10.0);
    EXPECT_TRUE(arrived);
    EXPECT_LT(closest, 0.3f);
    EXPECT_LT(HorizontalDistance(standing.transform().position(), stood), 0.01f);
}

TEST_F(NavAgents, FollowTheirTransformWhenGameCodeMovesIt) {
    struct Case {
        const char* what;
        Vector3 moveTo;
        Vector3 endsAt;
    };
    const Case cases[] = {
        {"across the barrier", {-8, 0, 13}, {3, 0, -2}},
        // Cut off in there, it re-plans to the room's nearest point.
        {"into the closed room", {-8, 0, -8}, {-4.9f, 0, -4.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& agent = Spawn({-2, 0, 6});
        ASSERT_TRUE(agent.SetDestination({3, 0, -2}));
        StepSeconds(0.5);
        agent.transform().SetPosition(c.moveTo);
        Step();
        EXPECT_LT(HorizontalDistance(agent.transform().position(), c.moveTo), 0.2f);
        EXPECT_TRUE(agent.isOnNavMesh());
        EXPECT_TRUE(Arrives(agent));
        EXPECT_LT(HorizontalDistance(agent.transform().position(), c.endsAt), 0.3f);
        Object::Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(NavAgents, TurnToFaceWhereTheyGo) {
    NavMeshAgent& agent = Spawn({-3, 0, 0});
    agent.transform().SetRotation(Math::AngleAxis(180.0f, Math::Up));  // facing away
    ASSERT_TRUE(agent.SetDestination({3, 0, 0.5f}));
    StepSeconds(0.8);
    const Vector3 heading = Math::Normalized(agent.velocity());
    ASSERT_GT(glm::length(agent.velocity()), 1.0f);
    EXPECT_GT(glm::dot(agent.transform().forward(), heading), 0.99f);
    EXPECT_NEAR(agent.transform().up().y, 1.0f, 1e-4f);  // a yaw turn only
}

TEST_F(NavAgents, JoinAndLeaveTheCrowdWithTheMeshAndTheirObject) {
    NavMesh::Clear();
    NavMeshAgent& agent = Spawn({-1, 0.7f, 2});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({3, 0, 2}));
    EXPECT_FALSE(agent.Warp({0, 0, 0}));

    BuildArena();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);  // stood on the floor
    ASSERT_TRUE(agent.SetDestination({3, 0, 2}));
    StepSeconds(0.3);
    BuildArena();  // a rebuild mid-walk: it carries on
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(Arrives(agent));

    agent.gameObject().SetActive(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({-2, 0, 0});
    agent.gameObject().SetActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(HorizontalDistance(agent.transform().position(), {-2, 0, 0}), 0.05f);

    // Placed off the mesh, it waits there and joins once it is moved back onto it.
    NavMeshAgent& stray = Spawn({40, 0, 0}, "stray");
    Step();
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_EQ(stray.transform().position(), Vector3(40, 0, 0));
    stray.transform().SetPosition({1, 0, 5});
    Step();
    EXPECT_TRUE(stray.isOnNavMesh());
}

TEST_F(NavAgents, AFullCrowdTurnsNewcomersAwayUntilASlotFrees) {
    NavMeshBuildSettings settings;
    settings.maxAgents = 2;
    BuildArena(settings);
    NavMeshAgent& first = Spawn({-2, 0, 0}, "first");
    Spawn({0, 0, 0}, "second");
    NavMeshAgent& third = Spawn({2, 0, 0}, "third");
    EXPECT_TRUE(first.isOnNavMesh());
    EXPECT_FALSE(third.isOnNavMesh());
    Step(3);
    EXPECT_EQ(log.Count("crowd is full"), 1);  // said once, not every frame
    Object::Destroy(first.gameObject());
    Step(2);
    EXPECT_TRUE(third.isOnNavMesh());
}

}  // namespace
}  // namespace hideout::test
