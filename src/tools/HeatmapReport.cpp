/*
 * Plays bot rounds in worker processes, sums the time each cell spent in a seeker's sight and
 * paints the sum over the level map as a PNG. RunHeatmap checks the level and the output path
 * first, then hands the jobs to WorkerPool; a job returns its SightCoverage as text, which is read
 * back and added to one total. DrawHeatmap turns the level and that total into pixels through
 * Canvas, which holds the image until Take moves it out. Map cells start below the title strip, an
 * offset that DrawHeatmap and HeatmapCellPixel must keep alike.
 */
#include "tools/HeatmapReport.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

#include "bot/BotRound.h"
#include "platform/core/Quote.h"
#include "platform/render/PngFile.h"
#include "tools/OutputFile.h"
#include "tools/WorkerPool.h"

namespace hideout {

namespace {

constexpr int kCell = kHeatmapCellPixels;
constexpr int kTitleHeight = 36;
constexpr int kLegendHeight = 84;
constexpr int kMinWidth = 460;
constexpr int kDefaultSeeds = 5;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kFloor{232, 228, 220};
constexpr Rgb kWall{58, 64, 76};
constexpr Rgb kVoid{250, 250, 250};
constexpr Rgb kWater{150, 196, 214};
constexpr Rgb kText{20, 20, 20};

// All drawing ends in Blend, which drops pixels outside the image, so shapes and text may run over
// an edge without a check of their own.
class Canvas {
public:
    Canvas(int width, int height) : _image{width, height, {}} {
        // Three bytes a pixel, all 255: whatever is not drawn on stays white.
        _image.rgb.assign(static_cast<size_t>(width * height * 3), 255);
    }
    // Moves each channel from its present value towards `c` by `alpha`: 1 replaces it, while 0.8
    // takes a floor red of 232 towards 215 as 232 - 17 * 0.8 = 218.4, stored as 218.
    void Blend(int x, int y, Rgb c, float alpha = 1.0f) {
        if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return;
        uint8_t* p = &_image.rgb[static_cast<size_t>((y * _image.width + x) * 3)];
        const uint8_t channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            p[i] = static_cast<uint8_t>(std::lround(p[i] + (channels[i] - p[i]) * alpha));
        }
    }
    void Rect(int x, int y, int w, int h, Rgb c, float alpha = 1.0f) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) Blend(i, j, c, alpha);
        }
    }
    void Disc(float cx, float cy, float radius, Rgb c) {
        for (int j = static_cast<int>(cy - radius); j <= static_cast<int>(cy + radius); ++j) {
            for (int i = static_cast<int>(cx - radius); i <= static_cast<int>(cx + radius); ++i) {
                // The pixel's centre is measured, not its corner, so a disc about the middle of a
                // cell comes out symmetric.
                const float dx = static_cast<float>(i) + 0.5f - cx;
                const float dy = static_cast<float>(j) + 0.5f - cy;
                if (dx * dx + dy * dy <= radius * radius) Blend(i, j, c);
            }
        }
    }
    // The small bitmap font, drawn `scale` times its size.
    void Text(int x, int y, const std::string& text, int scale = 2) {
        // A quad takes 64 bytes, so this leaves room for more than four quads a character; the
        // font stops adding quads when the buffer is full, which would cut the text short.
        std::vector<char> buffer(text.size() * 300 + 64);
        const int quads = stb_easy_font_print(0.0f, 0.0f, const_cast<char*>(text.c_str()), nullptr,
                                              buffer.data(), static_cast<int>(buffer.size()));
        const auto* v = reinterpret_cast<const float*>(buffer.data());
        // Each vertex: x, y, z and four colour bytes, 16 bytes; four vertices a quad.
        for (int q = 0; q < quads; ++q) {
            // Sixteen floats make a quad and four a vertex, so `a` is the first corner and `c`,
            // eight floats on, the one diagonally opposite. Those two are enough to fill the
            // rectangle.
            const float* a = v + q * 16;
            const float* c = v + q * 16 + 8;
            Rect(x + static_cast<int>(a[0]) * scale, y + static_cast<int>(a[1]) * scale,
                 static_cast<int>(c[0] - a[0]) * scale, static_cast<int>(c[1] - a[1]) * scale,
                 kText);
        }
    }
    // Must be the last call on a canvas: the width and height stay set when the pixels move out,
    // so a later Blend would pass its bounds check and write into an empty vector.
    HeatmapImage Take() { return std::move(_image); }

private:
    HeatmapImage _image;
};

// Dark blue through cyan and yellow to red: cold to hot, readable on the light floor.
Rgb Heat(double t) {
    static constexpr Rgb kStops[] = {{40, 40, 160}, {30, 170, 220}, {250, 220, 40}, {215, 30, 30}};
    // Stretches 0..1 over the three gaps between the four stops. For example 0.5 becomes 1.5, so i
    // = 1 and f = 0.5, halfway from cyan to yellow: (140, 195, 130).
    t = std::clamp(t, 0.0, 1.0) * 3.0;
    // At t = 1 the product is 3, which would make i + 1 run past the last stop; held at 2, f
    // becomes 1 and the result is exactly the last stop.
    const int i = std::min(2, static_cast<int>(t));
    const double f = t - i;
    auto mix = [f](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * f));
    };
    return {mix(kStops[i].r, kStops[i + 1].r), mix(kStops[i].g, kStops[i + 1].g),
            mix(kStops[i].b, kStops[i + 1].b)};
}

// The small font's per-cent sign reads as a digit; the caption says the unit instead.
std::string Percent(double share) {
    return std::to_string(std::lround(share * 100.0));
}

// `x`, `y` is the cell's top left pixel. Markers are opaque and go on after the heat, so they stay
// readable on a hot cell; a character without a case here draws nothing.
void DrawMarker(Canvas& canvas, char cell, int x, int y) {
    const float cx = static_cast<float>(x) + kCell * 0.5f;
    const float cy = static_cast<float>(y) + kCell * 0.5f;
    switch (cell) {
        case 'D':
            canvas.Rect(x + 2, y + 2, kCell - 4, kCell - 4, Rgb{150, 90, 40});
            // Painting the inside in the floor colour leaves a 3 pixel frame: a 16 pixel square
            // with a 10 pixel hole. It also covers the heat there, so a door shows its share only
            // around the frame.
            canvas.Rect(x + 5, y + 5, kCell - 10, kCell - 10, kFloor);
            break;
        case 'c':
            canvas.Disc(cx, cy, kCell * 0.22f, Rgb{120, 90, 0});
            // The smaller disc over a darker one leaves a thin rim, which keeps the coin visible
            // on a yellow cell.
            canvas.Disc(cx, cy, kCell * 0.16f, Rgb{245, 200, 30});
            break;
        case 'C':
            canvas.Rect(x + 3, y + 5, kCell - 6, kCell - 10, Rgb{110, 60, 20});
            canvas.Rect(x + 3, y + kCell / 2 - 1, kCell - 6, 2, Rgb{245, 200, 30});
            break;
        case '~':
            canvas.Disc(cx - 3, cy, kCell * 0.2f, Rgb{200, 60, 200});
            canvas.Disc(cx + 3, cy + 2, kCell * 0.18f, Rgb{200, 60, 200});
            break;
        case 'S':
        case 'W':
            canvas.Disc(cx, cy, kCell * 0.3f, Rgb{30, 140, 60});
            canvas.Text(x + 6, y + 3, std::string(1, cell), 2);
            break;
        case 'P':
            canvas.Disc(cx, cy, kCell * 0.25f, Rgb{255, 255, 255});
            canvas.Text(x + 6, y + 3, "P", 2);
            break;
        default:
            if (cell >= '1' && cell <= '9') {
                canvas.Disc(cx, cy, kCell * 0.38f, Rgb{110, 40, 170});
                canvas.Disc(cx, cy, kCell * 0.26f, Rgb{230, 210, 250});
                canvas.Text(x + 6, y + 3, std::string(1, cell), 2);
            }
            break;
    }
}

}  // namespace

void HeatmapCellPixel(int col, int row, int& x, int& y) {
    // With 20 pixel cells and a 36 pixel title, cell (2, 1) gives x = 50 and y = 66.
    x = col * kCell + kCell / 2;
    y = kTitleHeight + row * kCell + kCell / 2;
}

HeatmapImage DrawHeatmap(const LevelData& level, const SightCoverage& coverage,
                         const std::string& title) {
    const LevelGrid& grid = level.grid;
    const int mapWidth = grid.width * kCell;
    // Wide enough for the title too.
    const int titleWidth = 12 + 2 * stb_easy_font_width(const_cast<char*>(title.c_str()));
    // The title is drawn at twice the font's size, hence the doubled width, with 6 pixels of
    // margin on either side.
    Canvas canvas(std::max({mapWidth, kMinWidth, titleWidth}),
                  kTitleHeight + grid.height * kCell + kLegendHeight);
    canvas.Text(6, 8, title, 2);
    // The scale runs to the hottest cell, so a level with little coverage still shows where.
    double hottest = 0.0;
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col)
            hottest = std::max(hottest, coverage.Share(col, row));
    }
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            const char cell = grid.At(col, row);
            const int x = col * kCell;
            const int y = kTitleHeight + row * kCell;
            // Walls and the blank cells below leave the loop early, so neither heat nor a marker
            // is drawn on them.
            if (cell == '#') {
                canvas.Rect(x, y, kCell, kCell, kWall);
                continue;
            }
            if (cell == ' ') {
                canvas.Rect(x, y, kCell, kCell, level.water ? kWater : kVoid);
                continue;
            }
            canvas.Rect(x, y, kCell, kCell, kFloor);
            const double share = coverage.Share(col, row);
            // A cell that was never seen keeps the bare floor instead of the scale's dark blue,
            // which sets it apart from one seen briefly. With a hottest share of 0.4, a share of
            // 0.1 is coloured as Heat(0.25).
            if (share > 0.0 && hottest > 0.0)
                canvas.Rect(x, y, kCell, kCell, Heat(share / hottest), 0.8f);
            DrawMarker(canvas, cell, x, y);
        }
    }
    // The legend: the colour scale with its ends, and the markers.
    const int top = kTitleHeight + grid.height * kCell + 8;
    const int barWidth = 200;
    // Dividing by 199 rather than 200 gives the last column exactly 1.0, the colour of the hottest
    // cell.
    for (int i = 0; i < barWidth; ++i)
        canvas.Rect(6 + i, top + 16, 1, 14, Heat(i / (barWidth - 1.0)));
    canvas.Text(6, top + 2, "per cent of round time in a seeker's sight", 1);
    canvas.Text(6, top + 36, "0", 2);
    // The right end is labelled with the hottest share, not 100, because the colours are relative
    // to it; two pictures can use the same red for different shares.
    canvas.Text(6 + barWidth - 36, top + 36, Percent(hottest), 2);
    canvas.Text(290, top + 4, "dark: wall   D: door", 1);
    canvas.Text(290, top + 18, "1-9: portal   c: coin", 1);
    canvas.Text(290, top + 32, "C: chest   ~: paint", 1);
    canvas.Text(290, top + 46, "S W: pick-ups   P: start", 1);
    return canvas.Take();
}

int RunHeatmap(const Options& options, std::ostream& out, std::ostream& err) {
    // Dereferenced without a test, so the caller must have set `options.heatmap`.
    const int level = *options.heatmap;
    const int seeds = options.seeds.value_or(kDefaultSeeds);
    const std::filesystem::path file =
        options.out.value_or("heatmap-" + std::to_string(level) + ".png");
    if (!BotRoundsCanStart(level, level, err)) return 1;
    // Refused before the rounds, not after them.
    if (std::string why; !CanWriteOutput(file, why)) {
        err << "hideout: cannot write the heat map " << Quote(file.native()) << ": " << why << "\n";
        return 1;
    }
    LevelData data;
    std::string error;
    if (!LoadLevelFile(LevelFilePath(level), data, error)) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    static constexpr const char* kRoles[] = {"seek", "hide"};
    SightCoverage total(data);
    int failed = 0;
    // hardware_concurrency may return 0 when the count is unknown, so at least one process is
    // asked for.
    const bool complete = WorkerPool::Run(
        2 * seeds, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())),
        [&](int job) {
            SightCoverage coverage(data);
            // Even jobs play Seek and odd ones Hide, and each pair shares a seed: jobs 4 and 5
            // both use seed 3. Both roles thus cover seeds 1 to `seeds`.
            PlayBotRound(level, kRoles[job % 2], static_cast<uint32_t>(job / 2 + 1), options.skill,
                         [&coverage] { coverage.Sample(); });
            // The job runs in a worker process, where adding to `total` would not reach the
            // parent, so the coverage travels back as a string.
            return coverage.Write();
        },
        [&](int, bool ok, const std::string& answer) {
            // Reading into a fresh object first keeps an answer that cannot be read from leaving
            // half its data in `total`.
            SightCoverage round(data);
            if (ok && round.Read(answer)) {
                total.Add(round);
            } else {
                ++failed;
            }
        });
    // An interrupted run has only some of the seeds, so no picture is made from it.
    if (!complete) {
        err << "hideout: --heatmap interrupted; nothing written\n";
        return 1;
    }
    std::ostringstream title;
    title << "Level " << level << ", " << SkillName(options.skill) << ": " << seeds << " Seek + "
          << seeds << " Hide rounds, " << std::fixed << std::setprecision(0) << total.roundSeconds()
          << " s";
    const HeatmapImage image = DrawHeatmap(data, total, title.str());
    // The rows lie packed without padding, so the stride is three bytes times the width.
    if (!WritePngFile(file, image.width, image.height, image.rgb.data(), image.width * 3, error)) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    // Failed rounds do not hold back the picture, which is already written from the others; they
    // are reported here and turn the exit code to 1.
    if (failed > 0) {
        err << "hideout: " << failed << " of " << 2 * seeds
            << " rounds could not be played (their processes died, or sent nothing for "
            << std::chrono::duration_cast<std::chrono::minutes>(WorkerPool::kSilence).count()
            << " minutes and were killed)\n";
    }
    out << "level " << level << ": " << 2 * seeds - failed << " rounds, " << std::fixed
        << std::setprecision(1) << total.roundSeconds() << " s of play; heat map in "
        << file.native() << "\n";
    return failed > 0 ? 1 : 0;
}

}  // namespace hideout
