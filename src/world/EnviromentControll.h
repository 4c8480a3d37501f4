#pragma once

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

namespace hideout {

/// The water of a water map: shows the water surface there (and hides it elsewhere) and scrolls
/// its texture so the water flows.
class EnviromentControll : public Component {
public:
    /// The level's water controller.
    static inline Ref<EnviromentControll> instance;

    /// The water surface.
    Ref<MeshRenderer> meshRenderer;
    /// Texture units per second of game time, on both axes.
    float speedOffset = 0.05f;
    float followOffsetX = 0.0f;
    float followOffsetY = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace hideout
