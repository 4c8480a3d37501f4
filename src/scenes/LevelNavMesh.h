#pragma once

#include "platform/nav/NavMesh.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// The navmesh input of `level`: its ground, with walls and void cells as obstacles.
NavMeshSource NavMeshSourceFor(const LevelData& level);
/// The navmesh build settings of `level` (agent radius and height, voxel size, and the
/// grid bound kMaxNavGridCells).
NavMeshBuildSettings NavMeshSettingsFor(const LevelData& level);

}  // namespace hideout
