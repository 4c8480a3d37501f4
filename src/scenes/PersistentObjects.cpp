#include "scenes/PersistentObjects.h"

#include "economy/DataManager.h"
#include "framework/singleton/DontDestroy.h"
#include "platform/core/Core.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/analytics/AnalyticsInitialize.h"
#include "services/analytics/AppEventsInit.h"

namespace hideout {

namespace {
template <class T>
T& Survivor(const char* name) {
    GameObject& object = GameObject::Create(name);
    T& component = object.AddComponent<T>();
    object.AddComponent<DontDestroy>();
    return component;
}
}  // namespace

void BuildPersistentObjects() {
    DataManager& data = Survivor<DataManager>("DataManager");
    data.userData = &data.gameObject().AddComponent<UserData>();
    data.globalData = &data.gameObject().AddComponent<GlobalData>();
    Survivor<AnalyticsInitialize>("AnalyticsInitialize");
    Survivor<AppEventsInit>("AppEventsInit");
    Survivor<AnalyticHelper>("AnalyticHelper");
}

}  // namespace hideout
