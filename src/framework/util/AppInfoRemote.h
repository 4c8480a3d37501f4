#pragma once

#include <string>

namespace hideout {

/// The app's version on each phone platform, as a remote setting would give it. Nothing
/// reads it yet.
struct AppInfoRemote {
    std::string AndroidVersion = "1.0.0";
    std::string IOSVersion = "1.0.0";
};

}  // namespace hideout
