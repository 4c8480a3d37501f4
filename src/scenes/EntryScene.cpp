#include "scenes/EntryScene.h"

#include "framework/singleton/DontDestroy.h"
#include "platform/app/Application.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "round/LoadLevel.h"
#include "round/LoadingPanel.h"
#include "scenes/PersistentObjects.h"
#include "scenes/UiKit.h"
#include "services/notifications/NotificationManager.h"

namespace hideout {

namespace {

// Over the level's screens while it opens, under the notice bar.
constexpr int kPanelSortingOrder = 50;

const Vector2 kCentre(0.5f, 0.5f);
const Vector2 kBarSize(760.0f, 56.0f);

void BuildLoadingPanel() {
    GameObject& root = GameObject::Create("LoadingPanel");
    root.AddComponent<Canvas>().SetSortingOrder(kPanelSortingOrder);
    root.AddComponent<RectTransform>();
    LoadingPanel& loading = root.AddComponent<LoadingPanel>();

    // Opaque, and a raycast target: nothing under it can be tapped while the level opens.
    GameObject& panel = UiKit::Panel(root, "Canvas", 0.0f);
    panel.AddComponent<Image>().SetColor(Vector4(0.09f, 0.12f, 0.22f, 1.0f));
    loading.canvas = &panel;

    Text& title = UiKit::Label(panel, "Title", Application::productName(), kCentre,
                               Vector2(0.0f, 260.0f), 150.0f, Vector2(1000.0f, 220.0f));
    title.SetColor(Vector4(1.0f, 0.8f, 0.25f, 1.0f));
    loading.levelLabel =
        &UiKit::Label(panel, "LevelText", "", kCentre, Vector2(0.0f, -40.0f), 72.0f);

    Image& back = UiKit::Picture(panel, "BarBack", Sprite::MakeRounded("BarBack", 28.0f), kCentre,
                                 Vector2(0.0f, -200.0f), kBarSize + Vector2(16.0f),
                                 Vector4(0.0f, 0.0f, 0.0f, 0.45f));
    Image& bar =
        UiKit::Picture(back.gameObject(), "ProgressBar", Sprite::MakeRounded("ProgressBar", 24.0f),
                       kCentre, Vector2(0.0f), kBarSize, Vector4(0.25f, 0.78f, 0.42f, 1.0f));
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillOrigin(Image::kOriginLeft);
    bar.SetFillAmount(0.0f);
    loading.progressbar = &bar;
    UiKit::Label(panel, "Hint", "LOADING", kCentre, Vector2(0.0f, -300.0f), 44.0f);
}

}  // namespace

void BuildEntryScene() {
    GameObject::Create("Main Camera").SetTag("MainCamera");
    BuildPersistentObjects();
    // Survives with the rest of the set; Replay comes back through this scene, and the
    // channels need making once a run, not once a visit.
    if (!FindObjectOfType<NotificationManager>()) {
        GameObject& notifications = GameObject::Create("NotificationManager");
        notifications.AddComponent<NotificationManager>();
        notifications.AddComponent<DontDestroy>();
    }
    BuildLoadingPanel();
    GameObject::Create("LoadLevel").AddComponent<LoadLevel>();
}

}  // namespace hideout
