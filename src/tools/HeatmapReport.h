#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "scenes/LevelFile.h"
#include "tools/SightCoverage.h"

namespace hideout {

/// An RGB picture, row after row from the top.
struct HeatmapImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

/// Pixels per map cell in the picture.
inline constexpr int kHeatmapCellPixels = 20;

/// The level from above (walls, doors, portals, coins, chests, pick-ups, paint) with each
/// cell's share of round time in sight laid over it on a colour scale, a title and a legend.
HeatmapImage DrawHeatmap(const LevelData& level, const SightCoverage& coverage,
                         const std::string& title);
/// The picture's pixel at the centre of map cell (`col`, `row`).
void HeatmapCellPixel(int col, int row, int& x, int& y);

/// The --heatmap tool: plays `options.seeds` (default 5) bot rounds of level
/// `*options.heatmap` in Seek and as many in Hide, in worker processes, and writes the
/// picture as a PNG (`options.out`, default heatmap-N.png). One line on `out` says what was
/// drawn. Returns the exit code: 1 when the level will not load, the picture cannot be written
/// or the run was interrupted.
int RunHeatmap(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hideout
