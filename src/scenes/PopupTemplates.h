#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Registers the app framework's popups under "Popups/": MessagePopup, SmallMessagePopup,
/// ExitPopUp and ForceUpdate, each a full-screen root over a window that slides or scales.
void RegisterPopupTemplates();

/// The object popups are spawned under ("Popups"), filling `canvas`; made last so that
/// popups are drawn over every panel and take the pointer first.
GameObject& BuildPopupLayer(GameObject& canvas);

}  // namespace hideout
