/*
 * Paints the test banner and the full-screen test ad card over the game with ImGui draw lists.
 * Attach registers two callbacks with the render system: one reports the banner's area as covered,
 * the other draws. Both look up the ad service's state on each call and only read it, so what is
 * shown follows LocalAds without any copy kept here.
 */
#include "platform/services/AdCards.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/services/LocalAds.h"

namespace hideout {

namespace {

const ImU32 kBannerBack = IM_COL32(32, 36, 46, 235);
const ImU32 kCardBack = IM_COL32(18, 20, 28, 250);
const ImU32 kInk = IM_COL32(240, 242, 248, 255);
const ImU32 kFaint = IM_COL32(150, 156, 172, 255);
const ImU32 kGold = IM_COL32(255, 199, 56, 255);
const ImU32 kTrack = IM_COL32(60, 64, 78, 255);

// Centred on (x, y); a line wider than `maxWidth` is drawn smaller, to fit it.
void Centred(ImDrawList& list, ImFont* font, float pixels, float x, float y, ImU32 color,
             const std::string& text, float maxWidth = FLT_MAX) {
    // Measured without wrapping. Text 400 wide at 20 pixels with a `maxWidth` of 300 shrinks to 15
    // pixels, and is measured again because the centring below needs the final size.
    ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str());
    if (size.x > maxWidth && size.x > 0.0f) {
        pixels *= maxWidth / size.x;
        size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str());
    }
    list.AddText(font, pixels, ImVec2(x - size.x * 0.5f, y - size.y * 0.5f), color, text.c_str());
}

void DrawBanner(ImDrawList& list, ImFont* font, const ImVec2& screen) {
    const float height = AdCards::BannerHeight(screen.y);
    list.AddRectFilled(ImVec2(0.0f, screen.y - height), screen, kBannerBack);
    Centred(list, font, height * 0.6f, screen.x * 0.5f, screen.y - height * 0.5f, kFaint,
            "TEST AD  -  banner");
}

// The card and, once it may be closed, its close button; the service takes the taps on it.
void DrawCard(ImDrawList& list, ImFont* font, const ImVec2& screen, const LocalAds& ads) {
    list.AddRectFilled(ImVec2(0.0f, 0.0f), screen, kCardBack);
    // Text sizes and bar thickness scale with the screen's height: 960 pixels high gives a unit of
    // 40 and a title of 64.
    const float unit = screen.y / 24.0f;
    const bool rewarded = ads.card() == LocalAds::Card::Rewarded;
    Centred(list, font, unit * 1.6f, screen.x * 0.5f, screen.y * 0.30f, kInk, "TEST AD");
    Centred(list, font, unit * 0.7f, screen.x * 0.5f, screen.y * 0.38f, kFaint,
            (rewarded ? "Rewarded video for " : "Interstitial for ") + ads.placement(),
            screen.x * 0.9f);

    const double length = rewarded ? LocalAds::kRewardedSeconds : LocalAds::kInterstitialSeconds;
    const double shown = ads.SecondsShown();
    // Rounded up, so 0.2 seconds left still reads 1 and zero appears only once the full length has
    // passed; a card shown for longer stays at zero.
    const int left = static_cast<int>(std::ceil(std::max(0.0, length - shown)));
    std::string countdown;
    if (rewarded) {
        countdown = left > 0 ? "Reward in " + std::to_string(left) : "Reward earned";
    } else {
        countdown = left > 0 ? "Close in " + std::to_string(left) : "You may close the ad";
    }
    Centred(list, font, unit * 1.1f, screen.x * 0.5f, screen.y * 0.52f, kGold, countdown);
    const float barWidth = screen.x * 0.7f;
    const ImVec2 bar(screen.x * 0.15f, screen.y * 0.60f);
    // Clamped so the bar stays full, and does not grow past its track, when the card stays up
    // beyond its length.
    const float done = static_cast<float>(std::clamp(shown / length, 0.0, 1.0));
    list.AddRectFilled(bar, ImVec2(bar.x + barWidth, bar.y + unit * 0.3f), kTrack, unit * 0.15f);
    list.AddRectFilled(bar, ImVec2(bar.x + barWidth * done, bar.y + unit * 0.3f), kGold,
                       unit * 0.15f);
    if (!ads.CanClose()) return;

    // The place comes from the service, which also takes the taps, so it is not worked out a
    // second time here.
    const LocalAds::CloseButton button = LocalAds::CloseButtonOn(screen.x, screen.y);
    const float radius = button.radius;
    const ImVec2 centre(button.centre.x, button.centre.y);
    list.AddCircleFilled(centre, radius, kTrack);
    Centred(list, font, radius, centre.x, centre.y, kInk, "X");
    // A rewarded card that may be closed while seconds remain gets this note to the left of the
    // button.
    if (rewarded && left > 0) {
        Centred(list, font, unit * 0.5f, centre.x - radius * 3.2f, centre.y, kFaint,
                "skip: no reward");
    }
}

}  // namespace

void AdCards::Attach(const std::shared_ptr<LocalAds>& ads) {
    // The callbacks hold only a weak pointer, so registering them does not keep the service alive.
    // Each locks it for the length of one call and does nothing once it is gone.
    std::weak_ptr<LocalAds> weak = ads;
    // Names over heads keep off the banner.
    RenderSystem::Get().AddLabelCover([weak](std::vector<ScreenBox>& covered) {
        auto live = weak.lock();
        if (!live || !live->bannerShown()) return;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        // Uses the same BannerHeight as DrawBanner, so the covered area matches the painted strip.
        covered.push_back({Vector2(0.0f, screen.y - AdCards::BannerHeight(screen.y)),
                           Vector2(screen.x, screen.y)});
    });
    RenderSystem::Get().AddOverlay([weak](ImDrawList& list, ImFont* font) {
        auto live = weak.lock();
        if (!live || !font) return;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        // The banner goes first, so a card, which fills the screen, is painted over it.
        if (live->bannerShown()) DrawBanner(list, font, screen);
        if (live->card() != LocalAds::Card::None) DrawCard(list, font, screen, *live);
    });
}

// A thirtieth of the height, but at least 20: a height of 960 gives 32, while 480 would give 16
// and gets 20.
float AdCards::BannerHeight(float screenHeight) {
    return std::max(20.0f, screenHeight / 30.0f);
}

}  // namespace hideout
