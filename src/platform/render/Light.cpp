/*
 * Keeps enabled lights listed in the RenderRegistry and picks the sun from that list: the
 * directional light with the lowest instance ID.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace hideout {

void Light::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().lights, this);
}

void Light::OnDisable() {
    Component::OnDisable();
    // With no registry there is no list to leave, so nothing happens.
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->lights, this);
    }
}

Light* Light::Sun() {
    RenderRegistry* registry = RenderRegistry::Find();
    if (!registry) return nullptr;
    Light* sun = nullptr;
    for (Light* light : registry->lights) {
        if (light->type != LightType::Directional) continue;
        if (!sun || light->GetInstanceID() < sun->GetInstanceID()) sun = light;
    }
    return sun;
}

}  // namespace hideout
