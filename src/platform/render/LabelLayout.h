#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace hideout {

/// A rectangle on the screen, in pixels from the top-left corner.
struct ScreenBox {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }
    static ScreenBox Around(const Vector2& center, const Vector2& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
};

/// Where world labels (names over heads, a countdown digit) go on the screen: wholly on it,
/// never over the interface drawn above them (HUD, panels) and never over one another. A
/// label whose own place lies wholly off the screen is left out, kept or not: its owner is
/// out of sight. A label that cannot find such a place near its own is left out for the
/// frame, unless it is one to keep: that one goes first, then further or smaller, and as a
/// last resort at its own place over whatever is there.
class LabelLayout {
public:
    /// Tallest a label's line may be, as a share of the screen's height: one near the camera
    /// stays a label, not a banner.
    static constexpr float kMaxLineShare = 0.05f;
    /// Kept between a label and the screen's edge, and between two labels. Pixels.
    static constexpr float kGap = 3.0f;

    struct Wanted {
        /// Where the label would sit, centred.
        Vector2 center{0.0f};
        /// Its text's size.
        Vector2 size{0.0f};
        /// Never left out (a word that says what just happened, not a name).
        bool keep = false;
    };
    struct Placed {
        Vector2 center{0.0f};
        bool shown = false;
        /// What its size was multiplied by to fit: 1, or less for a kept label.
        float scale = 1.0f;
    };
    /// The sizes a kept label tries, largest first, when it finds no room at its own.
    static constexpr float kKeptScales[] = {1.0f, 0.75f, 0.5f};
    /// How many lines up or down a kept label looks for room.
    static constexpr int kKeptReach = 6;

    /// Places `labels` (the kept ones first, then the larger, nearer ones) on a
    /// `screen`-sized screen clear of `covered`; the result is in the order given.
    static std::vector<Placed> Place(const std::vector<Wanted>& labels, const Vector2& screen,
                                     const std::vector<ScreenBox>& covered);
};

}  // namespace hideout
