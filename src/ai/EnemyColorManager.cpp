#include "ai/EnemyColorManager.h"

#include <algorithm>

namespace hideout {

bool EnemyColorManager::TakeColor(Vector4& out) {
    if (colors.empty()) return false;
    const Vector4 drawn =
        colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    // The first equal entry goes, as a palette may list a colour twice.
    colors.erase(std::find(colors.begin(), colors.end(), drawn));
    out = drawn;
    return true;
}

}  // namespace hideout
