#pragma once

#include "platform/core/Component.h"

namespace hideout {

/// Lines up the active children of its rect side by side, centred, `spacing` apart, each at
/// its own size; runs after the frame's updates so children spawned during it are placed
/// before they are drawn.
class HorizontalLayoutGroup final : public Component {
public:
    /// Gap between neighbours, in canvas units.
    float spacing = 12.0f;

    void LateUpdate() override;
    /// Places the children now.
    void Arrange();
};

}  // namespace hideout
