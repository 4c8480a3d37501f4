#include "world/FadeAway.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace hideout {

float FadeAway::Opacity(float age) const {
    if (lifetime <= 0.0f) return 0.0f;
    // Quadratic: a fresh trail reads almost as strongly as the step just taken, and the old
    // end of it thins out, which tells the way it runs.
    const float t = std::clamp(age / lifetime, 0.0f, 1.0f);
    return 1.0f - t * t;
}

void FadeAway::Start() {
    Component::Start();
    // Inactive parts too: a part switched on later fades in step with the rest.
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (material) _faded.push_back({material, material->color.a});
        }
    }
    Apply();
}

void FadeAway::Update() {
    Component::Update();
    _age += Time::deltaTime();
    Apply();
}

void FadeAway::Apply() {
    const float share = Opacity(_age);
    for (Faded& f : _faded) f.material->color.a = f.alpha * share;
}

}  // namespace hideout
