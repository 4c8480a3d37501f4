#include "player/ReviveSpot.h"

#include <cmath>
#include <limits>

#include "ai/Roaming.h"
#include "platform/nav/NavMesh.h"
#include "player/Sight.h"

namespace hideout::revive_spot {

namespace {
// Rings of candidates around the catch, a cell apart, as far as a large arena's half-width.
constexpr float kRingStep = 1.0f;
constexpr int kRings = 16;
constexpr int kDirections = 16;
// A candidate is on the floor only when the mesh has a point this close under it.
constexpr float kOnFloor = 0.3f;

float PlanarDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool SeenNow(const Sight& seeker, const Vector3& spot) {
    const Vector3 eye = seeker.transform().position();
    const float distance = PlanarDistance(eye, spot);
    if (distance >= seeker.viewDistance) return false;
    if (distance <= 0.0f) return true;
    const Vector3 way = Vector3(spot.x - eye.x, 0.0f, spot.z - eye.z) / distance;
    // Whichever way the seeker faces: it turns as it walks.
    return seeker.WallDistance(eye, way, distance) >= distance;
}

// How far the seeker walks to `spot`; endless for a spot it cannot walk to (another deck).
float WalkTo(const Vector3& seeker, const Vector3& spot, NavMeshPath& path) {
    NavMesh::CalculatePath(seeker, spot, NavMesh::AllAreas, path);
    if (path.status != NavMeshPathStatus::PathComplete) return std::numeric_limits<float>::max();
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        length += PlanarDistance(path.corners[i - 1], path.corners[i]);
    }
    return length;
}
}  // namespace

Vector3 ClearOf(const Sight& seeker, float walk, const Vector3& from) {
    const Vector3 eye = seeker.transform().position();
    // Walking `walk` toward the spot, the seeker is still farther than its reach by the path.
    const float clear = seeker.viewDistance + walk;
    Vector3 best = from, farthest = from;
    float bestWalk = -1.0f, farthestWalk = -1.0f;
    NavMeshPath path;
    // Ring by ring outwards, so the first clear spot is one of the nearest.
    for (int ring = 1; ring <= kRings; ++ring) {
        const float radius = kRingStep * static_cast<float>(ring);
        for (int d = 0; d < kDirections; ++d) {
            const float angle = Math::TwoPi * static_cast<float>(d) / kDirections;
            const Vector3 candidate =
                from + Vector3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
            Vector3 spot;
            if (!NavMesh::SamplePosition(candidate, kOnFloor, spot)) continue;
            if (!roaming::CanReach(from, spot)) continue;
            const float away = WalkTo(eye, spot, path);
            if (away > farthestWalk) {
                farthest = spot;
                farthestWalk = away;
            }
            if (SeenNow(seeker, spot)) continue;
            if (away >= clear) return spot;
            if (away > bestWalk) {
                best = spot;
                bestWalk = away;
            }
        }
    }
    return bestWalk >= 0.0f ? best : farthest;
}

}  // namespace hideout::revive_spot
