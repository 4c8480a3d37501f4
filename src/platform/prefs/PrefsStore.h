#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hideout {

/// Integer preferences under text keys, kept in one SQLite file and mirrored in memory.
/// Reads never touch the disk; every write is committed before it returns, so a crash
/// right after a call loses nothing. Main thread only.
class PrefsStore {
public:
    /// Name of the database file inside the data directory.
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    /// Opens (creating if needed) the store in `dir`; nullptr and a readable `error` on failure.
    /// @warning A file that is not a readable store is renamed aside and replaced by an empty one.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir, std::string& error);
    /// A store without a file: values live as long as the object and every write succeeds.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    /// Retries pending writes one last time before closing.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The value under `key`, or `defaultValue` when there is none.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    /// Whether `key` holds a value.
    bool HasKey(std::string_view key) const;
    /// Stores `value` under `key` and commits it.
    void SetInt(std::string_view key, int32_t value);
    /// Removes `key` and commits the removal; a missing key is not an error.
    void DeleteKey(std::string_view key);
    /// Removes every key and commits the removal.
    /// @warning This is the player's whole progress; only an explicit reset should call it.
    void DeleteAll();

    /// Retries writes that failed earlier; true when nothing is pending afterwards.
    bool Flush();
    /// Whether some change lives only in memory because its write failed.
    bool HasPendingWrites() const { return _pendingDeleteAll || !_pending.empty(); }

    /// Number of keys.
    std::size_t Count() const { return _mirror.size(); }
    /// Every key, sorted bytewise.
    std::vector<std::string> Keys() const;
    /// The database file; empty for an in-memory store.
    const std::filesystem::path& Path() const { return _path; }

    /// Test only: makes every write fail as if the disk were full, until called with false.
    void FailWritesForTesting(bool fail) { _failWritesForTesting = fail; }

private:
    // Transparent so that lookups by string_view do not build a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    template <typename Value>
    using KeyMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class Verdict { Ok, Corrupt, Failed };

    explicit PrefsStore(std::filesystem::path path);

    Verdict Connect(std::string& reason);
    Verdict CheckTableShape(std::string& reason);
    Verdict Load(std::string& reason);
    void Disconnect();

    void Write(std::string_view key, std::optional<int32_t> value);
    void Remember(std::string_view key, std::optional<int32_t> value);
    bool WritePending();
    int Step(sqlite3_stmt* statement);
    int RunSet(std::string_view key, int32_t value);
    int RunDelete(std::string_view key);
    void ReportWriteFailure(int code);
    void ReportWriteSuccess();

    std::filesystem::path _path;
    // Declared before the statements so that they are finalized before it closes.
    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    Statement _begin;
    Statement _commit;

    KeyMap<int32_t> _mirror;
    // Failed writes, coalesced per key (nullopt = deleted). Keys are independent of each
    // other, so once coalesced the only order that matters is a DeleteAll before the rest.
    KeyMap<std::optional<int32_t>> _pending;
    bool _pendingDeleteAll = false;
    bool _failureReported = false;
    bool _failWritesForTesting = false;
};

}  // namespace hideout
