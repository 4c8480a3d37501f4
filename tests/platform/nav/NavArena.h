#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/Nav.h"

namespace hideout::test {

// A 30 x 30 floor at y = 0 with one of each thing our levels are made of:
//  - a wall 1 thick and 10 long across x = 5 (z from -5 to 5);
//  - a barrier along z = 10 with a 1-unit gap at x = 0, the narrowest corridor we build;
//  - a closed 8 x 8 room centred on (-8, -8) whose inside is walkable but cut off;
//  - a 4 x 1 box at (9, -10) turned 45 degrees.
// The open floor around the origin (x from -3.5 to 4, z from -3.5 to 9) is where agents run.
namespace arena {
inline const Vector3 kTurnedCentre{9, 0, -10};
}  // namespace arena

inline NavMeshSource ArenaSource() {
    NavMeshSource source;
    source.ground.center = Vector3(0.0f);
    source.ground.sizeX = 30.0f;
    source.ground.sizeZ = 30.0f;
    auto box = [&](Vector3 centre, Vector3 size, float yaw = 0.0f) {
        source.obstacles.push_back({centre, size, yaw});
    };
    box({5, 1, 0}, {1, 2, 10});
    box({-8, 1, 10}, {15, 2, 1});  // x from -15.5 to -0.5
    box({8, 1, 10}, {15, 2, 1});   // x from 0.5 to 15.5
    box({-8, 1, -4.25f}, {8, 2, 0.5f});
    box({-8, 1, -11.75f}, {8, 2, 0.5f});
    box({-11.75f, 1, -8}, {0.5f, 2, 8});
    box({-4.25f, 1, -8}, {0.5f, 2, 8});
    box({9, 1, -10}, {4, 2, 1}, 45.0f);
    return source;
}

// A floor of 1-unit cells drawn as text: '#' is a wall cell 2 high, anything else floor. Row 0
// is the far (+z) edge and the floor is centred on the origin, as in the level files.
struct GridArena {
    std::vector<std::string> rows;

    float width() const { return static_cast<float>(rows.front().size()); }
    float depth() const { return static_cast<float>(rows.size()); }
    Vector3 Cell(int col, int row) const {
        return {col + 0.5f - width() * 0.5f, 0.0f, depth() * 0.5f - row - 0.5f};
    }
    NavMeshSource Source() const {
        NavMeshSource source;
        source.ground.center = Vector3(0.0f);
        source.ground.sizeX = width();
        source.ground.sizeZ = depth();
        for (size_t row = 0; row < rows.size(); ++row) {
            for (size_t col = 0; col < rows[row].size(); ++col) {
                if (rows[row][col] != '#') continue;
                const Vector3 at = Cell(static_cast<int>(col), static_cast<int>(row));
                source.obstacles.push_back({at + Vector3(0, 1, 0), {1, 2, 1}, 0.0f});
            }
        }
        return source;
    }
};

// Two rooms joined by a corridor one cell wide, with a dead-end side corridor off it: the
// narrowest ways our levels have.
inline GridArena CorridorArena() {
    return {{
        "#############",
        "#...#####...#",
        "#...........#",
        "#...###.#...#",
        "#...###.#...#",
        "#######.#####",
        "#######.#####",
        "#############",
    }};
}

inline float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace hideout::test
