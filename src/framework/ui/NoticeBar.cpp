/*
 * Joins a save warning and a caller's message into one label, polling the preference store each
 * frame but rebuilding the text only when the warning appears or goes away.
 */
#include "framework/ui/NoticeBar.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

namespace hideout {

void NoticeBar::Show(std::string message) {
    _message = std::move(message);
    Refresh();
}

std::string NoticeBar::Shown() const {
    std::string shown = _notSaved ? kNotSaved : "";
    // The line break goes in only when the warning precedes the message.
    if (!_message.empty()) shown += (shown.empty() ? "" : "\n") + _message;
    return shown;
}

void NoticeBar::Start() {
    Component::Start();
    Refresh();
}

void NoticeBar::Update() {
    const bool notSaved = !PlayerPrefs::Store()->saveProblem().empty();
    if (notSaved == _notSaved) return;
    _notSaved = notSaved;
    Refresh();
}

void NoticeBar::Refresh() {
    // Read afresh so that Show is right before the next Update.
    _notSaved = !PlayerPrefs::Store()->saveProblem().empty();
    if (!label) return;
    const std::string shown = Shown();
    label->SetText(shown);
    label->gameObject().SetActive(!shown.empty());
}

}  // namespace hideout
