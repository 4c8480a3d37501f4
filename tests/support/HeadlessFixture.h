#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "support/LogCapture.h"

namespace hideout::test {

/// A fresh headless engine per test on a manual clock: nothing advances until the test
/// steps frames. The diagnostic log is captured, not printed.
class HeadlessFixture : public ::testing::Test {
protected:
    HeadlessFixture();
    ~HeadlessFixture() override;

    /// Runs `frames` frames of `delta` seconds each.
    void Step(int frames = 1, double delta = Engine::kDefaultFrameDelta);
    /// Runs frames of `delta` until at least `seconds` of real time have passed.
    void StepSeconds(double seconds, double delta = Engine::kDefaultFrameDelta);

    /// Registers scene `index` built by `builder` (objects made inside are awakened after).
    void AddScene(int index, const std::string& name, std::function<void()> builder);
    /// Builds scene `index` at once, replacing the active one.
    void LoadNow(int index) { engine->LoadSceneNow(index); }

    /// Brings up the app's layers (input feeding the UI's events, the dispatcher, the
    /// renderer's data) as a headless run of the game has them. Needed by the helpers below.
    void UseRuntime();
    /// A finger tap at `screen` (pixels, bottom-left origin): down one frame, up the next.
    void Tap(const Vector2& screen);
    /// A tap on the middle of the UI object at `path` (GameObject::Find), which must be on show.
    void TapOn(const std::string& path);
    /// A drag from `from` to `to` over `frames` frames, then a release.
    void Drag(const Vector2& from, const Vector2& to, int frames = 10);

    LogCapture log;
    /// Outlives the engine, so recorders can still write while it shuts down.
    std::vector<std::string> journal;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Runtime> runtime;
};

/// A shared list of "who.what" entries that tests compare against expected orders.
using Journal = std::vector<std::string>;

/// Writes every lifecycle hook it receives to a journal as "<label>.<Hook>".
class Recorder : public Component {
public:
    Recorder(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

    Journal* journal = nullptr;
    std::string label;
    /// Records and runs these in the matching hook, if set.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Note(const char* hook);
};

/// Adds a Recorder labelled `label` that writes to `journal`.
Recorder& AddRecorder(GameObject& object, Journal& journal, std::string label);

/// The entries of `journal` that end with one of `hooks` (".Update", ...), in order.
Journal Only(const Journal& journal, std::initializer_list<std::string> hooks);

}  // namespace hideout::test
