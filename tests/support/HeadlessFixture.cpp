/*
 * Drives the engine one frame at a time and turns gestures into injected pointer events with
 * frames stepped between them. The gesture helpers start the runtime on demand, while plain
 * stepping needs only the engine. Recorders write the hooks they receive to a journal, which
 * `Only` filters by suffix.
 */
#include "support/HeadlessFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace hideout::test {

HeadlessFixture::HeadlessFixture() : engine(std::make_unique<Engine>()) {}

// The runtime was built on a reference to the engine, so it goes first. Input is static state that
// would otherwise carry over into the next test.
HeadlessFixture::~HeadlessFixture() {
    runtime.reset();
    engine.reset();
    Input::Reset();
}

void HeadlessFixture::UseRuntime() {
    if (!runtime) runtime = std::make_unique<Runtime>(*engine);
}

void HeadlessFixture::Tap(const Vector2& screen) {
    UseRuntime();
    Input::InjectPointerDown(screen);
    Step();
    Input::InjectPointerUp();
    Step();
}

void HeadlessFixture::TapOn(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    const RectTransform* rect = o->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    Tap(rect->ScreenRect().center());
}

void HeadlessFixture::Drag(const Vector2& from, const Vector2& to, int frames) {
    UseRuntime();
    Input::InjectPointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the pointer moves to 0.25, 0.5, 0.75 and 1 of the way, so it reaches `to`
        // before the release.
        Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / frames));
        Step();
    }
    Input::InjectPointerUp();
    Step();
}

void HeadlessFixture::Step(int frames, double delta) {
    for (int i = 0; i < frames; ++i) engine->Frame(delta);
}

void HeadlessFixture::StepSeconds(double seconds, double delta) {
    // The small tolerance keeps rounding in the summed deltas from costing an extra frame.
    const double end = engine->unscaledTime() + seconds - 1e-9;
    while (engine->unscaledTime() < end) engine->Frame(delta);
}

void HeadlessFixture::AddScene(int index, const std::string& name, std::function<void()> builder) {
    SceneManager::AddScene(index, name, std::move(builder));
}

void Recorder::Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
}

void Recorder::Awake() {
    // Noted before the callback runs, so anything the callback journals comes after its hook.
    Note("Awake");
    if (onAwake) onAwake(*this);
}
void Recorder::OnEnable() {
    Note("OnEnable");
}
void Recorder::Start() {
    Note("Start");
    if (onStart) onStart(*this);
}
void Recorder::FixedUpdate() {
    Note("FixedUpdate");
}
void Recorder::Update() {
    Note("Update");
    if (onUpdate) onUpdate(*this);
}
void Recorder::LateUpdate() {
    Note("LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
}
void Recorder::OnDisable() {
    Note("OnDisable");
}
void Recorder::OnDestroy() {
    Note("OnDestroy");
}

Recorder& AddRecorder(GameObject& object, Journal& journal, std::string label) {
    // The journal and label must be in place before Awake, which AddComponent may run at once.
    return object.AddComponent<Recorder>(&journal, std::move(label));
}

Journal Only(const Journal& journal, std::initializer_list<std::string> hooks) {
    Journal out;
    for (const std::string& entry : journal) {
        for (const std::string& hook : hooks) {
            // The size check keeps the subtraction from wrapping. The dot in ".Update" matters:
            // "a.LateUpdate" ends with "Update" but not with ".Update".
            if (entry.size() >= hook.size() &&
                entry.compare(entry.size() - hook.size(), hook.size(), hook) == 0) {
                out.push_back(entry);
                // An entry that matches several hooks is kept once.
                break;
            }
        }
    }
    return out;
}

}  // namespace hideout::test
