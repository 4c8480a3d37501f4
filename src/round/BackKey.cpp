#include "round/BackKey.h"

#include <string>
#include <string_view>

#include "framework/ui/ExitOnBackKey.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/ForceUpdate.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/QuestionPopUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "round/GameManager.h"
#include "round/SettingsPopup.h"

namespace hideout {

bool BackKey::RoundRunning() {
    const GameManager* round = GameManager::Instance.Get();
    // The pause button is up exactly while a round runs.
    return round && round->pauseButton && round->pauseButton->activeInHierarchy() &&
           round->ActivePanelName().empty();
}

void BackKey::OnEnable() {
    Component::OnEnable();
    // The handler captures this object directly, so OnDisable has to remove it before the
    // component goes away.
    if (EventSystem* events = EventSystem::Find()) events->SetCancelHandler([this] { Back(); });
}

void BackKey::OnDisable() {
    if (EventSystem* events = EventSystem::Find()) {
        events->SetCancelHandler({});
        // Update no longer runs once disabled, so navigation would otherwise stay off if a round
        // was running.
        events->SetNavigationEnabled(true);
    }
    Component::OnDisable();
}

void BackKey::Update() {
    if (EventSystem* events = EventSystem::Find()) events->SetNavigationEnabled(!RoundRunning());
}

namespace {
// Clicks the named button of `screen` as a tap would, sound included.
void Click(const Ref<GameObject>& screen, std::string_view name) {
    if (!screen) return;
    const Transform* found = screen->transform().Find(name);
    Button* button = found ? found->gameObject().GetComponent<Button>() : nullptr;
    if (button && button->IsInteractable()) button->onClick.Invoke();
}
}  // namespace

namespace {
// Closes the popup of type T if it is up; whether it was.
template <class T>
bool CloseIfOpen() {
    T* popup = T::instance();
    if (!popup || !popup->gameObject().activeInHierarchy()) return false;
    popup->Close();
    return true;
}
}  // namespace

bool BackKey::ClosePopup() {
    // Topmost first: the quit question, a question, the update prompt and messages open over
    // the settings. Back on the update prompt is its LATER.
    return CloseIfOpen<ExitPopUp>() || CloseIfOpen<QuestionPopUp>() || CloseIfOpen<ForceUpdate>() ||
           CloseIfOpen<MessagePopup>() || CloseIfOpen<SettingsPopup>();
}

void BackKey::Back() {
    GameManager* round = GameManager::Instance.Get();
    if (!round) return;
    // One press goes back one step: a popup closes and the screen under it stays.
    if (ClosePopup()) return;
    const std::string panel = round->ActivePanelName();
    if (panel.empty()) {
        if (RoundRunning() && round->pauseButton) {
            if (Button* pause = round->pauseButton->GetComponent<Button>()) pause->onClick.Invoke();
        }
    } else if (panel == "PausedPanel") {
        Click(round->pausedPanel, "ResumeButton");
    } else if (panel == "SkinsPanel") {
        Click(round->skinsPanel, "BackButton");
    } else if (panel == "StartPanel" && round->startPanel) {
        if (auto* quit = round->startPanel->GetComponent<ExitOnBackKey>()) quit->Back();
    }
}

}  // namespace hideout
