#pragma once

#include <string>

namespace hideout {

/// Paths and file URLs of the app's own folders.
class PathHelper {
public:
    /// `fileName` in the folder the app saves to (the data directory).
    static std::string GetLocalPath(const std::string& fileName);
    /// `fileName` in the app's cache folder ($XDG_CACHE_HOME/hideout, else ~/.cache/hideout).
    static std::string GetTempPath(const std::string& fileName);
    /// "file://" + `path`.
    static std::string loadUrl(const std::string& path);
    /// Where files packed inside a phone package would be: "jar:file://" + the folder of the
    /// shipped files + "!/assets/".
    static std::string StreamingURL();
};

}  // namespace hideout
