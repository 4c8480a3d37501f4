#include "platform/core/DataPath.h"

#include <cstdlib>

// The build points this at the source tree's data/; a build without it looks in ./data.
#ifndef HIDEOUT_DATA_DIR
#define HIDEOUT_DATA_DIR "data"
#endif

namespace hideout {

std::filesystem::path ShippedDataPath() {
    const char* env = std::getenv("HIDEOUT_DATA_DIR");
    const std::filesystem::path dir = env && *env ? env : HIDEOUT_DATA_DIR;
    std::error_code ignored;
    return std::filesystem::absolute(dir, ignored);
}

}  // namespace hideout
