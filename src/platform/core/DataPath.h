#pragma once

#include <filesystem>

namespace hideout {

/// The folder of the files shipped with the game (the levels, the item catalogue):
/// $HIDEOUT_DATA_DIR when set and not empty, else the one the build names (the source tree's
/// data/), else "data" in the working directory; absolute. Application::dataPath() is this.
std::filesystem::path ShippedDataPath();

}  // namespace hideout
