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
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hideout {

/// Integer preferences under text keys, kept in one SQLite file and mirrored in memory.
/// Reads never touch the disk; every write is committed before it returns, so a crash
/// right after a call loses nothing. When a write fails (full disk, a lock held by another
/// process) the change is kept in memory and retried later without blocking the caller.
/// Main thread only.
class PrefsStore {
public:
    /// Name of the database file inside the data directory.
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    /// Seconds between two retries of writes that failed.
    static constexpr double kRetryInterval = 1.0;
    /// Milliseconds the last flush at exit, and a command that replaces or copies the whole
    /// store, wait for another copy of the game to finish its write: a stuck lock still does
    /// not look like a hang.
    static constexpr int kExitBusyTimeoutMs = 2000;
    /// Milliseconds opening and anything done during play wait for a lock: another copy's
    /// write takes milliseconds, and a lock held for longer must not hold up the start or
    /// freeze a frame.
    static constexpr int kPlayBusyTimeoutMs = 100;

    /// Hears that saving started failing (`problem` says why, OS reason included) or works
    /// again (`problem` empty). Called once per change of state, not once per write.
    using ProblemHandler = std::function<void(std::string_view problem)>;

    /// Opens (creating if needed) the store in `dir`; nullptr and a readable `error` on failure.
    /// A file that can be read but not written still opens: play goes on from memory and
    /// `saveProblem()` says why nothing is saved (told to `onProblem` at once).
    /// Without `onProblem`, save problems go to the diagnostic log.
    /// @warning A file that is not a readable store is renamed aside and replaced by an empty one.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir, std::string& error,
                                            ProblemHandler onProblem = {});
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

    /// Retries writes that failed earlier, waiting up to 2 s for a lock; true when nothing is
    /// pending afterwards. For the end of a run, not for a frame.
    bool Flush();
    /// Retries writes that failed earlier without waiting for a lock, at most once per
    /// kRetryInterval of `now` (seconds on any steady clock). Cheap enough for every frame.
    void RetryIfDue(double now);
    /// Whether some change lives only in memory because its write failed.
    bool HasPendingWrites() const { return _pendingDeleteAll || !_pending.empty(); }
    /// Number of keys whose change lives only in memory (a pending DeleteAll counts as one).
    std::size_t PendingCount() const { return _pendingDeleteAll + _pending.size(); }
    /// Why the last save failed, with the OS reason; empty while the file holds everything.
    const std::string& saveProblem() const { return _saveProblem; }

    /// Number of keys.
    std::size_t Count() const { return _mirror.size(); }
    /// Every key, sorted bytewise.
    std::vector<std::string> Keys() const;
    /// The database file; empty for an in-memory store.
    const std::filesystem::path& Path() const { return _path; }

    /// Makes the store hold exactly `values` (unique keys), in one transaction: on failure
    /// nothing changes, in the file or in memory, and `error` says why. Pending writes are
    /// dropped on success, since the new values replace whatever they were about.
    bool ReplaceAll(const std::vector<std::pair<std::string, int32_t>>& values, std::string& error);
    /// Writes a consistent copy of the file to `copy`, which must not exist yet, whole or not
    /// at all: it is written beside `copy` under a temporary name and renamed once on the disk
    /// (a temporary left by a killed run is removed by the next copy). False with a reason
    /// when that fails or the store has no file to copy; nothing is left behind then.
    bool BackupTo(const std::filesystem::path& copy, std::string& error);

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

    PrefsStore(std::filesystem::path path, ProblemHandler onProblem);

    Verdict Connect(std::string& reason, int busyTimeoutMs);
    bool ReadOnly(std::string& reason);
    Verdict CheckTableShape(std::string& reason);
    Verdict Load(std::string& reason);
    void Disconnect();
    bool Reconnect(int busyTimeoutMs);

    void Write(std::string_view key, std::optional<int32_t> value);
    void Remember(std::string_view key, std::optional<int32_t> value);
    bool Retry(int busyTimeoutMs);
    bool WritePending();
    int Step(sqlite3_stmt* statement);
    int RunSet(std::string_view key, int32_t value);
    int RunDelete(std::string_view key);
    std::string Reason(int code) const;
    void ReportProblem(std::string problem);
    void ReportWriteSuccess();

    std::filesystem::path _path;
    ProblemHandler _onProblem;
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
    std::string _saveProblem;
    // When the last retry ran, so that a failing store costs one cheap try per interval.
    std::optional<double> _lastRetry;
    // Set by a Flush that failed, cleared by the next change: nothing new to try at close.
    bool _flushFailed = false;
    bool _failWritesForTesting = false;
};

}  // namespace hideout
