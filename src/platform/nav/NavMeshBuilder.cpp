#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace hideout::detail {

void NavMeshData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

namespace {

// Recast reports failures through its context; we keep the last error for the caller.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(false) { enableLog(true); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Largest grid side we accept: Detour stores vertex positions as 16-bit voxel coordinates,
// and a side this long is already far beyond any arena we ship.
constexpr int kMaxGridSide = 8192;

std::string CheckSettings(const NavMeshBuildSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
        return "cellSize and cellHeight must be above 0";
    if (s.maxGridCells < 1) return "maxGridCells must be at least 1";
    if (!(s.agentHeight > 0.0f)) return "agentHeight must be above 0";
    if (!(s.agentRadius >= 0.0f) || !(s.maxClimb >= 0.0f))
        return "agentRadius and maxClimb must not be negative";
    if (std::ceil(s.agentRadius / s.cellSize) >= 255.0f)
        return "agentRadius is more than 254 cells: raise cellSize";
    if (!(s.maxSlope >= 0.0f && s.maxSlope < 90.0f)) return "maxSlope must be in [0, 90)";
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > DT_VERTS_PER_POLYGON)
        return "maxVertsPerPoly must be in [3, 6]";
    if (s.regionMinSize < 0 || s.regionMergeSize < 0 || !(s.edgeMaxLength >= 0.0f) ||
        !(s.edgeMaxError >= 0.0f) || !(s.detailSampleDistance >= 0.0f) ||
        !(s.detailSampleMaxError >= 0.0f))
        return "region, edge and detail settings must not be negative";
    return {};
}

}  // namespace

bool BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& s, NavMeshData& out,
                      std::string& error) {
    error.clear();
    const NavMeshGround& ground = source.ground;
    if (!(ground.sizeX > 0.0f) || !(ground.sizeZ > 0.0f)) {
        error = "the ground is empty: its sizeX and sizeZ must be above 0";
        return false;
    }
    if (error = CheckSettings(s); !error.empty()) return false;
    for (size_t i = 0; i < source.obstacles.size(); ++i) {
        const Vector3& size = source.obstacles[i].size;
        if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(size.z > 0.0f)) {
            error = "obstacle " + std::to_string(i) + " has a size that is not above 0";
            return false;
        }
    }

    const float x0 = ground.center.x - ground.sizeX * 0.5f;
    const float x1 = ground.center.x + ground.sizeX * 0.5f;
    const float z0 = ground.center.z - ground.sizeZ * 0.5f;
    const float z1 = ground.center.z + ground.sizeZ * 0.5f;
    const float floorY = ground.center.y;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = s.maxVertsPerPoly;
    cfg.detailSampleDist =
        s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    // The floor lands in the top of the voxel it falls in; starting the field just under two
    // voxels below it puts the walkable surface a twentieth of a voxel above the real floor,
    // so agents stand where the ground is drawn.
    float top = floorY + s.agentHeight;
    for (const NavMeshObstacle& o : source.obstacles) top = std::max(top, o.center.y + o.size.y);
    cfg.bmin[0] = x0;
    cfg.bmin[1] = floorY - 1.95f * s.cellHeight;
    cfg.bmin[2] = z0;
    cfg.bmax[0] = x1;
    cfg.bmax[1] = top + s.cellHeight;
    cfg.bmax[2] = z1;
    // Sized in doubles first: a huge ground over a tiny cell overflows Recast's int sizes.
    const double columns = std::round((x1 - x0) / s.cellSize);
    const double rows = std::round((z1 - z0) / s.cellSize);
    if (columns > kMaxGridSide || rows > kMaxGridSide ||
        columns * rows > static_cast<double>(s.maxGridCells)) {
        error = "the ground is too large for cellSize " + std::to_string(s.cellSize) + " (" +
                std::to_string(static_cast<long long>(columns)) + " x " +
                std::to_string(static_cast<long long>(rows)) + " cells, more than " +
                (columns > kMaxGridSide || rows > kMaxGridSide
                     ? std::to_string(kMaxGridSide) + " on a side"
                     : std::to_string(s.maxGridCells) + " in all") +
                ")";
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the ground is smaller than one cell";
        return false;
    }

    BuildContext ctx;
    auto fail = [&](const char* step) {
        error = std::string("navmesh build failed at ") + step;
        if (!ctx.lastError.empty()) error += ": " + ctx.lastError;
        return false;
    };

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("the height field");

    const float verts[] = {x0, floorY, z0, x1, floorY, z0, x1, floorY, z1, x0, floorY, z1};
    const int tris[] = {0, 3, 2, 0, 2, 1};  // wound so their normals point up
    unsigned char areas[2] = {RC_NULL_AREA, RC_NULL_AREA};
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb))
        return fail("rasterising the ground");

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the compact height field");
    solid.reset();

    // Obstacles are cut out of the floor rather than voxelised: a wall's top would otherwise
    // become an island of walkable ground that queries inside the wall would snap to. Floor
    // voxels are cut where the box overlaps the agent's height above them.
    for (const NavMeshObstacle& o : source.obstacles) {
        const float yaw = o.yawDegrees * Math::Deg2Rad;
        const float c = std::cos(yaw), sn = std::sin(yaw);
        const float hx = o.size.x * 0.5f, hz = o.size.z * 0.5f;
        const float corners[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            // A turn by yaw about +y takes local (x, z) to (x cos + z sin, -x sin + z cos).
            poly[i * 3 + 0] = o.center.x + corners[i][0] * c + corners[i][1] * sn;
            poly[i * 3 + 1] = o.center.y;
            poly[i * 3 + 2] = o.center.z - corners[i][0] * sn + corners[i][1] * c;
        }
        const float bottom = o.center.y - o.size.y * 0.5f;
        const float boxTop = o.center.y + o.size.y * 0.5f;
        rcMarkConvexPolyArea(&ctx, poly, 4, bottom - s.agentHeight, boxTop, RC_NULL_AREA, *chf);
    }

    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("eroding by the agent radius");
    // Watershed regions, though monotone ones build in two thirds of the time: the long thin
    // polygons of a monotone mesh change how the characters walk enough to move the bot's
    // win rates by 4 to 11 points and to freeze hiders four times as often. The cache makes
    // the build a first-open cost only.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the regions");

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the contours");
    std::unique_ptr<rcPolyMesh, FreePolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
        return fail("the polygons");
    if (mesh->npolys == 0) {
        error =
            "nothing is walkable: the obstacles cover the ground, or it is narrower than "
            "twice the agent radius";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detailMesh(rcAllocPolyMeshDetail());
    if (!detailMesh || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *detailMesh))
        return fail("the detail mesh");
    chf.reset();
    contours.reset();

    // One area so far; a polygon's flags carry its area's bit so that an area mask is
    // simply the query filter's include flags.
    for (int i = 0; i < mesh->npolys; ++i) {
        if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->areas[i] = NavMesh::WalkableArea;
        mesh->flags[i] = static_cast<unsigned short>(1u << mesh->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detailMesh->meshes;
    params.detailVerts = detailMesh->verts;
    params.detailVertsCount = detailMesh->nverts;
    params.detailTris = detailMesh->tris;
    params.detailTriCount = detailMesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "navmesh build failed at the Detour data (too many vertices or polygons?)";
        return false;
    }
    out.bytes.reset(data);
    out.size = size;
    out.polygonCount = mesh->npolys;
    return true;
}

}  // namespace hideout::detail
