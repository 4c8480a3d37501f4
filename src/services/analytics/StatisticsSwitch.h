#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The start panel's "Share play statistics" switch: each tap turns the recording of the
/// local analytics file on or off, stored at once, and takes effect with the next event.
class StatisticsSwitch : public Component {
public:
    /// Says "ON" or "OFF"; set by the scene.
    Ref<Text> stateLabel;

    /// Shows the stored state.
    void Start() override;
    /// Turns the recording over and shows the new state.
    void Toggle();

private:
    void Show();
};

}  // namespace hideout
