#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/singleton/KX_Singleton.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hideout {

/// The full-screen panel behind which a level scene loads: the bar runs to 0.45 while the
/// scene loads, rises to full over one second of physics steps once it is active, stays full
/// for 0.2 s, then the caller's callback runs. Made by the entry scene and kept through
/// loads; each visit to the entry scene makes a fresh one, which is the one `Instance` gives.
class LoadingPanel : public KX_Singleton<LoadingPanel> {
public:
    /// How long the bar stays full before the callback.
    static constexpr float kFullHold = 0.2f;

    /// Keys of the panel's ease (time, value); nothing reads them.
    std::vector<Vector2> curve;
    /// The full-screen panel.
    Ref<GameObject> canvas;
    /// The bar, 0 empty to 1 full.
    Ref<Image> progressbar;
    /// Names the level about to open; LoadLevel writes it.
    Ref<Text> levelLabel;
    /// A load has completed.
    bool isLoad = false;

    /// Registers as the instance and survives scene loads. An earlier panel whose load is
    /// over goes: nothing can reach it any more, and every replay would leave one behind.
    void Awake() override;

    /// Shows the panel and loads `scene` behind it; `action` runs once the scene is active
    /// and the bar has run full.
    void GotoScene(const std::string& scene, std::function<void()> action);
    /// Hides the panel.
    void ActiveScene();

private:
    // What the end of an interstitial would call: the routine shows the panel itself.
    void OnShowIntertitialAdComplete(const std::string& scene, std::function<void()> action);
    void SetBar(float amount);
    float Bar() const;
    Routine IELoadScene(std::string scene, std::function<void()> action);
    Routine IEFadeIn(std::function<void()> action);
};

}  // namespace hideout
