#include "platform/render/LabelLayout.h"

#include <algorithm>
#include <numeric>

namespace hideout {

std::vector<LabelLayout::Placed> LabelLayout::Place(const std::vector<Wanted>& labels,
                                                    const Vector2& screen,
                                                    const std::vector<ScreenBox>& covered) {
    std::vector<Placed> placed(labels.size());
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A kept label picks first, so the names around it make way rather than it. Then the
    // larger a label, the nearer its owner: it gets the first pick of the places.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (labels[a].keep != labels[b].keep) return labels[a].keep;
        return labels[a].size.y > labels[b].size.y;
    });
    std::vector<ScreenBox> taken;
    taken.reserve(labels.size());
    // Its place `lines` lines up or down at `scale`, wholly on the screen; false if that is
    // covered or taken, or the label cannot fit on the screen at that size.
    const auto tryAt = [&](size_t i, float scale, float lines) {
        const Wanted& label = labels[i];
        const Vector2 size = label.size * scale;
        const Vector2 half = size * 0.5f + Vector2(kGap);
        if (half.x * 2.0f > screen.x || half.y * 2.0f > screen.y) return false;
        const float line = size.y + kGap;
        const Vector2 center(std::clamp(label.center.x, half.x, screen.x - half.x),
                             std::clamp(label.center.y + lines * line, half.y, screen.y - half.y));
        const ScreenBox box = ScreenBox::Around(center, size + Vector2(2.0f * kGap));
        auto overlaps = [&box](const ScreenBox& other) { return box.Overlaps(other); };
        if (std::any_of(covered.begin(), covered.end(), overlaps) ||
            std::any_of(taken.begin(), taken.end(), overlaps)) {
            return false;
        }
        placed[i] = {center, true, scale};
        taken.push_back(box);
        return true;
    };
    for (const size_t i : order) {
        // A label whose own place is off the screen belongs to someone out of sight: pulled
        // onto the edge it would say nothing of where they are, and a crowd of them would
        // line the border.
        const ScreenBox own = ScreenBox::Around(labels[i].center, labels[i].size);
        if (!own.Overlaps({Vector2(0.0f), screen})) continue;
        // Its own place first, then a line up or down, then two: a crowd of names stacks.
        bool found = false;
        for (const float lines : {0.0f, -1.0f, 1.0f, -2.0f, 2.0f}) {
            if ((found = tryAt(i, 1.0f, lines))) break;
        }
        if (found || !labels[i].keep) continue;
        // Nearer at a smaller size beats further at full size: the word belongs to its owner.
        for (int reach = 0; reach <= kKeptReach && !found; ++reach) {
            for (const float scale : kKeptScales) {
                if ((found = tryAt(i, scale, static_cast<float>(-reach)) ||
                             tryAt(i, scale, static_cast<float>(reach)))) {
                    break;
                }
            }
        }
        if (found) continue;
        // Nowhere clear: over whatever is there, at its own place, as large as the screen
        // allows; the interface drawn above it may still hide it, as it hides the world.
        const Wanted& label = labels[i];
        float scale = 1.0f;
        if (label.size.x > 0.0f) scale = std::min(scale, (screen.x - 2.0f * kGap) / label.size.x);
        if (label.size.y > 0.0f) scale = std::min(scale, (screen.y - 2.0f * kGap) / label.size.y);
        scale = std::max(scale, 0.0f);
        const Vector2 half = label.size * scale * 0.5f + Vector2(kGap);
        const Vector2 center(
            std::clamp(label.center.x, half.x, std::max(half.x, screen.x - half.x)),
            std::clamp(label.center.y, half.y, std::max(half.y, screen.y - half.y)));
        placed[i] = {center, true, scale};
        taken.push_back(ScreenBox::Around(center, label.size * scale + Vector2(2.0f * kGap)));
    }
    return placed;
}

}  // namespace hideout
