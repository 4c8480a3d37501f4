#pragma once

#include <filesystem>
#include <string_view>

namespace hideout::test {

/// A path under the temporary directory named after `prefix`, the process and the running
/// test, with nothing there yet: each test, and each of parallel runs, gets its own.
std::filesystem::path FreshTestDir(std::string_view prefix);

}  // namespace hideout::test
