#pragma once

#include <string_view>

#include "platform/core/Core.h"

namespace hideout {

/// The level's shot director: each operation brings one named shot (a virtual camera on a
/// direct child) to the front by giving it a priority one above the rig's highest.
class CameraManager : public Component {
public:
    static inline Ref<CameraManager> Instance;

    void Awake() override;

    void LookAtClosePlayer();
    void LookAtFar();
    void LookAtPlayerSeek();
    void LookAtPlayerSkin();
    void LookAtPlayerClosest();
    /// The highest priority among the active virtual cameras under this object, at least 0.
    int GetBiggestCameraPriority() const;

private:
    /// Raises the shot on the child `shotName`, aimed at the player when it tracks them.
    void Front(std::string_view shotName, bool tracksPlayer);
};

}  // namespace hideout
