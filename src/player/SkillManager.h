#pragma once

#include <string>

#include "framework/singleton/KX_Singleton.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The boost buttons paid by a rewarded video: speed, vision and walking through walls.
class SkillManager : public KX_Singleton<SkillManager> {
public:
    /// Seconds each boost paid by a video lasts.
    static constexpr float kVideoBoostSeconds = 15.0f;

    Ref<GameObject> btnUpdateSpeed;
    Ref<GameObject> btnUpdateVision;
    Ref<GameObject> btnUpdateIgnoredWall;
    /// Says that the walk through walls is bought and when it starts; hidden until then.
    Ref<Text> textIgnoredWall;
    bool isUsedSpeedItem = false;
    bool isUsedVisionItem = false;
    bool isUsedIgnoredWall = false;
    /// Walking-through-walls time granted when a role starts.
    float timeUseIgnoredWall = 0.0f;

    void ShowSpeed();
    void ShowVision();
    void HideUpdateSpeed();
    void HideUpdateVision();
    void HideUpdateIgnoredWall();
    void UseUpdateSpeed();
    void UseUpdateVision();
    void UseIgnoredWall();

    /// What the walls button buys, as its offer line says it: "Through walls for 15 s".
    static std::string IgnoredWallOffer();
};

}  // namespace hideout
