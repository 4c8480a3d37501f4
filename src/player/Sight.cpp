#include "player/Sight.h"

#include "ai/EnemyHider.h"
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
    if (light) viewDistance = light->range;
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

Routine Sight::CheckRoutine() {
    for (;;) {
        CastFan();
        co_await WaitForSeconds(kCheckInterval);
    }
}

void Sight::CastFan() {
    const Vector3 origin = transform().position();
    // Nothing moves while the fan is cast, so the bodies are brought up to date once for all
    // of its rays (a catch that moves a hider shows from the next fan on).
    const Physics::QueryBatch batch;
    // By index: a catch may add or remove objects, never rays.
    for (int i = 0; i < transform().childCount(); ++i) {
        const Transform* ray = transform().GetChild(i);
        RaycastHit hit;
        if (!Physics::Raycast(origin, ray->forward(), hit, viewDistance, mask)) continue;
        GameObject& target = hit.collider->gameObject();
        if (target.CompareTag("Hider")) {
            if (EnemyHider* hider = target.GetComponent<EnemyHider>()) hider->Caught();
        } else if (target.CompareTag("Player")) {
            if (PlayerController::Instance) PlayerController::Instance->Caught();
        }
    }
}

}  // namespace hideout
