#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hideout {

/// How the walkable surface is voxelised, eroded and turned into polygons, and how many
/// agents the crowd on top of it can hold. The defaults suit our arenas: flat floors up to
/// about 60 x 60 units with 1-unit corridors between walls.
struct NavMeshBuildSettings {
    /// Radius of the characters the mesh is cut for: walkable ground keeps this far from
    /// walls and from the ground's edge. Units, >= 0.
    float agentRadius = 0.4f;
    /// Clearance a character needs above the floor. Units, > 0. Also how far above or below
    /// the floor a point may be and still count as on the mesh.
    float agentHeight = 2.0f;
    /// Highest step a character walks up. Units, >= 0.
    float maxClimb = 0.4f;
    /// Steepest walkable slope. Degrees, 0..89.
    float maxSlope = 45.0f;
    /// Horizontal voxel size. Units, > 0. 0.1 keeps a 1-unit corridor open for a 0.4 radius
    /// (4 voxels of erosion on each side leave 2 voxels); coarser cells close such gaps.
    float cellSize = 0.1f;
    /// Vertical voxel size. Units, > 0.
    float cellHeight = 0.1f;
    /// Most voxel columns (grid width x height) the build may use: a larger grid is refused
    /// before anything is allocated, since time and memory grow with it. >= 1.
    long maxGridCells = 4L * 1024 * 1024;
    /// Islands of walkable ground smaller than this squared are dropped. Voxels, >= 0.
    int regionMinSize = 8;
    /// Regions smaller than this squared merge into a neighbour when they can. Voxels, >= 0.
    int regionMergeSize = 20;
    /// Longest polygon edge along the mesh's border; 0 for no limit. Units, >= 0.
    float edgeMaxLength = 12.0f;
    /// How far a simplified border may stray from the voxel outline. Voxels, >= 0.
    float edgeMaxError = 1.3f;
    /// Corners per navmesh polygon. 3..6.
    int maxVertsPerPoly = 6;
    /// Spacing of the height samples on each polygon, in voxels; below 0.9 only the polygon
    /// corners are used (enough for flat floors). >= 0.
    float detailSampleDistance = 6.0f;
    /// How far the detail surface may stray from the voxel heights. Voxels of height, >= 0.
    float detailSampleMaxError = 1.0f;
    /// Agents the crowd holds at once; agents beyond it stay off the mesh. 1..1024.
    int maxAgents = 64;
    /// Largest radius an agent may have. Units, > 0.
    /// @warning Agents with a larger radius miss some neighbours in avoidance.
    float maxAgentRadius = 1.0f;
};

/// The floor of an arena: a horizontal rectangle.
struct NavMeshGround {
    /// Centre of the rectangle; its y is the floor height.
    Vector3 center{0.0f};
    /// Extent along x. Units, > 0.
    float sizeX = 0.0f;
    /// Extent along z. Units, > 0.
    float sizeZ = 0.0f;
};

/// A box that blocks walking wherever it overlaps the space a character needs above the
/// floor, however low it is (our arenas have no steps to climb onto).
struct NavMeshObstacle {
    /// Centre of the box.
    Vector3 center{0.0f};
    /// Full extents along the box's own x, y and z. Units, > 0.
    Vector3 size{1.0f};
    /// Turn about the world up axis. Degrees.
    float yawDegrees = 0.0f;
};

/// What a navmesh is built from.
struct NavMeshSource {
    /// The floor; an empty one (a size of 0) fails the build.
    NavMeshGround ground;
    /// Walls and props standing on it, in any order.
    std::vector<NavMeshObstacle> obstacles;
};

/// How far a path gets.
enum class NavMeshPathStatus {
    /// The path ends at the requested target.
    PathComplete,
    /// The path ends at the reachable point nearest the target (the target is in a wall,
    /// off the mesh, or in a part of the mesh the start is not connected to).
    PathPartial,
    /// No path: the start is not on the mesh (or there is no mesh).
    PathInvalid,
};

/// The result of NavMesh::CalculatePath; reuse one object to keep queries allocation-free.
struct NavMeshPath {
    /// How far the last query got.
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Straight-line waypoints on the mesh from the start to the path's end, both included.
    std::vector<Vector3> corners;
    /// Empties the corners (keeping their capacity) and marks the path invalid.
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// The current engine's navmesh: built from an arena's floor and walls, queried for paths,
/// and walked on by NavMeshAgents. One per engine; it goes with the engine and outlives scene
/// loads, so a level builds its own when it loads.
/// @warning Main thread only: queries share preallocated buffers.
class NavMesh {
public:
    NavMesh() = delete;

    /// Every area: the mask to pass when no area is excluded.
    static constexpr int AllAreas = -1;
    /// Area index of ordinary walkable ground (bit 0 of an area mask).
    static constexpr int WalkableArea = 0;
    /// How far (horizontally) a point may be from the mesh and still count as on it, for the
    /// start of a path.
    static constexpr float kOnMeshTolerance = 0.5f;
    /// How far (horizontally) an agent being placed or warped is moved to reach the mesh.
    static constexpr float kSnapDistance = 2.0f;

    /// Builds a navmesh from `source` and makes it the current engine's, replacing any
    /// earlier one; agents leave the old mesh and join the new one where they stand.
    /// On failure returns false with the reason in `error` and keeps the earlier mesh.
    /// With a cache directory set, data built earlier from the same source and settings is
    /// read from there instead of built again, and fresh builds are stored there.
    static bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                      std::string& error);
    /// Where the current engine keeps built navmeshes between runs; empty (the default) keeps
    /// none. A missing, stale or damaged entry is rebuilt and rewritten without a word: the
    /// cache only ever saves time.
    static void SetCacheDirectory(std::filesystem::path directory);
    /// Whether the last Build took its data from the cache.
    static bool LastBuildWasCached();
    /// Drops the current navmesh; agents stay off the mesh until the next Build.
    static void Clear();
    /// Whether the current engine has a navmesh.
    static bool IsBuilt();

    /// The nearest point on the mesh within `maxDistance` of `point` (straight-line).
    /// Returns false, leaving `onMesh` alone, when there is none.
    static bool SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh);

    /// Finds a path over the areas in `areaMask` (bit i: area i) and fills `path`.
    /// Complete when it ends at `to`; partial when it ends at the reachable point nearest
    /// `to`; invalid when `from` is off the mesh (beyond kOnMeshTolerance). Returns true for
    /// complete and partial paths. Allocates nothing once `path.corners` has grown.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                              NavMeshPath& path);
};

}  // namespace hideout
