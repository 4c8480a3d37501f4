#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Shows one of two looks by the colour-blind-safe setting, switched as soon as the setting
/// changes: `usual` while it is off, `safe` (a shape or pattern that does not rely on colour)
/// while it is on. Either may be empty.
class ColourBlindSwap : public Component {
public:
    Ref<GameObject> usual;
    Ref<GameObject> safe;

    void OnEnable() override;
    void Update() override;

private:
    void Show();
};

}  // namespace hideout
