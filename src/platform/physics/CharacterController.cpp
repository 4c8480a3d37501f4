#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace hideout {

namespace {
// Pushing out of one wall may push into another; a few rounds settle what the clipping
// below did not foresee (a wall met halfway through a piece).
constexpr int kResolveRounds = 4;
// Walls nearer than this (past the skin) count as touching, and each piece is clipped
// against them.
constexpr float kTouching = 1e-3f;
constexpr int kMaxTouching = 8;
// Pieces never get shorter than half of this, whatever the radius: tiny movers would
// otherwise take thousands of pieces. Walls are never thinner than it.
constexpr float kMinPieceRadius = 0.1f;

class WallGatherer : public b2QueryCallback {
public:
    WallGatherer(const GameObject& self, uint32_t mask, std::vector<b2Fixture*>& out)
        : _self(self), _mask(mask), _out(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->IsSensor()) return true;
        const Collider* c = PhysicsWorld::ColliderOf(fixture);
        if (&c->gameObject() != &_self && PhysicsWorld::Visible(*c, _mask)) {
            _out.push_back(fixture);
        }
        return true;
    }

private:
    const GameObject& _self;
    uint32_t _mask;
    std::vector<b2Fixture*>& _out;
};

/// How far a circle at `p` of `radius` is from `wall` (negative: how deep it is inside) and
/// the direction that leads out, when it is closer than its radius; false otherwise.
bool Contact(const b2Fixture& wall, const b2Vec2& p, float radius, b2Vec2& normal,
             float& separation) {
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform at(p, b2Rot(0.0f));
    const b2Transform& xf = wall.GetBody()->GetTransform();
    const b2Shape* shape = wall.GetShape();
    b2Manifold manifold;
    switch (shape->GetType()) {
        case b2Shape::e_polygon:
            b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), xf,
                                      &circle, at);
            break;
        case b2Shape::e_circle:
            b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), xf, &circle, at);
            break;
        default:
            return false;
    }
    if (manifold.pointCount == 0) return false;
    // The manifold's normal points from the wall to the circle even when the circle's centre
    // is inside a box (then out through the nearest side).
    b2WorldManifold world;
    world.Initialize(&manifold, xf, shape->m_radius, at, radius);
    normal = world.normal;
    separation = world.separations[0];
    return true;
}

/// `motion` less what would take it into any of the touched walls' `normals`: along the wall
/// when it only goes into one, nothing at all when sliding along one goes into another (a
/// corner in the plane).
b2Vec2 Clip(const b2Vec2& motion, const b2Vec2* normals, int count) {
    auto fits = [&](const b2Vec2& m) {
        for (int i = 0; i < count; ++i) {
            if (b2Dot(m, normals[i]) < -1e-6f) return false;
        }
        return true;
    };
    if (fits(motion)) return motion;
    for (int i = 0; i < count; ++i) {
        const float into = b2Dot(motion, normals[i]);
        if (into >= 0.0f) continue;
        const b2Vec2 along = motion - into * normals[i];
        if (fits(along)) return along;
    }
    return b2Vec2(0.0f, 0.0f);
}

bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}
}  // namespace

void CharacterController::Move(const Vector3& motion) {
    Transform& t = transform();
    const Vector3 start = t.position();
    PhysicsWorld* world = PhysicsWorld::Find();
    const b2Vec2 step(motion.x, motion.z);
    const float length = step.Length();
    Vector3 end = start + motion;

    if (world && length > 0.0f) {
        world->SyncMoved();
        const Vector3 scale = t.lossyScale();
        const float r =
            std::max(std::abs(radius), 1e-3f) * std::max(std::abs(scale.x), std::abs(scale.z));
        const float skin = std::max(skinWidth, 0.0f);
        // The circle keeps `skin` of clearance: it collides as a circle of r + skin and is
        // pushed until that one just touches.
        const float reach = r + skin;
        const Vector3 worldCenter = t.TransformPoint(center);
        const b2Vec2 offset(worldCenter.x - start.x, worldCenter.z - start.z);
        b2Vec2 p = PhysicsWorld::ToPlane(start) + offset;

        // Every wall the whole motion could meet, gathered once. Sliding bends the path, so
        // the net is everything within the motion's length, not just along its line.
        _walls.clear();
        b2AABB swept;
        const float around = length + reach + skin;
        swept.lowerBound = p - b2Vec2(around, around);
        swept.upperBound = p + b2Vec2(around, around);
        WallGatherer gather(gameObject(), collisionMask, _walls);
        world->world().QueryAABB(&gather, swept);

        // A wall with the mover's centre inside was made solid around it (pieces and push-outs
        // never take the centre into a wall): it is walked out of, not resolved against,
        // which could shove the mover out through its far side.
        std::erase_if(_walls, [&](const b2Fixture* wall) { return wall->TestPoint(p); });

        const float piece = 0.5f * std::max(r, kMinPieceRadius);
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / piece)));
        const b2Vec2 delta = (1.0f / static_cast<float>(pieces)) * step;
        b2Vec2 normal;
        float separation = 0.0f;
        b2Vec2 touched[kMaxTouching];
        auto nearBox = [&] {
            b2AABB box;
            box.lowerBound = p - b2Vec2(reach + kTouching, reach + kTouching);
            box.upperBound = p + b2Vec2(reach + kTouching, reach + kTouching);
            return box;
        };
        for (int i = 0; i < pieces; ++i) {
            // Slide along what it touches now; stop where that leaves no way on.
            int count = 0;
            const b2AABB before = nearBox();
            for (const b2Fixture* wall : _walls) {
                if (count == kMaxTouching) break;
                if (Overlaps(before, wall->GetAABB(0)) &&
                    Contact(*wall, p, reach + kTouching, normal, separation) && separation < 0.0f) {
                    touched[count++] = normal;
                }
            }
            p += Clip(delta, touched, count);
            // Then push out of whatever the piece ran into.
            for (int round = 0; round < kResolveRounds; ++round) {
                bool pushed = false;
                const b2AABB after = nearBox();
                for (const b2Fixture* wall : _walls) {
                    if (!Overlaps(after, wall->GetAABB(0))) continue;
                    if (Contact(*wall, p, reach, normal, separation) && separation < 0.0f) {
                        p -= separation * normal;
                        pushed = true;
                    }
                }
                if (!pushed) break;
            }
        }
        end = Vector3(p.x - offset.x, start.y + motion.y, p.y - offset.y);
    }

    t.SetPosition(end);
    const double dt = Engine::Current().deltaTime();
    _velocity = dt > 0.0 ? (end - start) / static_cast<float>(dt) : Vector3(0.0f);
}

}  // namespace hideout
