#include "platform/render/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderRegistry.h"

namespace hideout {

OffScreenIndicator::Placement OffScreenIndicator::Place(const Vector3& screenPoint,
                                                        const Vector2& screenSize, float margin) {
    const Vector2 ui(screenPoint.x, screenSize.y - screenPoint.y);
    const bool behind = screenPoint.z < 0.0f;
    if (screenPoint.z > 0.0f && ui.x >= 0.0f && ui.x <= screenSize.x && ui.y >= 0.0f &&
        ui.y <= screenSize.y) {
        return {true, ui, 0.0f};
    }

    const Vector2 centre = screenSize * 0.5f;
    Vector2 d = ui - centre;
    // Behind the camera the perspective divide is by a negative depth, which has already
    // flipped the point through the centre: flip it back to get the side it is really on.
    if (behind) d = -d;
    // Dead behind there is no side at all; point down, towards the player's back.
    if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) d = Vector2(0.0f, 1.0f);

    const Vector2 half(std::max(0.0f, centre.x - margin), std::max(0.0f, centre.y - margin));
    // Walk from the centre along d until the first inset edge: the arrow then lies on the
    // line to the object, so its position and its angle tell the same story.
    float t = INFINITY;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
    return {false, centre + d * t, std::atan2(d.y, d.x)};
}

std::string OffScreenIndicator::DistanceText(float distance) {
    return std::to_string(std::lround(std::max(0.0f, distance))) + "m";
}

void OffScreenIndicator::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().offScreenIndicators, this);
}

void OffScreenIndicator::OnDisable() {
    Component::OnDisable();
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->offScreenIndicators, this);
    }
}

}  // namespace hideout
