#include "app/Game.h"

#include <csignal>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>

#include "platform/app/Application.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/SceneList.h"

namespace hideout {

namespace {
// The saved level, read here for the exit report until the game's data layer owns the key.
constexpr const char* kCurrentLevelKey = "User_Data_CurrentLevel";

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int) {
    g_stopSignal = 1;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void ReportReset(PrefsStore& store, std::ostream& err) {
    const auto keys = store.Keys();
    err << "hideout: --reset deletes " << keys.size() << " saved value"
        << (keys.size() == 1 ? "" : "s") << " from " << store.Path().string();
    for (size_t i = 0; i < keys.size(); ++i) err << (i == 0 ? ": " : ", ") << keys[i];
    err << "\n";
}
}  // namespace

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    bool headless = options.headless;
    if (!headless) {
        // The window layer is not part of this build yet: play on without one.
        err << "hideout: " << (HasDisplay() ? "no window support in this build" : "no display")
            << "; running headless\n";
        headless = true;
    }
    Application::SetHeadless(headless);

    const auto dataDir = Application::ResolveDataDirectory(options.dataDir);
    if (dataDir.empty()) {
        err << "hideout: no place to keep saved progress: set HOME or XDG_DATA_HOME, or pass "
               "--data-dir\n";
        return 1;
    }
    std::string error;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(dataDir, error);
    if (!store) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    Application::SetPersistentDataPath(dataDir);
    PlayerPrefs::SetStore(store.get());
    if (options.reset) {
        ReportReset(*store, err);
        store->DeleteAll();
    }

    int64_t frames = 0;
    std::string sceneName;
    int sceneIndex = -1;
    {
        Engine engine;
        Random::InitState(options.seed ? *options.seed : std::random_device{}());
        MainThreadDispatcher::Attach(engine);
        engine.AddStageHook(FrameStage::Dispatch, [] {
            if (g_stopSignal) Application::Quit();
        });
        auto previousInt = std::signal(SIGINT, OnStopSignal);
        auto previousTerm = std::signal(SIGTERM, OnStopSignal);

        RegisterScenes();
        engine.LoadSceneNow(kEntrySceneIndex);
        FrameLoop loop(engine);
        frames = loop.RunHeadless(options.frames.value_or(kDefaultHeadlessFrames));

        const Scene scene = SceneManager::GetActiveScene();
        sceneName = scene.name;
        sceneIndex = scene.buildIndex;
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }

    const int level = store->GetInt(kCurrentLevelKey, 1);
    store->Flush();
    PlayerPrefs::SetStore(nullptr);
    if (options.json) {
        nlohmann::ordered_json report = {
            {"scene", sceneName}, {"sceneIndex", sceneIndex}, {"frames", frames}, {"level", level}};
        out << report.dump() << "\n";
    } else {
        out << "Hideout ran " << frames << " frame" << (frames == 1 ? "" : "s")
            << " headless in scene " << sceneName << " (level " << level << ")\n";
    }
    return 0;
}

}  // namespace hideout
