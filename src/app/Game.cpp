#include "app/Game.h"

#include "app/RoundReport.h"
#include "bot/AutoplayBot.h"
#include "tools/Replay.h"
#include "tools/ReplayRecorder.h"
#include "tools/SaveCommand.h"

#include "economy/GLOBAL_DATA.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "framework/ui/NoticeBar.h"

#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <tuple>

#include "platform/app/AppSettings.h"
#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/nav/NavMesh.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Window.h"
#include "platform/services/AdCards.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAppEvents.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationDelivery.h"
#include "platform/services/NotificationToasts.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "round/GameManager.h"
#include "scenes/CatalogFile.h"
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

// The window's picture settings are the player's, like a phone's display settings: kept in the
// real store even while the bot plays on a copy, and given on the command line once.
using settings::kMsaaKey;
using settings::kRenderScaleKey;

WindowSettings PictureSettings(const Options& options, PrefsStore& store) {
    if (options.msaa) store.SetInt(kMsaaKey, *options.msaa);
    if (options.renderScale) store.SetInt(kRenderScaleKey, *options.renderScale);
    WindowSettings settings;
    // A stored value outside the choices (an edited store) means the default.
    const int msaa = store.GetInt(kMsaaKey, WindowSettings::kAutoSamples);
    if (msaa == 0 || msaa == 2 || msaa == 4 || msaa == 8) settings.msaaSamples = msaa;
    const int percent = store.GetInt(kRenderScaleKey, 100);
    if (percent >= 25 && percent <= 100) settings.renderScale = static_cast<float>(percent) / 100;
    return settings;
}

void ReportReset(PrefsStore& store, std::ostream& err) {
    const auto keys = store.Keys();
    err << "hideout: --reset deletes " << keys.size() << " saved value"
        << (keys.size() == 1 ? "" : "s") << " from " << Quote(store.Path().native());
    for (size_t i = 0; i < keys.size(); ++i) err << (i == 0 ? ": " : ", ") << keys[i];
    err << "\n";
}
}  // namespace

std::unique_ptr<PrefsStore> OpenSavedProgress(const Options& options, std::ostream& err,
                                              std::filesystem::path& dataDir) {
    dataDir = Application::ResolveDataDirectory(options.dataDir);
    if (dataDir.empty()) {
        err << "hideout: no place to keep saved progress: set HOME or XDG_DATA_HOME, or pass "
               "--data-dir\n";
        return nullptr;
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
    if (!store) err << "hideout: " << error << "\n";
    return store;
}

// The options a recording was made with, for its replay: what the game started from comes from
// the file; only how to show it (window, JSON, screenshot) from the command line.
Options ReplayOptions(const Options& given, const Replay& replay) {
    Options options;
    options.headless = given.headless;
    options.json = given.json;
    options.screenshot = given.screenshot;
    options.seed = replay.start.seed;
    options.level = replay.start.level;
    options.role = replay.start.role;
    options.ads = replay.start.ads;
    options.shop = replay.start.shop;
    // A run cut short plays to its last whole line; a header alone plays nothing.
    options.frames = replay.frames;
    return options;
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err, const RunHooks& hooks) {
    if (options.replay && !hooks.replay) {
        Replay replay;
        std::string error;
        if (!Replay::Read(*options.replay, replay, error)) {
            err << "hideout: " << error << "\n";
            return 1;
        }
        if (!replay.cutShort.empty()) err << "hideout: " << replay.cutShort << "\n";
        RunHooks replaying = hooks;
        replaying.replay = &replay;
        return RunGame(ReplayOptions(options, replay), out, err, replaying);
    }
    const Replay* replay = hooks.replay;
    // Every scene dresses its characters from the catalogue: without a sound one, no start.
    std::string catalogueError;
    ShippedCatalog(&catalogueError);
    if (!catalogueError.empty()) {
        err << "hideout: " << catalogueError << "\n";
        return 1;
    }
    bool headless = options.headless || !HasDisplay();
    if (headless && options.screenshot) {
        err << "hideout: --screenshot needs a display\n";
        return 1;
    }
    // Refused before the first frame rather than after the last: the run would be for nothing.
    if (std::string why; options.screenshot && !IsRegularOrAbsent(*options.screenshot, why)) {
        err << "hideout: cannot write the screenshot " << Quote(options.screenshot->native())
            << ": " << why << "\n";
        return 1;
    }
    Application::SetHeadless(headless);
    Application::CancelQuit();

    // A replay or a tool's round never opens the player's save; it plays on values in memory
    // and leaves the data directory (and whatever else would be written there) alone.
    const bool fresh = hooks.fresh || replay;
    std::filesystem::path dataDir;
    std::unique_ptr<PrefsStore> store =
        fresh ? PrefsStore::OpenInMemory() : OpenSavedProgress(options, err, dataDir);
    if (!store) return 1;
    if (replay) {
        for (const auto& [key, value] : replay->start.saved) store->SetInt(key, value);
    }
    if (!fresh) Application::SetPersistentDataPath(dataDir);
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

    // The bot's rounds, replays and the tools' rounds are tests of the game, not play: none of
    // them is recorded, and their notifications live and die with their copy of the save.
    const bool played = !options.autoplay && !fresh;
    const bool statisticsAllowed = !options.noAnalytics && played;
    auto recording = [statisticsAllowed] {
        return statisticsAllowed && stored::SharePlayStatistics();
    };
    auto analyticsLog = std::make_shared<AnalyticsLog>(dataDir);
    std::shared_ptr<LocalNotifications> notifications;
    if (!played) {
        notifications = LocalNotifications::OpenInMemory();
    } else {
        std::string problem;
        notifications = LocalNotifications::Open(dataDir, problem);
        // The store has said why it cannot write already; one line is enough for one cause.
        if (!problem.empty() && store->saveProblem().empty()) err << "hideout: " << problem << "\n";
        // The flag says the reminders are scheduled; a table that went with them would leave
        // the player without reminders and without a word. The first-run setup runs again.
        if (!notifications->tableProblem().empty() &&
            stored::ReadFlag(GLOBAL_DATA::isSetupNotification, false)) {
            stored::WriteFlag(GLOBAL_DATA::isSetupNotification, false);
            err << "hideout: " << notifications->tableProblem()
                << "; scheduling the reminders again\n";
        }
        notifications->DropUnrescheduled();
    }

    int64_t frames = 0;
    std::string sceneName;
    std::string label;
    std::string panel;
    std::string notice;
    int sceneIndex = -1;
    bool noLevel = false;
    // The bot chooses its role by tapping, as a player would; the report only watches.
    const std::string pressedRole = options.autoplay ? std::string() : options.role;
    // The bot's won rounds are told once their bonus is paid, in its replays as well.
    RoundReport rounds(pressedRole, options.json, out,
                       options.autoplay || (replay && replay->start.bot));
    // What the run starts from, taken before any frame can change it.
    ReplayStart start;
    if (options.record) {
        start.version = AppSettings::kVersion;
        start.level = stored::CurrentLevel();
        start.role = pressedRole;
        start.bot = options.autoplay;
        start.shop = options.shop;
        // As the game plays them, so that the replay takes every value recorded.
        std::string ignored;
        const SaveSchema schema = ShippedSaveSchema(ignored);
        for (const std::string& key : saved.Keys())
            start.saved.emplace_back(key, schema.Played(key, saved.GetInt(key, 0)));
    }
    std::unique_ptr<ReplayRecorder> recorder;
    bool recordFailed = false;
    nlohmann::ordered_json roundFields;
    std::shared_ptr<LocalAds> ads;
    {
        Engine engine;
        // A recording is played back frame for frame, so its frames must step alike in the
        // window and headless whatever the machine's speed; --fixed-step asks the same of any
        // run, for repeatable window runs and screenshots.
        engine.SetFixedStep(options.fixedStep || options.record || replay);
        // A level opened before skips its navmesh build (most of its opening time).
        if (const auto cache = Application::temporaryCachePath(); !cache.empty())
            NavMesh::SetCacheDirectory(cache / "navmesh");
        const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
        Random::InitState(seed);
        std::optional<AutoplayBot> bot;
        if (options.autoplay && !replay) bot.emplace(options.role, seed, options.skill);
        Runtime runtime(engine);
        // Stored whether or not this run opens the window: the option is a setting.
        const WindowSettings picture = PictureSettings(options, *store);
        if (!headless) {
            std::string reason;
            WindowSettings window = picture;
            if (options.windowSize) std::tie(window.width, window.height) = *options.windowSize;
            // A screenshot or an asked-for size is the same picture on every machine; otherwise
            // the window opens where the player left it.
            const bool remember = !options.screenshot && !options.windowSize;
            if (!runtime.OpenWindow(reason, window, remember)) {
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
        // The game's own test ads; headless nobody is there to watch, and the bot does not
        // look at ad cards, so --ads or a grant decides every video and closes interstitials.
        // In the window the player closes them, through the input layer, so a recording keeps
        // those presses and its replay closes each card where the player did.
        const AdsChoice adsChoice = options.ads.value_or(
            headless || options.autoplay ? AdsChoice::Grant : AdsChoice::Player);
        // Before the sound device, so that a recording that cannot be written is the one line
        // said.
        if (options.record) {
            start.seed = seed;
            start.ads = adsChoice;
            start.screenWidth = Screen::width();
            start.screenHeight = Screen::height();
            std::string error;
            recorder = ReplayRecorder::Create(*options.record, start, error);
            if (!recorder) {
                err << "hideout: " << error << "\n";
                return 1;
            }
        }
        runtime.StartAudio();
        // Paced as a real mediation service would pace them, on the store in play: the bot's
        // copy and a replay's recorded values count their own rounds.
        ads = std::make_shared<LocalAds>(adsChoice, AdPacing{}, &saved);
        Services::SetAds(ads);
        Services::SetAnalytics(std::make_shared<LocalAnalytics>(analyticsLog, saved, recording));
        Services::SetAppEvents(std::make_shared<LocalAppEvents>(analyticsLog, recording));
        Services::SetNotifications(notifications);
        // Whatever way the run leaves, the next one (a test, say) starts without these.
        struct Uninstall {
            ~Uninstall() {
                Services::SetAds(nullptr);
                Services::SetAnalytics(nullptr);
                Services::SetAppEvents(nullptr);
                Services::SetNotifications(nullptr);
            }
        } uninstallServices;
        LocalAds::Attach(engine, ads);
        if (!headless) AdCards::Attach(ads);
        auto toasts = std::make_shared<NotificationToasts>();
        if (played) {
            if (!headless) NotificationToasts::Attach(toasts);
            auto desktop = std::make_shared<DesktopNotifier>(Application::productName());
            auto delivery = std::make_shared<NotificationDelivery>(
                [desktop](const ScheduledNotification& entry, const std::function<bool()>& claim) {
                    return desktop->Show(entry.notification.title, entry.notification.body, claim);
                },
                [toasts, headless](const ScheduledNotification& entry) {
                    // Headless, a toast would be seen by nobody: the reminder stays due.
                    if (headless) return false;
                    toasts->Show(entry.notification.title, entry.notification.body);
                    return true;
                });
            LocalNotifications::Attach(engine, notifications, std::move(delivery));
        }
        engine.AddStageHook(FrameStage::Dispatch, [&store] {
            if (g_stopSignal) Application::Quit();
            // Writes that failed are tried again here, between frames' work, never waiting.
            store->RetryIfDue(Time::unscaledTime());
        });
        if (recorder) {
            detail::InputSystem::Get()->SetTap([&recorder](const detail::InputSystem::Event& e) {
                recorder->Input(Time::frameCount(), e);
            });
            engine.AddStageHook(FrameStage::Dispatch, [&recorder] {
                recorder->Screen(Time::frameCount(), Screen::width(), Screen::height());
            });
        }
        size_t nextInput = 0;
        size_t nextScreen = 0;
        int replayWidth = replay ? replay->start.screenWidth : 0;
        int replayHeight = replay ? replay->start.screenHeight : 0;
        if (replay) {
            detail::InputSystem& input = *detail::InputSystem::Get();
            input.SetLiveInput(false);
            input.SetFeed([replay, &nextInput](std::vector<detail::InputSystem::Event>& fed) {
                const auto& entries = replay->entries;
                for (; nextInput < entries.size() && entries[nextInput].frame <= Time::frameCount();
                     ++nextInput) {
                    if (entries[nextInput].isInput) fed.push_back(entries[nextInput].input);
                }
            });
            // Every frame, not only when it changed: a window being replayed keeps telling the
            // screen its own size.
            engine.AddStageHook(FrameStage::Dispatch, [&] {
                const auto& entries = replay->entries;
                for (;
                     nextScreen < entries.size() && entries[nextScreen].frame <= Time::frameCount();
                     ++nextScreen) {
                    if (!entries[nextScreen].isInput) {
                        replayWidth = entries[nextScreen].screenWidth;
                        replayHeight = entries[nextScreen].screenHeight;
                    }
                }
                Screen::SetSize(replayWidth, replayHeight);
            });
        }

        auto previousInt = std::signal(SIGINT, OnStopSignal);
        auto previousTerm = std::signal(SIGTERM, OnStopSignal);

        RegisterScenes();
        Ref<GameManager> shopOpenedIn;
        engine.AddStageHook(FrameStage::Tweens, [&] {
            rounds.Observe();
            if (hooks.everyFrame) hooks.everyFrame();
            if (recorder) {
                recorder->Flush();
                // Said at once: the player may go on for an hour believing it is kept.
                if (!recordFailed && !recorder->error().empty()) {
                    recordFailed = true;
                    err << "hideout: " << recorder->error() << "\n";
                }
            }
            if (options.shop) {
                // Once a scene, from its start panel, as the skins button would.
                GameManager* round = GameManager::Instance.Get();
                if (round && shopOpenedIn.Get() != round && round->startPanel &&
                    round->startPanel->activeSelf()) {
                    shopOpenedIn = round;
                    round->SkinsButton();
                }
            }
            if (!bot) return;
            if (rounds.decidedRounds() >= options.rounds) {
                Application::Quit();
                return;
            }
            // A card that opened this frame takes whatever is pressed from now until it
            // closes, and the bot does not look at cards: it waits, as a person would.
            bot->Step();
        });
        engine.LoadSceneNow(kEntrySceneIndex);
        // The bot plays until its rounds are done, within a generous bound per round.
        const int64_t fallback = options.autoplay ? kAutoplayFramesPerRound * options.rounds
                                 : headless       ? kDefaultHeadlessFrames
                                                  : 0;
        const int64_t limit = options.frames.value_or(fallback);
        // A replay whose recording holds no frame yet has nothing to play.
        if (limit > 0 || !replay) {
            frames = runtime.Run(limit, options.screenshot ? options.screenshot->string() : "");
        }
        if (recorder) {
            recorder->End(frames);
            if (!recordFailed && !recorder->error().empty()) {
                recordFailed = true;
                err << "hideout: " << recorder->error() << "\n";
            }
        }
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
                         {"paced", counts.paced},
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
    return flushed && !noLevel && botDone && !recordFailed ? 0 : 1;
}

}  // namespace hideout
