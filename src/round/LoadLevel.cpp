/*
 * Turns the stored level number into a scene and hands it to the loading panel. Start clamps the
 * number, writes the label and only then asks for the load, so the label and the scene come from
 * the same corrected level.
 */
#include "round/LoadLevel.h"

#include "economy/StoredValues.h"
#include "economy/UserData.h"
#include "round/LoadingPanel.h"

namespace hideout {

std::string LoadLevel::SceneNameFor(int level) {
    return "Level " + std::to_string(level <= kLastLevelScene ? level : kResumeScene);
}

void LoadLevel::Start() {
    Component::Start();
    const int saved = stored::CurrentLevel();
    const int level = UserData::ClampLevel(saved);
    if (level != saved) {
        // A damaged or hand-edited save; kept clamped so that it is said once, not every run.
        Debug::LogWarning("the saved level " + std::to_string(saved) + " is outside " +
                          std::to_string(UserData::kFirstLevel) + ".." +
                          std::to_string(UserData::kLastLevel) + "; playing level " +
                          std::to_string(level));
        stored::SetCurrentLevel(level);
    }
    LoadingPanel* panel = LoadingPanel::Instance();
    if (!panel) {
        Debug::LogError("the entry scene has no loading panel");
        return;
    }
    if (panel->levelLabel) panel->levelLabel->SetText("LEVEL " + std::to_string(level));
    Ref<LoadingPanel> loading(*panel);
    // Past the last scene the two differ: level 31 is labelled "LEVEL 31" but opens "Level 10".
    // The callback runs after the scene switch, so it holds the panel and not this component.
    panel->GotoScene(SceneNameFor(level), [loading] {
        if (loading) loading->gameObject().SetActive(false);
    });
}

}  // namespace hideout
