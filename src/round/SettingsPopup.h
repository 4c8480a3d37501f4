#pragma once

#include <filesystem>
#include <string>

#include "economy/SaveTransfer.h"
#include "framework/ui/PopupUI.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The start panel's settings: sound, music, play statistics, text size, reduced motion, the
/// colour-blind-safe mode, the privacy and feedback links, and the save file kept in the data
/// directory. Every change is stored and applied at once.
class SettingsPopup final : public PopupUI<SettingsPopup> {
public:
    /// Scene data: the state labels, "ON" / "OFF" or the size in per cent.
    Ref<Text> soundState;
    Ref<Text> musicState;
    Ref<Text> statisticsState;
    Ref<Text> textSizeState;
    Ref<Text> motionState;
    Ref<Text> colourBlindState;
    /// Scene data: says what the last export or import did.
    Ref<Text> saveState;

    /// The save file's name inside the data directory.
    static constexpr const char* kSaveFileName = "hideout-save.json";

    void OnEnable() override;

    void ToggleSound();
    void ToggleMusic();
    void ToggleStatistics();
    void NextTextSize();
    void ToggleReducedMotion();
    void ToggleColourBlind();
    /// Writes the save file; says where, or why not.
    void ExportSave();
    /// Checks the save file, then asks before it replaces the saved progress, naming the
    /// level and the coins now and after; says why not when the file is refused (nothing
    /// changes then).
    void ImportSave();
    /// Loads the save file after checking it, then reopens the game at its level; says why
    /// not when it is refused. What a yes to ImportSave's question does.
    void LoadSave();
    /// ImportSave's question for a file holding `values`.
    static std::string ImportQuestion(const SaveTransfer::Values& values);

    /// Where the save file goes: the data directory, else the working directory.
    static std::filesystem::path SaveFile();

private:
    void Show();
};

}  // namespace hideout
