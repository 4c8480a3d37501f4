/*
 * Copies level data into the navmesh builder's two inputs, geometry and settings, without checking
 * the values.
 */
#include "scenes/LevelNavMesh.h"

namespace hideout {

NavMeshSource NavMeshSourceFor(const LevelData& level) {
    NavMeshSource source;
    source.ground.center = Vector3(0.0f);
    source.ground.sizeX = level.groundSize.x;
    // The ground size is two-dimensional, so its y is depth along z.
    source.ground.sizeZ = level.groundSize.y;
    source.obstacles.reserve(level.walls.size() + level.voids.size());
    // The ground is one full rectangle, so voids must be obstacles too or they would count as
    // floor.
    for (const auto* boxes : {&level.walls, &level.voids}) {
        for (const LevelBox& box : *boxes) source.obstacles.push_back({box.center, box.size, 0.0f});
    }
    return source;
}

NavMeshBuildSettings NavMeshSettingsFor(const LevelData& level) {
    NavMeshBuildSettings settings;
    settings.agentRadius = level.agentRadius;
    settings.agentHeight = level.agentHeight;
    settings.cellSize = level.navCellSize;
    settings.maxGridCells = kMaxNavGridCells;
    return settings;
}

}  // namespace hideout
