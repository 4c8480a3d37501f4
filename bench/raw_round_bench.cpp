#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HuntingRound.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/Sight.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelNavMesh.h"
#include "scenes/SceneList.h"

// A level-30 round frame of Hideout beside the raw library work the same frame asks for: a
// Detour crowd of the same agents with the same parameters and targets, set to the game's
// crowd state before every frame so that the two never drift apart, a Box2D world of the
// same bodies moved and stepped as often, and the same sight rays. Both run in one program,
// frame for frame in turn and each going first every other frame, so the machine's load falls
// on both alike; the ratio is the cost of the engine and the game around the libraries.

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;
using Clock = std::chrono::steady_clock;

struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct FreeMesh {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};

// The game's rule for contacts: only pairs with a trigger, and never two colliders of one
// object (each raw fixture carries the object its original belongs to).
class TriggerPairs : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!a->IsSensor() && !b->IsSensor()) return false;
        return a->GetUserData().pointer != b->GetUserData().pointer;
    }
};

class ClosestRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
        return fraction;
    }
};

// The libraries alone, mirroring the live round each frame.
class RawRound {
public:
    bool Build(int level, std::string& error) {
        LevelData data;
        if (!LoadLevelFile(LevelFilePath(level), data, error)) return false;
        const NavMeshBuildSettings settings = NavMeshSettingsFor(data);
        detail::NavMeshData built;
        if (!detail::BuildNavMeshData(NavMeshSourceFor(data), settings, built, error)) return false;
        _mesh.reset(dtAllocNavMesh());
        if (dtStatusFailed(_mesh->init(built.bytes.get(), built.size, DT_TILE_FREE_DATA))) {
            error = "Detour refused the mesh";
            return false;
        }
        built.bytes.release();
        _crowd.reset(dtAllocCrowd());
        _crowd->init(settings.maxAgents, settings.maxAgentRadius, _mesh.get());
        const dtObstacleAvoidanceParams avoidance = detail::NavWorld::AvoidanceParams();
        _crowd->setObstacleAvoidanceParams(0, &avoidance);
        _crowd->getEditableFilter(0)->setIncludeFlags(0xffff);

        // One raw slot for each of the game's, so that agent i mirrors agent i whichever
        // character holds it after the game takes agents off and back on the mesh.
        dtCrowd& game = *detail::NavWorld::Find()->crowd();
        dtCrowdAgentParams params{};
        params.radius = 0.1f;
        params.height = 0.1f;
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < game.getAgentCount(); ++i) _crowd->addAgent(origin, &params);
        // The same world and bodies: static walls and the characters' and triggers' dynamic
        // bodies, set up as the game sets them up.
        const b2World& source = PhysicsWorld::Get().world();
        _world.SetAllowSleeping(source.GetAllowSleeping());
        _world.SetContinuousPhysics(source.GetContinuousPhysics());
        _world.SetContactFilter(&_filter);
        for (b2Body* body = PhysicsWorld::Get().world().GetBodyList(); body;
             body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.fixedRotation = body->IsFixedRotation();
            def.gravityScale = body->GetGravityScale();
            def.allowSleep = body->IsSleepingAllowed();
            b2Body* copy = _world.CreateBody(&def);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.isSensor = f->IsSensor();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                const auto* owner = reinterpret_cast<const Collider*>(f->GetUserData().pointer);
                fd.userData.pointer = reinterpret_cast<uintptr_t>(&owner->gameObject());
                copy->CreateFixture(&fd);
            }
            if (def.type != b2_staticBody) _bodies.push_back({body, copy});
        }
        return true;
    }

    /// Before each game frame, outside the timing: every agent as the game's is now, down
    /// to its corridor, boundary and pending replans, so both crowds update from one state.
    void Mirror() {
        dtCrowd& game = *detail::NavWorld::Find()->crowd();
        for (int i = 0; i < game.getAgentCount(); ++i) {
            const dtCrowdAgent& from = *game.getAgent(i);
            dtCrowdAgent& to = *_crowd->getEditableAgent(i);
            to.active = from.active;
            if (!from.active) continue;
            dtCrowdAgentParams params = from.params;
            params.userData = nullptr;
            _crowd->updateAgentParameters(i, &params);
            to.state = from.state;
            to.partial = from.partial;
            to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
            to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                    from.corridor.getPathCount());
            // Plain arrays of segments and polygons, though Detour declares no copy.
            std::memcpy(static_cast<void*>(&to.boundary), &from.boundary, sizeof to.boundary);
            to.topologyOptTime = from.topologyOptTime;
            to.desiredSpeed = from.desiredSpeed;
            dtVcopy(to.npos, from.npos);
            dtVcopy(to.vel, from.vel);
            dtVcopy(to.dvel, from.dvel);
            dtVcopy(to.nvel, from.nvel);
            to.targetRef = from.targetRef;
            dtVcopy(to.targetPos, from.targetPos);
            to.targetReplan = from.targetReplan;
            to.targetReplanTime = from.targetReplanTime;
            // A search the game has queued is queued here afresh: this crowd's queue is its own.
            const bool queued = from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            to.targetState = queued ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING)
                                    : from.targetState;
            to.targetPathqRef = DT_PATHQ_INVALID;
        }
    }

    void Frame() {
        // A target the game set during its frame, before its own crowd update, is asked for
        // here too, as the game asked for it (when the game went first; going first, this
        // side starts from the targets just mirrored).
        dtCrowd& game = *detail::NavWorld::Find()->crowd();
        for (int i = 0; i < game.getAgentCount(); ++i) {
            const dtCrowdAgent& from = *game.getAgent(i);
            const dtCrowdAgent& to = *_crowd->getAgent(i);
            if (!from.active || !to.active) continue;
            if (from.targetRef == to.targetRef && dtVequal(from.targetPos, to.targetPos)) continue;
            if (from.targetRef) {
                _crowd->requestMoveTarget(i, from.targetRef, from.targetPos);
            } else {
                _crowd->resetMoveTarget(i);
            }
        }
        _crowd->update(static_cast<float>(kFrame), nullptr);
        // Fixed steps as the engine takes them, the moving bodies placed first.
        _accumulated += kFrame;
        while (_accumulated >= Engine::kFixedDelta) {
            _accumulated -= Engine::kFixedDelta;
            // Only bodies that moved, as the engine syncs them.
            for (const auto& [from, to] : _bodies) {
                if (from->GetPosition() != to->GetPosition() || from->GetAngle() != to->GetAngle())
                    to->SetTransform(from->GetPosition(), from->GetAngle());
            }
            _world.Step(0.0f, 1, 1);
        }
        // Each sight fan every 0.05 s: every third frame.
        if (_frame++ % 3 == 0) {
            for (const Sight* sight : FindObjectsOfType<Sight>()) {
                const Transform& eye = sight->transform();
                const b2Vec2 origin(eye.position().x, eye.position().z);
                for (int i = 0; i < eye.childCount(); ++i) {
                    const Vector3 f = eye.GetChild(i)->forward();
                    const float length = std::hypot(f.x, f.z);
                    if (length < 1e-6f) continue;
                    const b2Vec2 reach(f.x / length * sight->viewDistance,
                                       f.z / length * sight->viewDistance);
                    ClosestRay ray;
                    _world.RayCast(&ray, origin, origin + reach);
                }
            }
        }
    }

private:
    std::unique_ptr<dtNavMesh, FreeMesh> _mesh;
    std::unique_ptr<dtCrowd, FreeCrowd> _crowd;
    TriggerPairs _filter;
    b2World _world{b2Vec2(0.0f, 0.0f)};
    std::vector<std::pair<b2Body*, b2Body*>> _bodies;
    double _accumulated = 0.0;
    int _frame = 0;
};

void BM_RoundFrameAgainstRaw(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool hide = state.range(1) != 0;
    Engine engine;
    RegisterScenes();
    PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
    std::unique_ptr<RawRound> raw;
    auto startRound = [&] {
        bench::StartHuntingRound(engine, level, hide, kFrame);
        raw = std::make_unique<RawRound>();
        std::string error;
        if (!raw->Build(level, error)) state.SkipWithError(error.c_str());
    };
    startRound();
    double gameSeconds = 0.0, rawSeconds = 0.0;
    bool gameFirst = false;
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        raw->Mirror();
        // The two share the libraries' code, and whichever runs second finds it warm in the
        // caches and the branch predictor: 3-4 us of a frame. Taking turns to go first cancels
        // that out (the game going first every time measured 1.52x, the raw side 1.22x).
        gameFirst = !gameFirst;
        double game = 0.0;
        if (gameFirst) {
            game = timed([&] { engine.Frame(kFrame); });
            rawSeconds += timed([&] { raw->Frame(); });
        } else {
            rawSeconds += timed([&] { raw->Frame(); });
            game = timed([&] { engine.Frame(kFrame); });
        }
        gameSeconds += game;
        state.SetIterationTime(game);
        const GameManager* round = GameManager::Instance.Get();
        if (!round || round->cleared || round->gameIsOver) startRound();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["game_us"] = gameSeconds / frames * 1e6;
    state.counters["raw_us"] = rawSeconds / frames * 1e6;
    state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
    state.SetLabel(hide ? "hide" : "seek");
}
BENCHMARK(BM_RoundFrameAgainstRaw)
    ->Args({30, 1})
    ->Args({30, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout
