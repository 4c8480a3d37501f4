/*
 * Keeps the player's settings in the preference store and caches nothing here, so a getter reports
 * what is stored at that moment. A setter stores first and calls Apply second, because Apply reads
 * the values back from the store; the other order would push the old ones. A refused text size
 * changes nothing and skips Apply.
 */
#include "economy/Settings.h"

#include <algorithm>
#include <iterator>

#include "economy/StoredValues.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace hideout::settings {

namespace {
bool Offered(int percent) {
    return std::find(std::begin(kTextSizes), std::end(kTextSizes), percent) != std::end(kTextSizes);
}
}  // namespace

bool MusicOn() {
    return stored::ReadFlag(kMusicKey, true);
}

void SetMusicOn(bool on) {
    stored::WriteFlag(kMusicKey, on);
    Apply();
}

int TextSizePercent() {
    const int percent = PlayerPrefs::GetInt(kTextSizeKey, 100);
    return Offered(percent) ? percent : 100;
}

bool SetTextSizePercent(int percent) {
    if (!Offered(percent)) return false;
    PlayerPrefs::SetInt(kTextSizeKey, percent);
    Apply();
    return true;
}

int NextTextSize(int percent) {
    const auto* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), percent);
    // 100 leads to 125 and 125 to 150; 150, like an unlisted 110, leads back to 100.
    if (at == std::end(kTextSizes) || at + 1 == std::end(kTextSizes)) return kTextSizes[0];
    return *(at + 1);
}

bool ReducedMotion() {
    return stored::ReadFlag(kReducedMotionKey, false);
}

void SetReducedMotion(bool on) {
    stored::WriteFlag(kReducedMotionKey, on);
    Apply();
}

bool ColourBlind() {
    return stored::ReadFlag(kColourBlindKey, false);
}

void SetColourBlind(bool on) {
    stored::WriteFlag(kColourBlindKey, on);
    Apply();
}

void Apply() {
    Text::SetSizeScale(static_cast<float>(TextSizePercent()) / 100.0f);
    Tweens::SetDurationScale(ReducedMotion() ? kReducedMotionTweenScale : 1.0f);
}

}  // namespace hideout::settings
