#pragma once

// What the level camera shows of a level, measured on the camera's real pose: shared by the
// camera's tests and its bench.

#include <algorithm>
#include <string>

#include "platform/core/Core.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// Floor, walls and void of a level as the camera sees them.
struct Arena {
    LevelData level;

    /// Reads level `number`'s file; false with `error` set when it cannot.
    bool Load(int number, std::string& error) {
        return LoadLevelFile(LevelFilePath(number), level, error);
    }

    /// Whether the floor point `at` (y = 0) is inside the arena's bounds and, with `onVoid`
    /// false, on a map cell that is not void.
    bool OnFloor(const Vector3& at, bool onVoid) const {
        const Vector2 half = level.groundSize * 0.5f;
        if (at.x < -half.x || at.x > half.x || at.z < -half.y || at.z > half.y) return false;
        if (onVoid) return true;
        const int col =
            std::min(static_cast<int>((at.x + half.x) / level.cellSize), level.grid.width - 1);
        const int row =
            std::min(static_cast<int>((half.y - at.z) / level.cellSize), level.grid.height - 1);
        return level.grid.At(col, row) != ' ';
    }

    /// Whether the ray from `from` along `dir` meets a wall within `length` times `dir`.
    bool HitsWall(const Vector3& from, const Vector3& dir, float length) const {
        const Vector3 to = from + dir * length;
        for (const LevelBox& box : level.walls) {
            if (Math::SegmentMeetsBox(from, to, box.center - box.size * 0.5f,
                                      box.center + box.size * 0.5f)) {
                return true;
            }
        }
        return false;
    }

    /// The share of `camera`'s frame, sampled on a grid of pixels, whose ray lands on neither
    /// a wall nor the arena's floor: sky or ground past the arena's bounds, and with
    /// `countVoid` also the void (open water on a water map) inside them.
    float OffArenaShare(const Camera& camera, bool countVoid = false) const {
        constexpr int kColumns = 27;
        constexpr int kRows = 48;
        const Vector3 eye = camera.transform().position();
        int off = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const Vector3 pixel((col + 0.5f) * Screen::width() / kColumns,
                                    (row + 0.5f) * Screen::height() / kRows, 1.0f);
                const Vector3 dir = camera.ScreenToWorldPoint(pixel) - eye;
                // Looking up, the sky; the walls stand well within a far-off ray's reach.
                const bool down = dir.y < -1e-6f;
                const float floorDistance = down ? -eye.y / dir.y : 1.0e3f;
                if (HitsWall(eye, dir, floorDistance)) continue;
                if (down && OnFloor(eye + dir * floorDistance, !countVoid)) continue;
                ++off;
            }
        }
        return static_cast<float>(off) / (kColumns * kRows);
    }
};

/// The shot the main camera shows now, "" during a glide between shots.
inline std::string SettledShot(const Camera& camera) {
    const CameraBrain* brain = camera.GetComponent<CameraBrain>();
    if (!brain || brain->isBlending() || !brain->ActiveVirtualCamera()) return "";
    return brain->ActiveVirtualCamera()->gameObject().name();
}

/// The root of the character that carries the AI seeker's tag, or nullptr.
inline Transform* Seeker() {
    GameObject* part = GameObject::FindWithTag("Seeker");
    if (!part) return nullptr;
    Transform* t = &part->transform();
    while (t->parent() && t->parent()->gameObject().CompareTag("Seeker")) t = t->parent();
    return t;
}

/// Where `at` is in `camera`'s view: in front and inside the frame.
inline bool InView(const Camera& camera, const Vector3& at) {
    const Vector3 v = camera.WorldToViewportPoint(at);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

/// The width of ground (y = 0) the camera shows across the screen's row through `at`'s
/// feet; 0 when that row looks above the horizon.
inline float FloorWidthAt(const Camera& camera, const Vector3& at) {
    const Vector3 feet = camera.WorldToScreenPoint(Vector3(at.x, 0.0f, at.z));
    if (feet.z <= 0.0f) return 0.0f;
    const Vector3 eye = camera.transform().position();
    Vector3 ends[2];
    for (int side = 0; side < 2; ++side) {
        const Vector3 pixel(side == 0 ? 0.0f : static_cast<float>(Screen::width()), feet.y, 1.0f);
        const Vector3 dir = camera.ScreenToWorldPoint(pixel) - eye;
        if (dir.y >= -1e-6f) return 0.0f;
        ends[side] = eye + dir * (-eye.y / dir.y);
    }
    return glm::length(ends[1] - ends[0]);
}

}  // namespace hideout
