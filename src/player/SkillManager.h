#pragma once

#include "framework/singleton/KX_Singleton.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The boost buttons paid by a rewarded video: speed, vision and walking through walls.
class SkillManager : public KX_Singleton<SkillManager> {
public:
    Ref<GameObject> btnUpdateSpeed;
    Ref<GameObject> btnUpdateVision;
    Ref<GameObject> btnUpdateIgnoredWall;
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
};

}  // namespace hideout
