#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hideout {

/// The analytics file of the data directory: one JSON object per line, appended, never sent
/// anywhere. Bounded: a line that would take the file past kMaxBytes first moves it aside as
/// `<name>.1` (replacing the older one), so the two together never hold much over 2 MiB.
///
/// A write that fails (full disk, read-only directory) drops that line, says so once on the
/// diagnostic log, and the next line is tried as if nothing had happened; a line is either
/// whole in the file or not there at all. Main thread only.
class AnalyticsLog {
public:
    /// Name of the file inside the data directory.
    static constexpr std::string_view kFileName = "analytics.jsonl";
    /// Size past which the file is rotated.
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    /// Appends to `dir`/analytics.jsonl; nothing is opened until the first line.
    explicit AnalyticsLog(std::filesystem::path dir);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Writes `fields` as one line, after a "time" (UTC, milliseconds) and a "kind". True when
    /// the whole line is in the file.
    bool Append(std::string_view kind, const nlohmann::ordered_json& fields);

    /// The file being written.
    const std::filesystem::path& path() const { return _path; }
    /// Lines dropped because their write failed.
    std::uint64_t dropped() const { return _dropped; }

private:
    bool Open();
    void Close();
    bool Rotate();
    void Fail(const std::string& why);

    std::filesystem::path _path;
    int _fd = -1;
    std::uintmax_t _size = 0;
    std::uint64_t _dropped = 0;
    // Set by the first failure of a run of them: one line per outage, not one per event.
    bool _failing = false;
};

}  // namespace hideout
