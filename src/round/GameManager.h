#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/OffScreenIndicator.h"
#include "platform/services/AppEventLogger.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The round controller of one level: its panels, the role the player picks and what that
/// makes of the level's characters, and the one place a round is lost or won. Revive, pause,
/// restart, home, next level and replay go through it too.
class GameManager : public Component {
public:
    /// The live controller; the next level scene's replaces it.
    static inline Ref<GameManager> Instance;

    /// Role choice: Hide, Seek, skins and audio buttons.
    Ref<GameObject> startPanel;
    /// Lose panel: revive, the offers, restart.
    Ref<GameObject> endPanel;
    Ref<GameObject> clearedPanel;
    Ref<GameObject> skinsPanel;
    Ref<GameObject> pausedPanel;
    Ref<GameObject> pauseButton;
    /// Shown while the audio is switched off.
    Ref<GameObject> muteImage;
    Ref<GameObject> reviveButton;
    /// Hidden while the skins panel is open.
    Ref<GameObject> wall;
    /// "LEVEL " and the current level.
    Ref<Text> tempLevelText;
    /// Found by tag "Confetti" when created; shown on a clear.
    Ref<GameObject> confetti;
    /// Found by tag "Tutorial" when created; shown when a role is chosen, put away when the
    /// round is decided (the player's control ends there) and not brought back by a revive.
    Ref<GameObject> tutorialHandGesture;
    /// The round is lost and the lose panel is up; cleared again by a revive.
    bool gameIsOver = false;
    bool isWaterMap = false;
    /// Catches a seeking player needs.
    int targetCatchEnemy = 4;
    /// Points at the AI seeker in Hide; empty in Seek.
    Ref<OffScreenIndicator> target;
    /// Reused for every analytics event, cleared before each.
    AppEventParams eventParams;
    /// The role picked: true for Hide.
    bool isPlayerHiding = false;
    /// The characters hidden while the skins panel is open.
    std::vector<Ref<GameObject>> hiderObj;
    Ref<GameObject> nextLevelButton;
    Ref<GameObject> replayButton;
    /// The round is won; stays so until the scene is left.
    bool cleared = false;

    void Awake() override;
    void Start() override;
    /// A window left for another during a round pauses the round, as a phone app sent to the
    /// background would; the player resumes from the paused panel.
    void OnApplicationFocus(bool hasFocus) override;

    // Buttons.
    void HideButton();
    void SeekButton();
    void SkinsButton();
    void SkinsBackButton();
    void AudioButton();
    void PauseButton();
    void ResumeButton();
    void HomeButton();
    void RestartButton();
    void ReplayButton();
    void NextLevelButton();
    void Revive();
    void StartGame();

    /// The round is lost: ignored once the round is decided.
    void EndPanelActivation();
    /// The round is won: ignored once the round is decided.
    void ClearedPanelActivation();
    /// Back into a lost round.
    void DoRevive();

    void UpdateSpeedMoment(float time);
    void UpdateVision(float time);
    void UpdateIgnoredWall(float time);
    void OnTarget();
    void OffTarget();

    void StartPanelActivation();
    void SkinsPanelActivation();
    void PausedPanelActivation();
    void Initialize();
    void AudioCheck();
    void CallLevelAds();
    void StartHiding();
    void StartSeeking();

    /// The scene-list index that level `level` plays in: 1..30 as they are, later levels
    /// cycle through scenes 10 to 14.
    static int SceneIndexForLevel(int level);
    /// The name of the panel on show (start, end, cleared, skins, paused), or "" for none:
    /// what the game reports at exit.
    std::string ActivePanelName() const;

private:
    /// The round is decided: the drag hint goes with the player's control of the character.
    void HideTutorialHand();
    /// "typegame" from the player's seeker flag and "level", for the events after a role.
    void FillRoundParams();
    /// Tells the ad service that a round was played to its end.
    void ReportRoundToAds();
    /// "firstplay" on the first role choice ever, else "playgame".
    void LogRoleChoice(const char* typegame);
};

}  // namespace hideout
