#pragma once

#include <vector>

#include "framework/singleton/KX_Singleton.h"

namespace hideout {

/// The level's palette of body colours for the plain skin. Whoever wears the plain skin takes
/// a colour out of it, so no two characters of a level share one.
class EnemyColorManager : public KX_Singleton<EnemyColorManager> {
public:
    std::vector<Vector4> colors;

    /// Draws a colour, removes it from the palette and gives it back; false, leaving `out`
    /// as it is, when the palette is empty.
    bool TakeColor(Vector4& out);
};

}  // namespace hideout
