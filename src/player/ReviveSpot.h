#pragma once

#include "platform/core/Core.h"

namespace hideout {

class Sight;

/// Where a revived player stands: out of the seeker's sight, so the grace after a revive is
/// time to get away rather than a wait for the next catch.
namespace revive_spot {

/// The walkable spot nearest `from`, reachable from it on foot, that `seeker` does not see now
/// (past its reach, or behind a wall) and cannot come within reach of by walking `walk` units
/// toward it. Failing that, the unseen spot the seeker has farthest to walk to, else simply
/// the farthest; `from` when there is no navmesh around it.
Vector3 ClearOf(const Sight& seeker, float walk, const Vector3& from);

}  // namespace revive_spot
}  // namespace hideout
