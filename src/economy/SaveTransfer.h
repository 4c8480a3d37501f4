#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hideout {

class PrefsStore;
class SaveSchema;

/// The save file a player can carry to another machine: every saved value in one versioned
/// JSON text with a checksum. The format is described in the README ("Saves").
class SaveTransfer {
public:
    /// What the "format" member of every save file says.
    static constexpr const char* kFormat = "hideout-save";
    /// The one version of the format this game writes and reads.
    static constexpr int kVersion = 1;
    /// Larger files are refused unread: a real save is a few kilobytes.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    /// Saved values by key, as a save file holds them.
    using Values = std::vector<std::pair<std::string, int32_t>>;

    /// The text of a save file holding every value of `store` that `schema` knows, sorted by
    /// key. Keys it does not know are left out and named on `warnings`, one line.
    static std::string Write(const PrefsStore& store, const SaveSchema& schema,
                             std::ostream& warnings);
    /// Checks the text of a save file named `file` completely, as Import does: its values in
    /// the order written, or false (and no values) with a one-line `error`,
    /// "file:line:column: what".
    static bool Parse(std::string_view text, std::string_view file, const SaveSchema& schema,
                      Values& values, std::string& error);
    /// Checks `file` completely, as Import does, and gives its values without touching any
    /// store: false with Import's one-line `error`.
    static bool Read(const std::filesystem::path& file, const SaveSchema& schema, Values& values,
                     std::string& error);
    /// Writes Write's text to `file` whole or not at all; false with a one-line `error`.
    static bool Export(const PrefsStore& store, const SaveSchema& schema,
                       const std::filesystem::path& file, std::ostream& warnings,
                       std::string& error);
    /// Checks `file` completely, then copies the store's file aside (its path goes to
    /// `backup`) and makes the store hold exactly the file's values, in one transaction.
    /// Anything wrong: false, `error` is one line ("file:line:column: what" for a fault in the
    /// text), and neither the store nor its file has changed.
    static bool Import(PrefsStore& store, const SaveSchema& schema,
                       const std::filesystem::path& file, std::filesystem::path& backup,
                       std::string& error);
};

}  // namespace hideout
