#pragma once

#include <string>

#include "framework/singleton/KX_PersistentSingleton.h"
#include "platform/ui/Text.h"

namespace hideout {

/// A line across the top of the screen, over every other canvas, for what the player must
/// know even in the middle of a round: progress that is not being saved, a level that would
/// not open. It lives for the whole run; hidden while there is nothing to say.
class NoticeBar final : public KX_PersistentSingleton<NoticeBar> {
public:
    /// Shown for as long as the preference store cannot save.
    static constexpr const char* kNotSaved = "PROGRESS NOT SAVED";

    /// The label it writes; set by the scene builder.
    Ref<Text> label;

    /// Shows `message` beside the save warning until replaced or cleared.
    void Show(std::string message);
    void Clear() { Show({}); }
    /// The text on show; empty while hidden.
    std::string Shown() const;

    void Start() override;
    /// Follows the store's state: cheap, one string test a frame.
    void Update() override;

private:
    void Refresh();

    std::string _message;
    bool _notSaved = false;
};

}  // namespace hideout
