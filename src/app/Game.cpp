#include "app/Game.h"

#include "app/AutoplayBot.h"
#include "app/RoundReport.h"

#include "economy/StoredValues.h"
#include "framework/ui/NoticeBar.h"

#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>

#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/core/Quote.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdCards.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"

namespace hideout {

namespace {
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
        << (keys.size() == 1 ? "" : "s") << " from " << Quote(store.Path().native());
    for (size_t i = 0; i < keys.size(); ++i) err << (i == 0 ? ": " : ", ") << keys[i];
    err << "\n";
}
}  // namespace

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    bool headless = options.headless || !HasDisplay();
    if (headless && options.screenshot) {
        err << "hideout: --screenshot needs a display\n";
        return 1;
    }
    Application::SetHeadless(headless);
    Application::CancelQuit();

    const auto dataDir = Application::ResolveDataDirectory(options.dataDir);
    if (dataDir.empty()) {
        err << "hideout: no place to keep saved progress: set HOME or XDG_DATA_HOME, or pass "
               "--data-dir\n";
        return 1;
    }
    std::string error;
    // Straight to stderr rather than through the diagnostic log: level scenes switch the log
    // off, and a save that fails must be heard whatever the switch says.
    auto onSaveProblem = [&err](std::string_view problem) {
        if (problem.empty()) {
            err << "hideout: progress is being saved again\n";
        } else {
            err << "hideout: progress not saved: " << problem << "; playing on from memory\n";
        }
    };
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(dataDir, error, onSaveProblem);
    if (!store) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    Application::SetPersistentDataPath(dataDir);
    if (options.reset) {
        ReportReset(*store, err);
        store->DeleteAll();
    }
    // The bot plays on a copy of the saved values: the player's own level, coins and items
    // stay as they were, and the same seed replays the same game.
    std::unique_ptr<PrefsStore> scratch;
    if (options.autoplay) {
        scratch = PrefsStore::OpenInMemory();
        for (const std::string& key : store->Keys()) scratch->SetInt(key, store->GetInt(key, 0));
    }
    PrefsStore& saved = scratch ? *scratch : *store;
    PlayerPrefs::SetStore(&saved);
    if (options.level) stored::SetCurrentLevel(*options.level);

    int64_t frames = 0;
    std::string sceneName;
    std::string label;
    std::string panel;
    std::string notice;
    int sceneIndex = -1;
    bool noLevel = false;
    // The bot chooses its role by tapping, as a player would; the report only watches.
    RoundReport rounds(options.autoplay ? std::string() : options.role, options.json, out);
    nlohmann::ordered_json roundFields;
    std::shared_ptr<LocalAds> ads;
    {
        Engine engine;
        engine.SetFixedStep(options.fixedStep);
        const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
        Random::InitState(seed);
        std::optional<AutoplayBot> bot;
        if (options.autoplay) bot.emplace(options.role, seed);
        Runtime runtime(engine);
        if (!headless) {
            std::string reason;
            if (!runtime.OpenWindow(reason)) {
                if (options.screenshot) {
                    err << "hideout: cannot open the window: " << reason << "\n";
                    return 1;
                }
                // A desktop without usable OpenGL still gets the game, just not to look at.
                err << "hideout: cannot open the window (" << reason << "); running headless\n";
                headless = true;
                Application::SetHeadless(true);
            }
        }
        runtime.StartAudio();
        // The game's own test ads; headless, nobody is there to watch, so --ads or a grant
        // decides every rewarded video.
        ads = std::make_shared<LocalAds>(
            options.ads.value_or(headless ? AdsChoice::Grant : AdsChoice::Player));
        Services::SetAds(ads);
        // Whatever way the run leaves, the next one (a test, say) starts without these.
        struct Uninstall {
            ~Uninstall() { Services::SetAds(nullptr); }
        } uninstallAds;
        LocalAds::Attach(engine, ads);
        if (!headless) AdCards::Attach(ads);
        engine.AddStageHook(FrameStage::Dispatch, [&store] {
            if (g_stopSignal) Application::Quit();
            // Writes that failed are tried again here, between frames' work, never waiting.
            store->RetryIfDue(Time::unscaledTime());
        });
        auto previousInt = std::signal(SIGINT, OnStopSignal);
        auto previousTerm = std::signal(SIGTERM, OnStopSignal);

        RegisterScenes();
        engine.AddStageHook(FrameStage::Tweens, [&] {
            rounds.Observe();
            if (!bot) return;
            if (rounds.decidedRounds() >= options.rounds) {
                Application::Quit();
                return;
            }
            bot->Step();
        });
        engine.LoadSceneNow(kEntrySceneIndex);
        // The bot plays until its rounds are done, within a generous bound per round.
        const int64_t fallback = options.autoplay ? kAutoplayFramesPerRound * options.rounds
                                 : headless       ? kDefaultHeadlessFrames
                                                  : 0;
        const int64_t limit = options.frames.value_or(fallback);
        frames = runtime.Run(limit, options.screenshot ? options.screenshot->string() : "");
        if (!runtime.screenshotError().empty()) {
            err << "hideout: " << runtime.screenshotError() << "\n";
            return 1;
        }

        const Scene scene = SceneManager::GetActiveScene();
        // The level builders quit when no level will load; a refused level that is merely
        // waiting for its fallback's load at the end of the frame is not that.
        noLevel = scene.buildIndex > 0 && !GameManager::Instance && Application::isQuitRequested();
        if (const GameManager* round = GameManager::Instance.Get()) {
            if (round->tempLevelText) label = round->tempLevelText->text();
            panel = round->ActivePanelName();
        }
        if (const NoticeBar* bar = NoticeBar::Instance()) notice = bar->Shown();
        roundFields = rounds.Fields();
        sceneName = scene.name;
        sceneIndex = scene.buildIndex;
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }

    const int level = stored::CurrentLevel();
    const std::size_t unsaved = store->PendingCount();
    const bool flushed = store->Flush();
    PlayerPrefs::SetStore(nullptr);
    if (!flushed) {
        err << "hideout: progress not saved: lost " << unsaved << " change"
            << (unsaved == 1 ? "" : "s") << " that could not be written (" << store->saveProblem()
            << ")\n";
    }
    if (options.json) {
        nlohmann::ordered_json report = {{"scene", sceneName}, {"sceneIndex", sceneIndex},
                                         {"frames", frames},   {"level", level},
                                         {"label", label},     {"panel", panel},
                                         {"notice", notice},   {"saved", flushed}};
        for (const auto& [key, value] : roundFields.items()) {
            if (!report.contains(key)) report[key] = value;
        }
        const LocalAds::Counts counts = ads ? ads->counts() : LocalAds::Counts{};
        report["ads"] = {{"banners", counts.banners},
                         {"interstitials", counts.interstitials},
                         {"rewarded", counts.rewarded},
                         {"granted", counts.granted}};
        out << report.dump() << "\n";
    } else if (headless) {
        out << "Hideout ran " << frames << " frame" << (frames == 1 ? "" : "s")
            << " headless in scene " << sceneName << " (level " << level << ")\n";
    }
    // A bot run is a test of the game: stopping short of its rounds is a failure to see.
    const int decided = rounds.decidedRounds();
    const bool botDone = !options.autoplay || decided >= options.rounds;
    if (!botDone) {
        err << "hideout: the bot decided " << decided << " of " << options.rounds << " round"
            << (options.rounds == 1 ? "" : "s") << " within " << frames << " frame"
            << (frames == 1 ? "" : "s") << "\n";
    }
    return flushed && !noLevel && botDone ? 0 : 1;
}

}  // namespace hideout
