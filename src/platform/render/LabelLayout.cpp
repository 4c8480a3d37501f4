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
    // The larger a label, the nearer its owner: it gets the first pick of the places.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].size.y > labels[b].size.y; });
    std::vector<ScreenBox> taken;
    taken.reserve(labels.size());
    for (const size_t i : order) {
        const Wanted& label = labels[i];
        const Vector2 half = label.size * 0.5f + Vector2(kGap);
        if (half.x * 2.0f > screen.x || half.y * 2.0f > screen.y) continue;
        // Its own place first, then a line up or down, then two: a crowd of names stacks.
        const float line = label.size.y + kGap;
        for (const float shift : {0.0f, -line, line, -2.0f * line, 2.0f * line}) {
            const Vector2 center(std::clamp(label.center.x, half.x, screen.x - half.x),
                                 std::clamp(label.center.y + shift, half.y, screen.y - half.y));
            const ScreenBox box = ScreenBox::Around(center, label.size + Vector2(2.0f * kGap));
            auto overlaps = [&box](const ScreenBox& other) { return box.Overlaps(other); };
            if (std::any_of(covered.begin(), covered.end(), overlaps) ||
                std::any_of(taken.begin(), taken.end(), overlaps)) {
                continue;
            }
            placed[i] = {center, true};
            taken.push_back(box);
            break;
        }
    }
    return placed;
}

}  // namespace hideout
