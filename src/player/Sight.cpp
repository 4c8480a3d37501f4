#include "player/Sight.h"

#include <algorithm>

#include "ai/EnemyHider.h"
#include "economy/Settings.h"
#include "platform/physics/Physics.h"
#include "player/PlayerController.h"
#include "round/RoundState.h"

namespace hideout {

namespace {
// Swimmers keep their eyes above the water.
constexpr float kWaterEyeHeight = 0.6f;
constexpr float kCheckInterval = 0.05f;
}  // namespace

void Sight::Start() {
    Component::Start();
    viewDistanceBase = viewDistance;
    angleBase = angle;
    if (IsWaterMap()) {
        transform().SetLocalPosition(Vector3(0.0f, kWaterEyeHeight, 0.0f));
    }
    // The first pass runs now, before the fan exists: it casts along whatever rays the
    // object already has.
    StartCoroutine(CheckRoutine());
    if (!light) light = GetComponent<Light>();
    if (light) {
        viewDistance = light->range;
        // The drawn fan is the view these rays have, cut where a wall stops them: it never
        // shows a hider as seen when it is not.
        light->fanReach = [self = Ref<Sight>(this)](const Vector3& origin, const Vector3& direction,
                                                    float range) {
            return self ? self->WallDistance(origin, direction, range) : range;
        };
        light->fanStriped = [] { return settings::ColourBlind(); };
    }
    const int n = countOfRays;
    for (int i = 1 - n; i <= n - 1; ++i) {
        GameObject& ray = GameObject::Create("Ray");
        ray.transform().SetParent(&transform(), false);
        ray.transform().SetLocalRotation(Math::Euler(
            Vector3(0.0f, angle / static_cast<float>(n) * static_cast<float>(i), 0.0f)));
    }
}

void Sight::UpdateSignView() {
    angle = angleUpdate;
    viewDistance = viewDistanceUpdate;
    if (light) light->range = viewDistanceUpdate;
}

void Sight::RebaseSignView() {
    angle = angleBase;
    viewDistance = viewDistanceBase;
    if (light) light->range = viewDistanceBase;
}

float Sight::WallDistance(const Vector3& origin, const Vector3& direction, float range) const {
    // A ray's own start inside a collider does not stop it, so stepping just past a character
    // goes on through it; a few characters in a row is the most a fan ever meets.
    constexpr int kMostCharactersInARow = 8;
    constexpr float kPastTheHit = 0.01f;
    Vector3 from = origin;
    float travelled = 0.0f;
    for (int i = 0; i < kMostCharactersInARow && travelled < range; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(from, direction, hit, range - travelled, mask)) return range;
        const GameObject& target = hit.collider->gameObject();
        const bool character = target.CompareTag("Hider") || target.CompareTag("Player") ||
                               target.CompareTag("Seeker");
        if (!character) return travelled + hit.distance;
        travelled += hit.distance + kPastTheHit;
        from = hit.point + direction * kPastTheHit;
    }
    return std::min(travelled, range);
}

Routine Sight::CheckRoutine() {
    for (;;) {
        CastFan();
        co_await WaitForSeconds(kCheckInterval);
    }
}

void Sight::CastFan() {
    const Vector3 origin = transform().position();
    // The rays are the eye's children: their directions are the eye's turn times their own,
    // without walking up the character for each of them.
    const Quaternion eye = transform().rotation();
    // Nothing moves while the fan is cast, so the bodies are brought up to date once for all
    // of its rays (a catch that moves a hider shows from the next fan on).
    const Physics::QueryBatch batch;
    // By index: a catch may add or remove objects, never rays.
    for (int i = 0; i < transform().childCount(); ++i) {
        const Transform* ray = transform().GetChild(i);
        const Vector3 direction = eye * (ray->localRotation() * Math::Forward);
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, viewDistance, mask)) continue;
        GameObject& target = hit.collider->gameObject();
        if (target.CompareTag("Hider")) {
            if (EnemyHider* hider = target.GetComponent<EnemyHider>()) hider->Caught();
        } else if (target.CompareTag("Player")) {
            if (PlayerController::Instance) PlayerController::Instance->Caught();
        }
    }
}

}  // namespace hideout
