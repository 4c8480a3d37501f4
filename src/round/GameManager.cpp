/*
 * Runs one level's round from role choice to result by switching panels and steering the player,
 * camera, sound, timer, tally and ads. Start shows the start panel; a role button then records the
 * role and gives the characters tagged "Hider" their AI, and the round ends in EndPanelActivation
 * or ClearedPanelActivation. The flags gameIsOver and cleared let only the first result through,
 * until a revive lowers gameIsOver and the round can be decided again. Pausing stops the global
 * clock, so leaving the paused panel has to restart it first. The singletons used here are checked
 * for null, so a scene may lack them.
 */
#include "round/GameManager.h"

#include <algorithm>

#include <string>

#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "economy/DataManager.h"
#include "economy/StoredValues.h"
#include "framework/util/SceneObjects.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/SkillManager.h"
#include "round/HiderCounter.h"
#include "round/RoundState.h"
#include "round/RunHistory.h"
#include "round/SceneFade.h"
#include "round/Timer.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"
#include "world/AudioManager.h"
#include "world/CameraManager.h"
#include "world/ChangeColor.h"

namespace hideout {

namespace {

// The mute switch: any non-zero value means the sound is off.
using stored::kMuteKey;

constexpr int kLastLevelScene = 30;
// Past the last level the game keeps playing scenes 10 to 14 in turn.
constexpr int kCycleFirstScene = 10;
constexpr int kCycleLength = 5;

// Null when the scene has no data manager, so callers need a fallback.
UserData* Progress() {
    DataManager* data = DataManager::Instance();
    return data ? data->userData.Get() : nullptr;
}

AudioManager* Sound() {
    return AudioManager::Instance.Get();
}
CameraManager* Shots() {
    return CameraManager::Instance.Get();
}
PlayerController* Player() {
    return PlayerController::Instance.Get();
}

void Click() {
    if (AudioManager* sound = Sound()) sound->ButtonClickSound();
}

void HideBoostButtons() {
    if (SkillManager* skills = SkillManager::Instance()) {
        skills->HideUpdateSpeed();
        skills->HideUpdateVision();
    }
}

void ShowTally() {
    if (HiderCounter::Instance) HiderCounter::Instance->Enable();
}

void HideTally() {
    if (HiderCounter::Instance) HiderCounter::Instance->Disable();
}

// Loads the running scene again by its build index, which discards this controller and its round
// flags along with the scene; the stored level is left as it is.
void ReloadActiveScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

}  // namespace

// The remainder picks the scene for levels past 30: level 31 gives 31 % 5 + 10 = 11, level 34
// gives 14, and level 35 wraps round to 10.
int GameManager::SceneIndexForLevel(int level) {
    if (level <= kLastLevelScene) return level;
    return level % kCycleLength + kCycleFirstScene;
}

void GameManager::Awake() {
    Component::Awake();
    // Nothing is logged while a level is played.
    Debug::SetLogEnabled(false);
    Instance = this;
    // Both tagged objects are looked up once and hidden straight away; the confetti waits for a
    // clear and the hand for a role choice.
    confetti = GameObject::FindWithTag("Confetti");
    SetActive(confetti, false);
    tutorialHandGesture = GameObject::FindWithTag("Tutorial");
    SetActive(tutorialHandGesture, false);
}

void GameManager::Start() {
    Component::Start();
    // The count has to go up before CallLevelAds asks about it. The first level then sees 1 and
    // counts as the first of the run, while the second sees 2 and asks for an interstitial.
    // Counting afterwards would let the second level pass for the first as well.
    if (RunHistory* history = RunHistory::Instance()) history->LevelSceneStarted();
    CallLevelAds();
    StartPanelActivation();
    AudioCheck();
    if (ChangeColor* colours = ChangeColor::Instance()) colours->ChangeColorEnviroment();
}

void GameManager::CallLevelAds() {
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    ads->ShowBanner();
    // The player who has just opened the game sees the level, not an ad: the first level of
    // the run asks for none. The entry scene always loads before it, so comparing the app's
    // clock with the scene's would never find the first level; without a history (a level
    // built on its own) that comparison is all there is to go on.
    const RunHistory* history = RunHistory::Instance();
    const bool first =
        history ? history->FirstLevelScene() : Time::time() == Time::timeSinceLevelLoad();
    if (!first) ads->ShowInterstitial("Home");
}

void GameManager::Initialize() {
    SetActive(pauseButton, false);
    if (tempLevelText) tempLevelText->SetText("LEVEL " + std::to_string(stored::CurrentLevel()));
}

// Also the way back from the skins panel, so it sets each panel explicitly instead of relying on
// the state the scene began in.
void GameManager::StartPanelActivation() {
    Initialize();
    SetActive(startPanel, true);
    SetActive(endPanel, false);
    SetActive(clearedPanel, false);
    SetActive(skinsPanel, false);
    SetActive(pausedPanel, false);
}

void GameManager::SkinsPanelActivation() {
    SetActive(startPanel, false);
    SetActive(clearedPanel, false);
    SetActive(skinsPanel, true);
    SetActive(pausedPanel, false);
    if (CameraManager* shots = Shots()) shots->LookAtPlayerSkin();
    HideTally();
}

void GameManager::PausedPanelActivation() {
    SetActive(startPanel, false);
    SetActive(endPanel, false);
    SetActive(clearedPanel, false);
    SetActive(skinsPanel, false);
    SetActive(pausedPanel, true);
    HideTally();
}

// Brings the icon, the audio manager's flag and the music into line with the stored switch. A key
// that was never written reads as 0, which means sound on. The icon is set before the null check,
// so it is right even without an audio manager.
void GameManager::AudioCheck() {
    const bool muted = PlayerPrefs::GetInt(kMuteKey, 0) != 0;
    SetActive(muteImage, muted);
    AudioManager* sound = Sound();
    if (!sound) return;
    sound->soundIsOn = !muted;
    if (muted) {
        sound->StopBackgroundMusic();
    } else {
        sound->PlayBackgroundMusic();
    }
}

void GameManager::AudioButton() {
    Click();
    // Any non-zero value turns into 0 and 0 turns into 1. The new value is stored first because
    // AudioCheck reads it back from the preferences.
    PlayerPrefs::SetInt(kMuteKey, PlayerPrefs::GetInt(kMuteKey, 0) == 0 ? 1 : 0);
    AudioCheck();
}

// The role is recorded before StartHiding runs, and isPlayerHiding keeps it for StartGame and
// DoRevive. The pause button goes up here too, which is what lets OnApplicationFocus treat the
// round as running.
void GameManager::HideButton() {
    SetActive(tutorialHandGesture, true);
    isPlayerHiding = true;
    if (CameraManager* shots = Shots()) shots->LookAtClosePlayer();
    SetActive(pauseButton, true);
    SetActive(startPanel, false);
    Click();
    StartHiding();
}

void GameManager::SeekButton() {
    SetActive(tutorialHandGesture, true);
    isPlayerHiding = false;
    SetActive(pauseButton, true);
    SetActive(startPanel, false);
    if (CameraManager* shots = Shots()) shots->LookAtPlayerSeek();
    Click();
    StartSeeking();
}

// Starts the round for the role already held in isPlayerHiding, without touching panels, camera or
// pause button as the two role buttons do. Before any choice the flag is false, so this seeks.
void GameManager::StartGame() {
    if (isPlayerHiding) {
        StartHiding();
    } else {
        StartSeeking();
    }
}

void GameManager::LogRoleChoice(const char* typegame) {
    UserData* progress = Progress();
    const char* name = "playgame";
    // The flag is cleared as it is read, so "firstplay" is logged for one role choice and later
    // ones log "playgame". Without user data the name stays "playgame".
    if (progress && progress->IsFirstPlay()) {
        progress->SetIsFirstPlay(false);
        name = "firstplay";
    }
    eventParams.clear();
    eventParams.emplace_back("typegame", std::string(typegame));
    AnalyticHelper::LogEvent(name, static_cast<float>(stored::CurrentLevel()), &eventParams);
}

// The role comes from the player through PlayerSeeks, not from isPlayerHiding, so this belongs
// after a role has been started. With no player in the scene PlayerSeeks answers no and the event
// says "hide".
void GameManager::FillRoundParams() {
    eventParams.clear();
    eventParams.emplace_back("typegame", std::string(PlayerSeeks() ? "seek" : "hide"));
    eventParams.emplace_back("level", stored::CurrentLevel());
}

void GameManager::StartHiding() {
    LogRoleChoice("hide");
    if (PlayerController* player = Player()) {
        player->canRun = true;
        player->StartHide();
    }
    std::vector<GameObject*> characters = GameObject::FindGameObjectsWithTag("Hider");
    // A level without characters has nobody to seek the player.
    if (characters.empty()) return;
    // The upper bound is exclusive, so k is a valid index. With five characters and k = 2, the
    // third becomes the seeker and the other four become hiders.
    const int k = Random::Range(0, static_cast<int>(characters.size()));
    GameObject& seeker = *characters[static_cast<size_t>(k)];
    seeker.AddComponent<EnemySeeker>();
    // Kept so that OffTarget can switch the pointer off when the round is decided and OnTarget can
    // bring it back after a revive.
    target = &seeker.AddComponent<OffScreenIndicator>();
    // The seeker leaves the list before the loop below; otherwise it would be given the hider's
    // behaviour on top of its own.
    characters.erase(characters.begin() + k);
    for (GameObject* character : characters) character->AddComponent<EnemyHider>();
}

// Here every tagged character hides, and target stays unset, so OnTarget and OffTarget do nothing.
void GameManager::StartSeeking() {
    LogRoleChoice("seek");
    if (PlayerController* player = Player()) player->StartSeeking();
    const std::vector<GameObject*> characters = GameObject::FindGameObjectsWithTag("Hider");
    for (GameObject* character : characters) character->AddComponent<EnemyHider>().Hide();
    if (HiderCounter::Instance) {
        // The tally makes one dot per character and marks those beyond targetCatchEnemy. With six
        // characters and a target of 4, the dots at index 4 and 5 get the second mark.
        HiderCounter::Instance->CountHidersAtStart(static_cast<int>(characters.size()));
    }
}

void GameManager::EndPanelActivation() {
    // The first result wins: a catch reported after a clear, or a second catch in the same round,
    // stops here and neither switches panels nor logs or reports again.
    if (cleared || gameIsOver) return;
    OffTarget();
    // Raised before the lose panel is activated, so code that runs as the panel appears already
    // finds the round lost.
    gameIsOver = true;
    HideTutorialHand();
    if (AudioManager* sound = Sound()) sound->DeathSound();
    SetActive(startPanel, false);
    SetActive(endPanel, true);
    SetActive(clearedPanel, false);
    SetActive(skinsPanel, false);
    SetActive(pausedPanel, false);
    SetActive(pauseButton, false);
    // The timer's whole object is switched off, so DoRevive has to activate it again before
    // restarting the countdown.
    if (Timer::Instance) Timer::Instance->gameObject().SetActive(false);
    HideTally();
    HideBoostButtons();
    FillRoundParams();
    AnalyticHelper::LogEvent("faillv", static_cast<float>(stored::CurrentLevel()), &eventParams);
    ReportRoundToAds();
}

void GameManager::ClearedPanelActivation() {
    if (cleared || gameIsOver) return;
    OffTarget();
    // Nothing in this class lowers this flag again, so a won round stays decided until the next
    // scene brings a new controller.
    cleared = true;
    HideTutorialHand();
    SetActive(nextLevelButton, true);
    SetActive(replayButton, false);
    SetActive(confetti, true);
    SetActive(startPanel, false);
    SetActive(endPanel, false);
    SetActive(clearedPanel, true);
    SetActive(skinsPanel, false);
    SetActive(pausedPanel, false);
    SetActive(pauseButton, false);
    if (Timer::Instance) Timer::Instance->gameObject().SetActive(false);
    HideTally();
    if (AudioManager* sound = Sound()) sound->LevelClearedSound();
    if (CameraManager* shots = Shots()) shots->LookAtPlayerClosest();
    HideBoostButtons();
    ReportRoundToAds();
}

// Called from both results, so a round that is lost, revived and then decided again reports twice.
void GameManager::ReportRoundToAds() {
    // The ad service holds its interstitials back until the install has played a round.
    if (RZAdsControll* ads = RZAdsControll::Instance()) ads->ReportCompletedPlay();
}

void GameManager::HideTutorialHand() {
    // The player's control ends with the round, while the lose panel holds back for the
    // catch's beat and the cleared panel lets the level show through: a hint to drag a
    // character that no longer answers must not stay up meanwhile.
    SetActive(tutorialHandGesture, false);
}

// Only asks for the video; the round resumes in DoRevive once the answer is a success. The
// callback holds a checked reference because the scene, and this controller with it, may be gone
// by the time the answer comes.
void GameManager::Revive() {
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    // The answer may come before this returns; a refused video leaves the lose panel up.
    Ref<GameManager> self(this);
    ads->ShowRewardedVideo("Revive", [self](bool success) {
        if (success && self) self->DoRevive();
    });
}

void GameManager::DoRevive() {
    SetActive(endPanel, false);
    // Nothing in this class shows the button again, so it stays hidden for the rest of the level.
    SetActive(reviveButton, false);
    SetActive(pauseButton, true);
    // Without this the guards in EndPanelActivation and ClearedPanelActivation would ignore the
    // revived round's result.
    gameIsOver = false;
    if (PlayerController* player = Player()) player->Revive();
    if (Timer::Instance) {
        // EndPanelActivation switched this object off, so it is activated before the countdown is
        // started on it.
        Timer::Instance->gameObject().SetActive(true);
        Timer::Instance->StartCountingDown();
    }
    if (!isPlayerHiding) ShowTally();
    SkillManager* skills = SkillManager::Instance();
    // Each role gets its own boost button back: vision for a seeker, speed for a hider.
    // EndPanelActivation had hidden both.
    if (PlayerSeeks()) {
        ShowTally();
        if (skills) skills->ShowVision();
    } else if (skills) {
        skills->ShowSpeed();
    }
    FillRoundParams();
    AnalyticHelper::LogEvent("revive", static_cast<float>(stored::CurrentLevel()), &eventParams);
    OnTarget();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // The pause button is up exactly while a round runs; a stopped clock means a panel, an
    // ad or a paid video has the round held already.
    if (hasFocus || !pauseButton || !pauseButton->activeSelf() || Time::timeScale() == 0.0f) {
        return;
    }
    PauseButton();
}

// Undone by ResumeButton. With the pause button hidden and the clock at zero, a later loss of
// focus finds nothing to pause.
void GameManager::PauseButton() {
    SetActive(pauseButton, false);
    HideBoostButtons();
    PausedPanelActivation();
    if (AudioManager* sound = Sound()) sound->StopBackgroundMusic();
    Time::SetTimeScale(0.0f);
}

void GameManager::ResumeButton() {
    Time::SetTimeScale(1.0f);
    if (AudioManager* sound = Sound()) sound->PlayBackgroundMusic();
    SetActive(pauseButton, true);
    SetActive(pausedPanel, false);
    SkillManager* skills = SkillManager::Instance();
    // PauseButton hid both boosts and the tally whatever the role, so only what belongs to the
    // role comes back: speed in Hide, the tally and vision in Seek.
    if (!PlayerSeeks()) {
        if (skills) skills->ShowSpeed();
    } else {
        ShowTally();
        if (skills) skills->ShowVision();
    }
}

void GameManager::HomeButton() {
    // The time scale is global and outlives the scene, so it goes back to 1 before the reload;
    // otherwise the fresh level would start frozen.
    ResumeButton();
    ReloadActiveScene();
}

void GameManager::RestartButton() {
    Click();
    FillRoundParams();
    AnalyticHelper::LogEvent("restart", static_cast<float>(stored::CurrentLevel()), &eventParams);
    ReloadActiveScene();
}

void GameManager::NextLevelButton() {
    Click();
    // The last level replays rather than counting past the range.
    const int next =
        std::min(UserData::ClampLevel(stored::CurrentLevel()) + 1, UserData::kLastLevel);
    // Stored before the scene loads, because the next controller's Initialize reads it for the
    // level label. The stored number keeps counting past 30 although the scenes repeat.
    stored::SetCurrentLevel(next);
    const int scene = SceneIndexForLevel(next);
    // The level goes out to black rather than cutting to the next.
    if (SceneFade* fade = SceneFade::Instance.Get()) {
        // The scene index is captured by value, since the load runs after the fade, when this
        // method has already returned.
        fade->FadeOutThen([scene] { SceneManager::LoadScene(scene); });
    } else {
        SceneManager::LoadScene(scene);
    }
}

// Goes back to level 1 through scene 0 rather than straight to the level's own scene.
void GameManager::ReplayButton() {
    stored::SetCurrentLevel(1);
    SceneManager::LoadScene(0);
}

void GameManager::SkinsButton() {
    SkinsPanelActivation();
    SetActive(wall, false);
    // The first opening collects the characters by tag and later ones reuse the list. The
    // references are kept because SkinsBackButton needs them to show the same characters again.
    if (!hiderObj.empty()) {
        for (const Ref<GameObject>& character : hiderObj) SetActive(character, false);
    } else {
        for (GameObject* character : GameObject::FindGameObjectsWithTag("Hider")) {
            hiderObj.emplace_back(character);
            character->SetActive(false);
        }
    }
    Click();
}

// Reverses SkinsButton. StartPanelActivation closes the skins panel and returns to the role
// choice, and the wall, tally, far camera and characters are restored around it.
void GameManager::SkinsBackButton() {
    SetActive(wall, true);
    StartPanelActivation();
    ShowTally();
    Click();
    if (CameraManager* shots = Shots()) shots->LookAtFar();
    for (const Ref<GameObject>& character : hiderObj) SetActive(character, true);
}

void GameManager::UpdateSpeedMoment(float time) {
    if (PlayerController* player = Player()) player->UpdateSpeed(time);
}

void GameManager::UpdateVision(float time) {
    if (PlayerController* player = Player()) player->UpdateVision(time);
}

void GameManager::UpdateIgnoredWall(float time) {
    if (PlayerController* player = Player()) player->UpdateIgnoredWall(time);
}

void GameManager::OnTarget() {
    if (target) target->SetEnabled(true);
}

void GameManager::OffTarget() {
    if (target) target->SetEnabled(false);
}

// If several panels are active, the first in this list names the result, so the paused panel goes
// before the others. A panel under an inactive parent does not count. SeekGoal hides its banner
// whenever the answer is not empty.
std::string GameManager::ActivePanelName() const {
    for (const Ref<GameObject>* panel :
         {&pausedPanel, &skinsPanel, &endPanel, &clearedPanel, &startPanel}) {
        if (*panel && (*panel)->activeInHierarchy()) return (*panel)->name();
    }
    return "";
}

}  // namespace hideout
