#pragma once

#include "economy/GlobalData.h"
#include "economy/UserData.h"
#include "framework/singleton/KX_PersistentSingleton.h"
#include "platform/core/Core.h"

namespace hideout {

/// The one way in to the persisted data: `DataManager::Instance()->userData`, or
/// `->globalData`. A persistent singleton; the views it points at keep no state of their
/// own, so a scene's copy that destroys itself loses nothing.
class DataManager : public KX_PersistentSingleton<DataManager> {
public:
    /// The player's progress and counters; set by the scene.
    Ref<UserData> userData;
    /// The app-wide flags; set by the scene.
    Ref<GlobalData> globalData;
};

}  // namespace hideout
