#include "scenes/PersistentObjects.h"

#include "economy/DataManager.h"
#include "framework/singleton/DontDestroy.h"
#include "framework/ui/NoticeBar.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "scenes/UiKit.h"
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

    // Its own canvas, drawn over every level's, and never in the way of a tap.
    NoticeBar& notice = Survivor<NoticeBar>("NoticeBar");
    GameObject& bar = notice.gameObject();
    bar.AddComponent<Canvas>().SetSortingOrder(100);
    bar.AddComponent<RectTransform>();
    notice.label = &UiKit::Label(bar, "Text", "", Vector2(0.5f, 1.0f), Vector2(0.0f, -6.0f), 40.0f,
                                 Vector2(1040.0f, 100.0f));
    notice.label->SetColor(Vector4(1.0f, 0.35f, 0.3f, 1.0f));
}

}  // namespace hideout
