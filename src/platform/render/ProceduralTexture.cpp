/*
 * Paints small repeating RGBA tiles by arithmetic alone. Pixels is the way in: its first call
 * builds the whole set, and later calls only pick from it. Generate walks a tile and asks Sample
 * for the colour at each pixel's centre, then Byte turns the floats into bytes. Tiles join without
 * a seam because each pattern repeats a whole number of times across N pixels, so a changed
 * frequency or cell count has to stay whole.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Math.h"

namespace hideout {

namespace {

constexpr int N = ProceduralTexture::kSize;

// Eases from 0 to 1 between the edges, flat at both ends; the edges must differ, since their
// distance divides. Smooth(1.5, 3, 2.25) has t = 0.5 and gives 0.5.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float v) {
    // Adding 0.5 before the cast rounds to nearest instead of down: 0.5 becomes 128, and 1.0
    // becomes 255.5, cut to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Distance in pixels from x to the nearest multiple of `period`, wrapping.
float EdgeDistance(float x, float period) {
    // Expects x at or above 0, as fmod keeps the sign. For x = 70.5 and period 64, m is 6.5 and
    // the other side is 57.5 away, so 6.5 wins.
    const float m = std::fmod(x, period);
    return std::min(m, period - m);
}

// A lattice of random heights that wraps every `cells` cells, so the tile repeats.
float LatticeNoise(float u, float v, int cells, uint32_t seed) {
    auto hash = [&](int x, int y) {
        // The double remainder folds any index into 0..cells-1: with 8 cells, 8 becomes 0 and -1
        // becomes 7. That makes the right edge use the left edge's heights. The products are
        // unsigned, so overflow wraps harmlessly.
        uint32_t h = static_cast<uint32_t>((x % cells + cells) % cells) * 73856093u ^
                     static_cast<uint32_t>((y % cells + cells) % cells) * 19349663u ^ seed;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const float x = u * cells;
    const float y = v * cells;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    // Easing the fractions flattens the slope at lattice lines, which would otherwise show as
    // creases.
    const float fx = Smooth(0.0f, 1.0f, x - x0);
    const float fy = Smooth(0.0f, 1.0f, y - y0);
    const float a = hash(x0, y0) + (hash(x0 + 1, y0) - hash(x0, y0)) * fx;
    const float b = hash(x0, y0 + 1) + (hash(x0 + 1, y0 + 1) - hash(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Grey-scale patterns stay near white so the material's colour reads true; only the Water tile
// carries a tint of its own.
std::array<float, 3> Sample(TextureKind kind, int px, int py) {
    // Sampling at centres keeps the step across the tile's border, from 127.5 to the next tile's
    // 0.5, at one pixel like the others.
    const float x = px + 0.5f;
    const float y = py + 0.5f;
    const float u = x / N;
    const float v = y / N;
    switch (kind) {
        case TextureKind::None:
            return {1.0f, 1.0f, 1.0f};
        case TextureKind::Checker: {
            // Squares are 64 pixels wide: px = 70, py = 10 gives 1 + 0, an odd and so darker
            // square.
            const bool odd = ((px / (N / 2)) + (py / (N / 2))) % 2 == 1;
            // A soft seam between squares keeps them from shimmering when the tile is small.
            const float seam =
                1.0f -
                Smooth(0.0f, 1.5f, std::min(EdgeDistance(x, N / 2.0f), EdgeDistance(y, N / 2.0f)));
            const float g = (odd ? 0.84f : 1.0f) - 0.04f * seam;
            return {g, g, g};
        }
        case TextureKind::Stripes: {
            // Moving a full tile along x or y adds exactly 4, so the fraction is unchanged and the
            // diagonals meet.
            const float band = std::fmod((x + y) / N * 4.0f, 1.0f);
            // The first factor darkens the band and the second lightens it again before it wraps
            // from 1 to 0, leaving both edges soft.
            const float g =
                1.0f - 0.16f * Smooth(0.45f, 0.5f, band) * (1.0f - Smooth(0.95f, 1.0f, band));
            return {g, g, g};
        }
        case TextureKind::Noise: {
            // Cells of 16 and of 4 pixels are mixed; the weights add up to 1, so n stays in 0..1
            // and g in 0.8..1.
            const float n =
                0.65f * LatticeNoise(u, v, 8, 0x9e37u) + 0.35f * LatticeNoise(u, v, 32, 0x85ebu);
            const float g = 0.8f + 0.2f * n;
            return {g, g, g};
        }
        case TextureKind::Water: {
            const float a = std::sin(Math::TwoPi * (2.0f * u + 0.35f * std::sin(Math::TwoPi * v)));
            const float b =
                std::sin(Math::TwoPi * (2.0f * v + 0.35f * std::sin(Math::TwoPi * u + 1.3f)));
            // a + b lies in -2..2, so ridge lies in 0..1 and peaks where the waves cancel. The
            // tenth power then thins the peak to a line: 0.9 falls to about 0.35.
            const float ridge = 1.0f - std::abs(a + b) * 0.5f;
            const float line = std::pow(ridge, 10.0f);
            const float swell = 0.5f + 0.5f * std::sin(Math::TwoPi * (u + v));
            const float base = 0.8f + 0.06f * swell;
            // Sums can pass 1 (red reaches 0.86 + 0.25 = 1.11); Byte clips them.
            return {base + 0.25f * line, base + 0.2f * line, base + 0.12f * line + 0.05f};
        }
        case TextureKind::Grid: {
            const float d = std::min(EdgeDistance(x, N / 2.0f), EdgeDistance(y, N / 2.0f));
            const float grout = 1.0f - Smooth(1.5f, 3.0f, d);
            // A faint highlight inside each tile gives it a little bevel.
            const float bevel = 0.03f * (1.0f - Smooth(3.0f, 8.0f, d));
            // On a line this is 0.97 + 0.03 - 0.27 = 0.73; 3 pixels away it peaks at 1.0, and from
            // 8 pixels on it settles at 0.97.
            const float g = 0.97f + bevel - 0.27f * grout;
            return {g, g, g};
        }
    }
    return {1.0f, 1.0f, 1.0f};
}

std::vector<uint8_t> Generate(TextureKind kind) {
    std::vector<uint8_t> pixels(static_cast<size_t>(N) * N * 4);
    for (int py = 0; py < N; ++py) {
        for (int px = 0; px < N; ++px) {
            const auto rgb = Sample(kind, px, py);
            // Four bytes per pixel, row by row: px = 2, py = 1 starts at (128 + 2) * 4 = 520.
            uint8_t* p = &pixels[(static_cast<size_t>(py) * N + px) * 4];
            p[0] = Byte(rgb[0]);
            p[1] = Byte(rgb[1]);
            p[2] = Byte(rgb[2]);
            p[3] = 255;
        }
    }
    return pixels;
}

}  // namespace

const std::vector<uint8_t>& ProceduralTexture::Pixels(TextureKind kind) {
    // A function-local static is initialised once even when threads race here. The loop casts
    // 0..kKindCount-1 to kinds, so the enumerators must stay consecutive from 0 and match the
    // count.
    static const std::array<std::vector<uint8_t>, kKindCount> tiles = [] {
        std::array<std::vector<uint8_t>, kKindCount> made;
        for (int k = 0; k < kKindCount; ++k) made[k] = Generate(static_cast<TextureKind>(k));
        return made;
    }();
    // An out-of-range kind gets the nearest end of the array: 9 yields the last tile, not white.
    return tiles[std::clamp(static_cast<int>(kind), 0, kKindCount - 1)];
}

}  // namespace hideout
