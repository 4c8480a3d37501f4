/*
 * Each toggle flips a stored value and then calls Show, which reads the labels back through the
 * getters, so a label tells what was kept and not what was asked for. Export and import go through
 * SaveTransfer with a schema made from the catalogue's list sizes, and report in saveState, which
 * Show leaves alone. Import comes in two halves: ImportSave reads the file and puts the question,
 * and a yes runs LoadSave, which goes back to the file, applies the imported settings and loads
 * scene 0.
 */
#include "round/SettingsPopup.h"

#include <sstream>

#include "economy/GlobalConfig.h"
#include "economy/SaveSchema.h"
#include "economy/SaveTransfer.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "economy/UserData.h"
#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/QuestionPopUp.h"
#include "framework/ui/UIHelper.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "round/GameManager.h"
#include "world/AudioManager.h"

namespace hideout {

namespace {
using stored::kMuteKey;

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// Labels are scene data and may be unset; the text is then dropped.
void Say(const Ref<Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// A save line as the popup shows it: the file by its name alone, since the data directory
// means nothing on screen and would take most of the lines.
std::string SaveLine(const std::string& what, std::string error) {
    // With "/d" as the data directory, "/d/hideout-save.json: x" becomes "hideout-save.json: x". A
    // bare file name has an empty parent, and then there is nothing to strip.
    const std::string dir = SettingsPopup::SaveFile().parent_path().string();
    if (!dir.empty()) {
        const std::string prefix = dir + "/";
        // The search resumes where the prefix was cut, so each pass shortens the text and a path
        // named twice loses both prefixes.
        for (std::size_t at = error.find(prefix); at != std::string::npos;
             at = error.find(prefix, at)) {
            error.erase(at, prefix.size());
        }
    }
    return what + ": " + error;
}

// Counts go in the order skins, hats, pets, emojis. Without a catalogue the schema knows one skin
// and nothing else.
SaveSchema Schema() {
    const GlobalConfig* catalogue = GlobalConfig::Instance();
    if (!catalogue) return SaveSchema(SaveSchema::ItemCounts{1, 0, 0, 0});
    return SaveSchema(SaveSchema::ItemCounts{static_cast<int>(catalogue->skinItems.size()),
                                             static_cast<int>(catalogue->hatItems.size()),
                                             static_cast<int>(catalogue->petItems.size()),
                                             static_cast<int>(catalogue->emojiItems.size())});
}
}  // namespace

std::filesystem::path SettingsPopup::SaveFile() {
    const std::filesystem::path& dir = Application::persistentDataPath();
    return dir.empty() ? std::filesystem::path(kSaveFileName) : dir / kSaveFileName;
}

void SettingsPopup::OnEnable() {
    PopupUI<SettingsPopup>::OnEnable();
    // Clears the result of an earlier export or import, which Show would leave standing when the
    // panel opens again.
    Say(saveState, "");
    Show();
}

void SettingsPopup::Show() {
    // The key stores mute, so the sense is turned round: 0, or no key at all, reads ON.
    Say(soundState, OnOff(PlayerPrefs::GetInt(kMuteKey, 0) == 0));
    Say(musicState, OnOff(settings::MusicOn()));
    Say(statisticsState, OnOff(stored::SharePlayStatistics()));
    Say(textSizeState, std::to_string(settings::TextSizePercent()) + "%");
    Say(motionState, OnOff(settings::ReducedMotion()));
    Say(colourBlindState, OnOff(settings::ColourBlind()));
}

void SettingsPopup::ToggleSound() {
    // The round controller's mute switch, so the start panel's button and this one agree.
    if (GameManager* round = GameManager::Instance.Get()) {
        round->AudioButton();
    } else {
        // With no round controller the key is flipped here: 0 or absent becomes 1, any other value
        // becomes 0.
        PlayerPrefs::SetInt(kMuteKey, PlayerPrefs::GetInt(kMuteKey, 0) == 0 ? 1 : 0);
    }
    Show();
}

void SettingsPopup::ToggleMusic() {
    // The setting changes first, because the test below reads it back to choose between playing
    // and stopping. With no AudioManager only the setting changes.
    settings::SetMusicOn(!settings::MusicOn());
    if (AudioManager* board = AudioManager::Instance.Get()) {
        if (settings::MusicOn()) {
            board->PlayBackgroundMusic();
        } else {
            board->StopBackgroundMusic();
        }
    }
    Show();
}

void SettingsPopup::ToggleStatistics() {
    stored::SetSharePlayStatistics(!stored::SharePlayStatistics());
    Show();
}

void SettingsPopup::NextTextSize() {
    settings::SetTextSizePercent(settings::NextTextSize(settings::TextSizePercent()));
    Show();
}

void SettingsPopup::ToggleReducedMotion() {
    settings::SetReducedMotion(!settings::ReducedMotion());
    Show();
}

void SettingsPopup::ToggleColourBlind() {
    settings::SetColourBlind(!settings::ColourBlind());
    Show();
}

void SettingsPopup::ExportSave() {
    PrefsStore* store = PlayerPrefs::Store();
    if (!store) return;
    std::ostringstream warnings;
    std::string error;
    const std::filesystem::path file = SaveFile();
    if (SaveTransfer::Export(*store, Schema(), file, warnings, error)) {
        Say(saveState, "SAVED TO " + file.filename().string());
    } else {
        Say(saveState, SaveLine("NOT SAVED", error));
    }
}

// The two values a player knows their progress by, as the file would leave them (a key the
// file lacks reads as its default, as the store does after the import).
std::string SettingsPopup::ImportQuestion(const SaveTransfer::Values& values) {
    // The first pair of that name wins.
    const auto after = [&](std::string_view key, int fallback) {
        for (const auto& [name, value] : values) {
            if (name == key) return value;
        }
        return fallback;
    };
    // For a level going from 3 to 7 this gives "LEVEL 3 NOW, 7 AFTER".
    const auto line = [](const char* what, int now, int then) {
        return std::string(what) + " " + std::to_string(now) + " NOW, " + std::to_string(then) +
               " AFTER";
    };
    return "REPLACE YOUR SAVE?\n" +
           line("LEVEL", stored::CurrentLevel(),
                after(USER_DATA::CurrentLevel, UserData::kFirstLevel)) +
           "\n" +
           line("COINS", stored::Balance(), after(stored::kBalanceKey, stored::kDefaultBalance));
}

void SettingsPopup::ImportSave() {
    if (!PlayerPrefs::Store()) return;
    // These values serve only the question's wording; nothing is written to the store before the
    // player agrees.
    SaveTransfer::Values values;
    std::string error;
    if (!SaveTransfer::Read(SaveFile(), Schema(), values, error)) {
        Say(saveState, SaveLine("NOT LOADED", error));
        return;
    }
    // The popup is shown before its instance is fetched; if there is still none, the import ends
    // here with the save as it was.
    UIHelper::ShowPopUp(CONFIG_POPUP::QUESTIONPOPUP);
    QuestionPopUp* question = QuestionPopUp::instance();
    if (!question) return;
    // The answer comes later, when this popup may be gone, so the callback holds a Ref and tests
    // it instead of keeping a bare this.
    Ref<SettingsPopup> self(this);
    question->Ask(ImportQuestion(values), [self] {
        if (self) self->LoadSave();
    });
}

void SettingsPopup::LoadSave() {
    PrefsStore* store = PlayerPrefs::Store();
    if (!store) return;
    std::filesystem::path backup;
    std::string error;
    if (!SaveTransfer::Import(*store, Schema(), SaveFile(), backup, error)) {
        Say(saveState, SaveLine("NOT LOADED", error));
        return;
    }
    // Reached only after a successful import, and before the scene loads, so the new scene starts
    // under the imported settings.
    settings::Apply();
    // Everything on show may have changed: the level, the coins, what the player wears.
    SceneManager::LoadScene(0);
}

}  // namespace hideout
