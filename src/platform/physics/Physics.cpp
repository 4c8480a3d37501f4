/*
 * Answers ray and box queries by running them on the b2World of the current engine's PhysicsWorld.
 * A query first syncs moved bodies, then passes the library a callback that maps fixtures back to
 * colliders, drops those PhysicsWorld::Visible rejects and gathers the hits. Where no world has
 * been made yet, the queries find nothing rather than create one.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace hideout {

namespace {
// An unbounded ray still needs an end point for b2World::RayCast; no arena comes near this.
constexpr float kFarthest = 1.0e5f;

// Fixtures may be reported in any order, so each accepted hit shortens the ray and a later report
// can only replace it with one no farther away.
class ClosestHit : public b2RayCastCallback {
public:
    explicit ClosestHit(uint32_t mask) : _mask(mask) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = PhysicsWorld::ColliderOf(fixture);
        // -1 makes the cast skip this fixture and go on with the ray unshortened; 0 would end the
        // cast.
        if (!PhysicsWorld::Visible(*c, _mask)) return -1.0f;
        collider = c;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        // Clipping the ray here leaves the nearest hit when the cast ends.
        return fraction;
    }

    Collider* collider = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;

private:
    uint32_t _mask;
};

class OverlapCollector : public b2QueryCallback {
public:
    OverlapCollector(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                     std::vector<Collider*>& out)
        : _shape(shape), _xf(xf), _mask(mask), _out(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        Collider* c = PhysicsWorld::ColliderOf(fixture);
        // The tree query only compares loose bounding boxes, so the exact shapes are tested here.
        if (PhysicsWorld::Visible(*c, _mask) &&
            b2TestOverlap(&_shape, 0, fixture->GetShape(), 0, _xf,
                          fixture->GetBody()->GetTransform())) {
            _out.push_back(c);
        }
        return true;
    }

private:
    const b2Shape& _shape;
    const b2Transform& _xf;
    uint32_t _mask;
    std::vector<Collider*>& _out;
};
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask) {
    hit = RaycastHit{};
    PhysicsWorld* world = PhysicsWorld::Find();
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Written as negated comparisons so that NaN is turned away too.
    if (!world || !(length > 1e-6f) || !(maxDistance > 0.0f)) return false;
    world->SyncForQuery();
    const b2Vec2 dir(direction.x / length, direction.z / length);
    const float reach = std::min(maxDistance, kFarthest);
    const b2Vec2 from = PhysicsWorld::ToPlane(origin);
    ClosestHit closest(layerMask);
    world->world().RayCast(&closest, from, from + reach * dir);
    if (!closest.collider) return false;
    hit.collider = closest.collider;
    // The fraction is of the capped reach: with maxDistance 20, a hit at 0.25 lies 5 away.
    hit.distance = closest.fraction * reach;
    hit.point = Vector3(closest.point.x, origin.y, closest.point.y);
    hit.normal = Vector3(closest.normal.x, 0.0f, closest.normal.y);
    return true;
}

Physics::QueryBatch::QueryBatch() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->BeginQueryBatch();
}

Physics::QueryBatch::~QueryBatch() {
    // A world first made inside the batch still has depth 0 here, which EndQueryBatch leaves
    // alone.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->EndQueryBatch();
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                        const Quaternion& rotation, std::vector<Collider*>& results,
                        uint32_t layerMask) {
    results.clear();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return 0;
    world->SyncForQuery();
    b2PolygonShape box;
    // Negative half sides count as positive and flat ones get a sliver of width, since a polygon
    // needs some area: x and z of 0 and -2 give 0.0001 and 2.
    box.SetAsBox(std::max(std::abs(halfExtents.x), 1e-4f),
                 std::max(std::abs(halfExtents.z), 1e-4f));
    box.m_radius = 0.0f;  // the true sides, as the colliders' boxes have
    const b2Transform xf(PhysicsWorld::ToPlane(center), b2Rot(PhysicsWorld::PlanarAngle(rotation)));
    b2AABB bounds;
    box.ComputeAABB(&bounds, xf, 0);
    OverlapCollector collector(box, xf, layerMask, results);
    world->world().QueryAABB(&collector, bounds);
    return static_cast<int>(results.size());
}

}  // namespace hideout
