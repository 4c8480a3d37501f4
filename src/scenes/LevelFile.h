#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hideout {

/// Number of levels the game ships, level_01.json to level_30.json.
inline constexpr int kLevelCount = 30;

/// Largest level file read; a hostile or broken file stays cheap to refuse.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;
/// Most map cells along either side.
inline constexpr int kMaxMapCells = 80;
/// Fewest level characters (`E`) a round needs: a seeker and enough hiders to hunt.
inline constexpr int kMinCharacters = 5;
/// Most level characters, what a phone can run the AI for.
inline constexpr int kMaxCharacters = 16;
/// Longest level name, in bytes of UTF-8.
inline constexpr int kMaxLevelNameBytes = 64;

/// Most voxel columns a level's navmesh grid may have, (map width x cellSize / navCellSize) x
/// (map height x cellSize / navCellSize): building 1000 x 1000 takes about 0.4 s and 46 MB on a
/// desktop, what a phone can afford while a level opens. The shipped levels stay under 160000.
inline constexpr long kMaxNavGridCells = 1000 * 1000;

/// Height of every wall box, in world units; walls are a fixed height whatever the cell size.
inline constexpr float kWallHeight = 2.0f;
/// How tall walls and door leaves are drawn: waist-high, so that from the camera high over
/// a portrait screen the floor between them reads. What they block (sight, paths, bodies)
/// stands kWallHeight whatever is drawn.
inline constexpr float kDrawnWallHeight = 1.1f;

/// A pick-up's effect.
enum class PickUpKind {
    Speed,        ///< `S`: runs faster for a while
    IgnoredWall,  ///< `W`: walks through walls for a while
};

/// The axis of the wall line a door sits in: its leaves span that axis, and one walks through
/// it along the other.
enum class DoorAxis {
    X,  ///< walls to its -x and +x: one walks through along z
    Z,  ///< walls to its -z and +z: one walks through along x
};

/// An axis-aligned solid box in world units, from a merged rectangle of `#` cells.
struct LevelBox {
    /// Centre; y is half the height, so the box stands on the ground.
    Vector3 center{0.0f};
    /// Full extent along each axis.
    Vector3 size{0.0f};
};

/// A doorway: a straight run of 1 to 3 `D` cells closed by walls at both ends, with a
/// two-leaf door in it.
struct LevelDoor {
    /// Centre of the run on the ground (y = 0).
    Vector3 position{0.0f};
    /// Which wall line it sits in.
    DoorAxis wallAxis = DoorAxis::X;
    /// Opening width in world units (cells * cellSize).
    float width = 1.0f;
    /// Number of `D` cells, 1..3.
    int cells = 1;
};

/// One end of a portal; its partner is the other portal with the same pair.
struct LevelPortal {
    /// On the ground (y = 0).
    Vector3 position{0.0f};
    /// The digit of the map, 1..9.
    int pair = 1;
};

/// A pick-up lying on the ground.
struct LevelPickUp {
    /// On the ground (y = 0).
    Vector3 position{0.0f};
    /// What it does.
    PickUpKind kind = PickUpKind::Speed;
};

/// The map as written: `cells[row * width + col]` holds the legend character, row 0 the far
/// (+z) edge, column 0 the -x edge.
struct LevelGrid {
    /// Cells per row, 1..80.
    int width = 0;
    /// Rows, 1..80.
    int height = 0;
    /// Row after row.
    std::vector<char> cells;

    /// The character at (`col`, `row`), or ' ' (void) outside the map.
    char At(int col, int row) const {
        return col < 0 || row < 0 || col >= width || row >= height ? ' ' : cells[row * width + col];
    }
};

/// A loaded level: its settings and everything placed in it, in world coordinates (y-up, ground
/// at y = 0, the ground centred on the origin). Lists are in map order, row by row from row 0.
struct LevelData {
    /// Shown in the level list; 1..64 bytes, no control characters.
    std::string name;
    /// A water map: the ground is water and the void around the decks is open sea.
    bool water = false;
    /// In Seek, hiders to catch to win; 1..number of characters. Default 4.
    int targetCatchEnemy = 4;
    /// Seconds the hiders get before the seeker starts; 0..60. Default 5.
    int timeToHide = 5;
    /// Round length in seconds; 5..600. Default 20.
    int endAfterSeconds = 20;
    /// Index into the game's palette of ground/wall/fog schemes; 0..7. Default 0.
    int colorScheme = 0;
    /// World units per map cell; 0.5..4. Default 1.
    float cellSize = 1.0f;
    /// Navigation: radius of a walking character, world units; 0.1..1, below cellSize / 2.
    float agentRadius = 0.4f;
    /// Navigation: height of a walking character, world units; 0.5..4. Default 2.
    float agentHeight = 2.0f;
    /// Navigation: voxel size of the mesh build, world units; 0.02..0.5, at most agentRadius.
    float navCellSize = 0.1f;

    /// Ground extent: x = width * cellSize, y = height * cellSize (the world z extent).
    Vector2 groundSize{0.0f};
    /// `#` runs merged into few boxes, each kWallHeight tall.
    std::vector<LevelBox> walls;
    /// Void cells (` `) merged the same way: no ground there, so they block walking.
    std::vector<LevelBox> voids;
    /// The `#` cells beside void or the map's edge (diagonals too), merged again on their own:
    /// the arena's rim, kept solid when the other walls let characters through.
    std::vector<LevelBox> rim;
    /// `D` runs.
    std::vector<LevelDoor> doors;
    /// `1`..`9`, two of each digit used.
    std::vector<LevelPortal> portals;
    /// `~` paint puddles.
    std::vector<Vector3> paints;
    /// `c` coins.
    std::vector<Vector3> coins;
    /// `C` chests.
    std::vector<Vector3> chests;
    /// `S` and `W`.
    std::vector<LevelPickUp> pickUps;
    /// `P`.
    Vector3 playerStart{0.0f};
    /// `E`, 5..16 of them.
    std::vector<Vector3> characterSpawns;
    /// The map itself.
    LevelGrid grid;

    /// World position (on the ground) of the centre of cell (`col`, `row`).
    Vector3 CellCenter(int col, int row) const;
};

/// Voxel columns along x and z of the navmesh grid of `grid` at `cellSize` and `navCellSize`.
Vector2 NavGridSize(const LevelGrid& grid, float cellSize, float navCellSize);

/// Reads and checks the level file at `path`. On failure `error` is one line,
/// `path:line:column: what is wrong` (or `path: cannot read: why`), and `out` is left empty.
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error);

/// Checks the level text `text`, naming it `fileName` in the error; as LoadLevelFile.
bool ParseLevel(std::string_view text, const std::string& fileName, LevelData& out,
                std::string& error);

/// `<data dir>/levels/level_NN.json` for `level` 1..30, in ShippedDataPath().
std::string LevelFilePath(int level);

}  // namespace hideout
