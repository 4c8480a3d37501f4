#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace hideout::test {

/// A fresh empty directory under the system's temporary folder, removed with everything in it
/// when this goes: the one place tests and benchmarks put files, so no two runs share a name.
/// ctest runs every case as its own process, in parallel, so the name is unique across
/// processes as well as within one. Header-only: the benchmarks use it too.
class TempDir {
public:
    /// `prefix` starts the directory's name ("hideout-prefs").
    explicit TempDir(const std::string& prefix = "hideout-test") {
        static std::atomic<int> counter{0};
        std::random_device random;
        _path = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace hideout::test
