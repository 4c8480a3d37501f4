#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Keeps its object turned to the main camera, as a name tag over a head is.
class CameraLookAt : public Component {
public:
    /// The main camera's transform, taken before the first frame.
    Ref<Transform> camera;

    void Start() override;
    void Update() override;
};

}  // namespace hideout
