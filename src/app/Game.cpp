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

#include <algorithm>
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

// Ctrl-C and a polite kill end the run between frames, so its save and report still happen.
class StopSignals {
public:
    StopSignals()
        : _previousInt(std::signal(SIGINT, OnStopSignal)),
          _previousTerm(std::signal(SIGTERM, OnStopSignal)) {}
    ~StopSignals() {
        std::signal(SIGINT, _previousInt);
        std::signal(SIGTERM, _previousTerm);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void (*_previousInt)(int);
    void (*_previousTerm)(int);
};

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool HasDisplay() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

// When the display server a variable names is not there, the video layer moves on to drivers
// that need none (off-screen, the console) and the game would play in a window nobody sees,
// for ever without --frames. The variable that names the display names the driver, so a
// missing server is a window that cannot open, said, and a headless run (with both named,
// either server will do). A driver chosen by the user is theirs.
void UseTheDisplaysDriver() {
    if (Named("SDL_VIDEODRIVER")) return;
    std::string drivers;
    if (Named("DISPLAY")) drivers = "x11";
    if (Named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (!drivers.empty()) ::setenv("SDL_VIDEODRIVER", drivers.c_str(), 0);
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
    if (std::ranges::find(settings::kMsaaSamples, msaa) != std::end(settings::kMsaaSamples))
        settings.msaaSamples = msaa;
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

int RunReplay(const Options& options, std::ostream& out, std::ostream& err, const RunHooks& hooks) {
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

// What can be known to fail before the first frame is refused there rather than after the
// last: the run would be for nothing.
bool ReadyToStart(const Options& options, bool headless, std::ostream& err) {
    // Every scene dresses its characters from the catalogue: without a sound one, no start.
    std::string catalogueError;
    ShippedCatalog(&catalogueError);
    if (!catalogueError.empty()) {
        err << "hideout: " << catalogueError << "\n";
        return false;
    }
    if (headless && options.screenshot) {
        err << "hideout: --screenshot needs a display\n";
        return false;
    }
    if (std::string why; options.screenshot && !IsRegularOrAbsent(*options.screenshot, why)) {
        err << "hideout: cannot write the screenshot " << Quote(options.screenshot->native())
            << ": " << why << "\n";
        return false;
    }
    return true;
}

// The saved values a run plays on, and whose they are.
struct Saves {
    std::filesystem::path dataDir;
    /// The player's store, or values in memory for a replay or a tool's round.
    std::unique_ptr<PrefsStore> store;
    /// The bot's copy of the store, so the player's level, coins and items stay as they were.
    std::unique_ptr<PrefsStore> scratch;
    /// The player's save and data directory are never opened.
    bool fresh = false;
    /// A person plays on the player's save: statistics and reminders are theirs.
    bool played = false;

    PrefsStore& inPlay() const { return scratch ? *scratch : *store; }
};

bool OpenSaves(const Options& options, const RunHooks& hooks, Saves& saves, std::ostream& err) {
    // A replay or a tool's round never opens the player's save; it plays on values in memory
    // and leaves the data directory (and whatever else would be written there) alone.
    saves.fresh = hooks.fresh || hooks.replay;
    saves.store =
        saves.fresh ? PrefsStore::OpenInMemory() : OpenSavedProgress(options, err, saves.dataDir);
    if (!saves.store) return false;
    if (hooks.replay) {
        for (const auto& [key, value] : hooks.replay->start.saved) saves.store->SetInt(key, value);
    }
    if (!saves.fresh) Application::SetPersistentDataPath(saves.dataDir);
    if (options.reset) {
        ReportReset(*saves.store, err);
        saves.store->DeleteAll();
    }
    // The same seed then replays the same game, whatever the player's save holds later.
    if (options.autoplay) {
        saves.scratch = PrefsStore::OpenInMemory();
        for (const std::string& key : saves.store->Keys())
            saves.scratch->SetInt(key, saves.store->GetInt(key, 0));
    }
    PlayerPrefs::SetStore(&saves.inPlay());
    if (options.level) stored::SetCurrentLevel(*options.level);
    // The bot's rounds, replays and the tools' rounds are tests of the game, not play: none of
    // them is recorded, and their notifications live and die with their copy of the save.
    saves.played = !options.autoplay && !saves.fresh;
    return true;
}

std::shared_ptr<LocalNotifications> OpenNotifications(const Saves& saves, std::ostream& err) {
    if (!saves.played) return LocalNotifications::OpenInMemory();
    std::string problem;
    auto notifications = LocalNotifications::Open(saves.dataDir, problem);
    // The store has said why it cannot write already; one line is enough for one cause.
    if (!problem.empty() && saves.store->saveProblem().empty())
        err << "hideout: " << problem << "\n";
    // The flag says the reminders are scheduled; a table that went with them would leave
    // the player without reminders and without a word. The first-run setup runs again.
    if (!notifications->tableProblem().empty() &&
        stored::ReadFlag(GLOBAL_DATA::isSetupNotification, false)) {
        stored::WriteFlag(GLOBAL_DATA::isSetupNotification, false);
        err << "hideout: " << notifications->tableProblem() << "; scheduling the reminders again\n";
    }
    notifications->DropUnrescheduled();
    return notifications;
}

// What a recorded run starts from, taken before any frame can change it; the seed, the ads
// and the screen are added once the window is open.
ReplayStart RecordingStart(const Options& options, const std::string& pressedRole,
                           const PrefsStore& saved) {
    ReplayStart start;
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
    return start;
}

// Opens the window unless the run is headless; a window that cannot open makes the run
// headless, except for a screenshot, which has nothing to show without one.
bool OpenWindowOrRunHeadless(const Options& options, const WindowSettings& picture,
                             Runtime& runtime, bool& headless, std::ostream& err) {
    if (headless) return true;
    std::string reason;
    WindowSettings window = picture;
    if (options.windowSize) std::tie(window.width, window.height) = *options.windowSize;
    // A screenshot or an asked-for size is the same picture on every machine; otherwise
    // the window opens where the player left it.
    const bool remember = !options.screenshot && !options.windowSize;
    if (runtime.OpenWindow(reason, window, remember)) return true;
    if (options.screenshot) {
        err << "hideout: cannot open the window: " << reason << "\n";
        return false;
    }
    // A desktop without usable OpenGL still gets the game, just not to look at.
    err << "hideout: cannot open the window (" << reason << "); running headless\n";
    headless = true;
    Application::SetHeadless(true);
    return true;
}

// A recording that cannot be written is said once, at once: the player may go on for an
// hour believing it is kept.
struct Recording {
    std::unique_ptr<ReplayRecorder> recorder;
    bool failed = false;

    void SayIfFailed(std::ostream& err) {
        if (failed || !recorder || recorder->error().empty()) return;
        failed = true;
        err << "hideout: " << recorder->error() << "\n";
    }
};

// The services a run installs, taken out again whichever way the run leaves, so the next one
// (a test, say) starts without them.
class InstalledServices {
public:
    InstalledServices(std::shared_ptr<LocalAds> ads, const std::shared_ptr<AnalyticsLog>& log,
                      PrefsStore& saved, const std::function<bool()>& recording,
                      std::shared_ptr<LocalNotifications> notifications) {
        Services::SetAds(std::move(ads));
        Services::SetAnalytics(std::make_shared<LocalAnalytics>(log, saved, recording));
        Services::SetAppEvents(std::make_shared<LocalAppEvents>(log, recording));
        Services::SetNotifications(std::move(notifications));
    }
    ~InstalledServices() {
        Services::SetAds(nullptr);
        Services::SetAnalytics(nullptr);
        Services::SetAppEvents(nullptr);
        Services::SetNotifications(nullptr);
    }
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;
};

// Due reminders go to the desktop, else to a toast in the window.
void DeliverReminders(Engine& engine, const std::shared_ptr<LocalNotifications>& notifications,
                      bool headless) {
    auto toasts = std::make_shared<NotificationToasts>();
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

void RecordInput(Engine& engine, ReplayRecorder& recorder) {
    detail::InputSystem::Get()->SetTap([&recorder](const detail::InputSystem::Event& e) {
        recorder.Input(Time::frameCount(), e);
    });
    engine.AddStageHook(FrameStage::Dispatch, [&recorder] {
        recorder.Screen(Time::frameCount(), Screen::width(), Screen::height());
    });
}

// A recording's input and screen sizes, fed back at the frames they were taken.
class ReplayFeed {
public:
    explicit ReplayFeed(const Replay& replay)
        : _replay(replay), _width(replay.start.screenWidth), _height(replay.start.screenHeight) {}

    void Attach(Engine& engine) {
        detail::InputSystem& input = *detail::InputSystem::Get();
        input.SetLiveInput(false);
        input.SetFeed([this](std::vector<detail::InputSystem::Event>& fed) {
            const auto& entries = _replay.entries;
            for (; _nextInput < entries.size() && entries[_nextInput].frame <= Time::frameCount();
                 ++_nextInput) {
                if (entries[_nextInput].isInput) fed.push_back(entries[_nextInput].input);
            }
        });
        // Every frame, not only when it changed: a window being replayed keeps telling the
        // screen its own size.
        engine.AddStageHook(FrameStage::Dispatch, [this] {
            const auto& entries = _replay.entries;
            for (; _nextScreen < entries.size() && entries[_nextScreen].frame <= Time::frameCount();
                 ++_nextScreen) {
                if (!entries[_nextScreen].isInput) {
                    _width = entries[_nextScreen].screenWidth;
                    _height = entries[_nextScreen].screenHeight;
                }
            }
            Screen::SetSize(_width, _height);
        });
    }

private:
    const Replay& _replay;
    size_t _nextInput = 0;
    size_t _nextScreen = 0;
    int _width;
    int _height;
};

// Once a scene, from its start panel, as the skins button would.
void OpenTheShopOnce(Ref<GameManager>& openedIn) {
    GameManager* round = GameManager::Instance.Get();
    if (round && openedIn.Get() != round && round->startPanel && round->startPanel->activeSelf()) {
        openedIn = round;
        round->SkinsButton();
    }
}

// How the run stood when its last frame was done.
struct RunEnd {
    int64_t frames = 0;
    std::string sceneName;
    std::string label;
    std::string panel;
    std::string notice;
    int sceneIndex = -1;
    bool noLevel = false;
    nlohmann::ordered_json roundFields;
    std::shared_ptr<LocalAds> ads;
};

void ReadRunEnd(const RoundReport& rounds, RunEnd& end) {
    const Scene scene = SceneManager::GetActiveScene();
    // The level builders quit when no level will load; a refused level that is merely
    // waiting for its fallback's load at the end of the frame is not that.
    end.noLevel = scene.buildIndex > 0 && !GameManager::Instance && Application::isQuitRequested();
    if (const GameManager* round = GameManager::Instance.Get()) {
        if (round->tempLevelText) end.label = round->tempLevelText->text();
        end.panel = round->ActivePanelName();
    }
    if (const NoticeBar* bar = NoticeBar::Instance()) end.notice = bar->Shown();
    end.roundFields = rounds.Fields();
    end.sceneName = scene.name;
    end.sceneIndex = scene.buildIndex;
}

// What the whole run shares with its frames.
struct RunState {
    const Options& options;
    const RunHooks& hooks;
    Saves& saves;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<AnalyticsLog> analyticsLog;
    std::function<bool()> recording;
    RoundReport& rounds;
    Recording& record;
    ReplayStart start;
    bool headless;
};

// The game's own test ads; headless nobody is there to watch, and the bot does not look at
// ad cards, so --ads or a grant decides every video and closes interstitials. In the window
// the player closes them, through the input layer, so a recording keeps those presses and its
// replay closes each card where the player did.
AdsChoice AdsFor(const Options& options, bool headless) {
    return options.ads.value_or(headless || options.autoplay ? AdsChoice::Grant
                                                             : AdsChoice::Player);
}

// Before the sound device, so that a recording that cannot be written is the one line said.
bool StartRecording(RunState& run, uint32_t seed, AdsChoice ads, std::ostream& err) {
    run.start.seed = seed;
    run.start.ads = ads;
    run.start.screenWidth = Screen::width();
    run.start.screenHeight = Screen::height();
    std::string error;
    run.record.recorder = ReplayRecorder::Create(*run.options.record, run.start, error);
    if (run.record.recorder) return true;
    err << "hideout: " << error << "\n";
    return false;
}

// The ads, reminders and save retries that run between the frames' work.
void AttachServices(Engine& engine, const RunState& run, const std::shared_ptr<LocalAds>& ads) {
    LocalAds::Attach(engine, ads);
    if (!run.headless) AdCards::Attach(ads);
    if (run.saves.played) DeliverReminders(engine, run.notifications, run.headless);
    PrefsStore& store = *run.saves.store;
    engine.AddStageHook(FrameStage::Dispatch, [&store] {
        if (g_stopSignal) Application::Quit();
        // Writes that failed are tried again here, between frames' work, never waiting.
        store.RetryIfDue(Time::unscaledTime());
    });
}

// After the frame's updates: the round report, the tools' hook, the recording, the shop, and
// the bot's move or its last round's end.
void EveryFrame(RunState& run, std::optional<AutoplayBot>& bot, Ref<GameManager>& shopOpenedIn,
                std::ostream& err) {
    run.rounds.Observe();
    if (run.hooks.everyFrame) run.hooks.everyFrame();
    if (ReplayRecorder* recorder = run.record.recorder.get()) {
        recorder->Flush();
        run.record.SayIfFailed(err);
    }
    if (run.options.shop) OpenTheShopOnce(shopOpenedIn);
    if (!bot) return;
    if (run.rounds.decidedRounds() >= run.options.rounds) {
        Application::Quit();
        return;
    }
    // A card that opened this frame takes whatever is pressed from now until it closes, and
    // the bot does not look at cards: it waits, as a person would.
    bot->Step();
}

// Runs the frames the run asks for and returns how many ran.
int64_t RunFrames(Runtime& runtime, const Options& options, bool headless, const Replay* replay) {
    // The bot plays until its rounds are done, within a generous bound per round.
    const int64_t fallback = options.autoplay ? kAutoplayFramesPerRound * options.rounds
                             : headless       ? kDefaultHeadlessFrames
                                              : 0;
    const int64_t limit = options.frames.value_or(fallback);
    // A replay whose recording holds no frame yet has nothing to play.
    if (limit == 0 && replay) return 0;
    return runtime.Run(limit, options.screenshot ? options.screenshot->string() : "");
}

// Builds the engine and its services, plays the frames and reads how the run ended. Returns
// false after one error line when the run could not start or its screenshot was lost.
bool PlayFrames(RunState& run, RunEnd& end, std::ostream& err) {
    const Options& options = run.options;
    const Replay* replay = run.hooks.replay;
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
    const WindowSettings picture = PictureSettings(options, *run.saves.store);
    if (!OpenWindowOrRunHeadless(options, picture, runtime, run.headless, err)) return false;
    const AdsChoice ads = AdsFor(options, run.headless);
    if (options.record && !StartRecording(run, seed, ads, err)) return false;
    runtime.StartAudio();
    PrefsStore& saved = run.saves.inPlay();
    // Paced as a real mediation service would pace them, on the store in play: the bot's
    // copy and a replay's recorded values count their own rounds.
    end.ads = std::make_shared<LocalAds>(ads, AdPacing{}, &saved);
    const InstalledServices services(end.ads, run.analyticsLog, saved, run.recording,
                                     run.notifications);
    AttachServices(engine, run, end.ads);
    if (run.record.recorder) RecordInput(engine, *run.record.recorder);
    std::optional<ReplayFeed> feed;
    if (replay) feed.emplace(*replay).Attach(engine);
    const StopSignals signals;

    RegisterScenes();
    Ref<GameManager> shopOpenedIn;
    engine.AddStageHook(FrameStage::Tweens, [&] { EveryFrame(run, bot, shopOpenedIn, err); });
    engine.LoadSceneNow(kEntrySceneIndex);
    end.frames = RunFrames(runtime, options, run.headless, replay);
    if (run.record.recorder) {
        run.record.recorder->End(end.frames);
        run.record.SayIfFailed(err);
    }
    if (!runtime.screenshotError().empty()) {
        err << "hideout: " << runtime.screenshotError() << "\n";
        return false;
    }
    ReadRunEnd(run.rounds, end);
    return true;
}

// Writes what is left of the save and reports the run. Returns the exit code.
int FinishRun(const RunState& run, const RunEnd& end, std::ostream& out, std::ostream& err) {
    const Options& options = run.options;
    PrefsStore& store = *run.saves.store;
    const int level = stored::CurrentLevel();
    const std::size_t unsaved = store.PendingCount();
    const bool flushed = store.Flush();
    PlayerPrefs::SetStore(nullptr);
    if (!flushed) {
        err << "hideout: progress not saved: lost " << unsaved << " change"
            << (unsaved == 1 ? "" : "s") << " that could not be written (" << store.saveProblem()
            << ")\n";
    }
    if (options.json) {
        nlohmann::ordered_json report = {{"scene", end.sceneName}, {"sceneIndex", end.sceneIndex},
                                         {"frames", end.frames},   {"level", level},
                                         {"label", end.label},     {"panel", end.panel},
                                         {"notice", end.notice},   {"saved", flushed}};
        for (const auto& [key, value] : end.roundFields.items()) {
            if (!report.contains(key)) report[key] = value;
        }
        const LocalAds::Counts counts = end.ads ? end.ads->counts() : LocalAds::Counts{};
        report["ads"] = {{"banners", counts.banners},
                         {"interstitials", counts.interstitials},
                         {"paced", counts.paced},
                         {"rewarded", counts.rewarded},
                         {"granted", counts.granted}};
        out << report.dump() << "\n";
    } else if (run.headless) {
        out << "Hideout ran " << end.frames << " frame" << (end.frames == 1 ? "" : "s")
            << " headless in scene " << end.sceneName << " (level " << level << ")\n";
    }
    // A bot run is a test of the game: stopping short of its rounds is a failure to see.
    const int decided = run.rounds.decidedRounds();
    const bool botDone = !options.autoplay || decided >= options.rounds;
    if (!botDone) {
        err << "hideout: the bot decided " << decided << " of " << options.rounds << " round"
            << (options.rounds == 1 ? "" : "s") << " within " << end.frames << " frame"
            << (end.frames == 1 ? "" : "s") << "\n";
    }
    return flushed && !end.noLevel && botDone && !run.record.failed ? 0 : 1;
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

int RunGame(const Options& options, std::ostream& out, std::ostream& err, const RunHooks& hooks) {
    if (options.replay && !hooks.replay) return RunReplay(options, out, err, hooks);
    UseTheDisplaysDriver();
    const bool headless = options.headless || !HasDisplay();
    if (!ReadyToStart(options, headless, err)) return 1;
    Application::SetHeadless(headless);
    Application::CancelQuit();

    Saves saves;
    if (!OpenSaves(options, hooks, saves, err)) return 1;
    const bool statisticsAllowed = !options.noAnalytics && saves.played;
    auto analyticsLog = std::make_shared<AnalyticsLog>(saves.dataDir);
    std::shared_ptr<LocalNotifications> notifications = OpenNotifications(saves, err);
    // The bot chooses its role by tapping, as a player would; the report only watches.
    const std::string pressedRole = options.autoplay ? std::string() : options.role;
    // The bot's won rounds are told once their bonus is paid, in its replays as well.
    RoundReport rounds(pressedRole, options.json, out,
                       options.autoplay || (hooks.replay && hooks.replay->start.bot));
    Recording record;
    RunState run{
        .options = options,
        .hooks = hooks,
        .saves = saves,
        .notifications = std::move(notifications),
        .analyticsLog = std::move(analyticsLog),
        .recording =
            [statisticsAllowed] { return statisticsAllowed && stored::SharePlayStatistics(); },
        .rounds = rounds,
        .record = record,
        .start =
            options.record ? RecordingStart(options, pressedRole, saves.inPlay()) : ReplayStart{},
        .headless = headless,
    };
    RunEnd end;
    if (!PlayFrames(run, end, err)) return 1;
    return FinishRun(run, end, out, err);
}

}  // namespace hideout
