/*
 * Runs a scene load as two chained coroutines: IELoadScene drives the load and the bar, then
 * IEFadeIn runs the caller's action and sets isLoad. That flag is what lets a later panel destroy
 * this one in Awake.
 */
#include "round/LoadingPanel.h"

#include "framework/util/SceneObjects.h"

namespace hideout {

void LoadingPanel::Awake() {
    // Read before the base Awake registers this panel, or the earlier one could no longer be
    // found. An earlier panel still loading is left alone, since its coroutine has yet to run the
    // caller's action.
    LoadingPanel* earlier = _instance.Get();
    KX_Singleton<LoadingPanel>::Awake();
    DontDestroyOnLoad(gameObject());
    if (earlier && earlier != this && earlier->isLoad) Object::Destroy(earlier->gameObject());
}

void LoadingPanel::GotoScene(const std::string& scene, std::function<void()> action) {
    SetActive(canvas, true);
    StartCoroutine(IELoadScene(scene, std::move(action)));
}

void LoadingPanel::ActiveScene() {
    SetActive(canvas, false);
}

void LoadingPanel::OnShowIntertitialAdComplete(const std::string& scene,
                                               std::function<void()> action) {
    StartCoroutine(IELoadScene(scene, std::move(action)));
}

void LoadingPanel::SetBar(float amount) {
    if (progressbar) progressbar->SetFillAmount(amount);
}

float LoadingPanel::Bar() const {
    return progressbar ? progressbar->fillAmount() : 0.0f;
}

Routine LoadingPanel::IELoadScene(std::string scene, std::function<void()> action) {
    SetActive(canvas, true);
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(scene);
    // An unknown scene has been said in the log; the panel stays up rather than open nothing.
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        SetBar(load->progress() * 0.5f);
        co_await NextFrame();
        // With activation held back, progress stops at 0.9 and isDone stays false, so the loop
        // ends only after this line lets the scene in.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    }
    // The second half of the bar, paced by physics steps: one second of them.
    const float step = Time::fixedDeltaTime();
    // A fixed step of 0.02 gives about 50 passes.
    float t = 1.0f;
    do {
        t -= step;
        SetBar(Bar() + step);
        co_await WaitForFixedUpdate();
    } while (t > 0.0f);
    SetBar(1.0f);
    co_await WaitForSeconds(kFullHold);
    StartCoroutine(IEFadeIn(std::move(action)));
}

Routine LoadingPanel::IEFadeIn(std::function<void()> action) {
    co_await WaitForFixedUpdate();
    // Nothing is awaited after the action, so isLoad is still set when the action deactivates this
    // panel's object.
    if (action) action();
    isLoad = true;
}

}  // namespace hideout
