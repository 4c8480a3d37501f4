/*
 * Builds a path for the running test and clears whatever an earlier run left there.
 */
#include "support/TestDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace hideout::test {

std::filesystem::path FreshTestDir(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Prefix "save", process 42 and test "Loads" give "save-42-Loads".
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + (info ? info->name() : ""));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace hideout::test
