#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/core/UtcTime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SaveDatabase.h"

namespace hideout {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = PrefsStore::kExitBusyTimeoutMs;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

std::string Quoted(const fs::path& path) {
    return Quote(path.native());
}

using SaveDatabase::Describe;
using SaveDatabase::Execute;
using SaveDatabase::QueryText;

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer out of range";
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

bool Occupied(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves the damaged file and its log companions out of the way under one shared name, so
// the set still opens as a database for whoever wants to dig into it, and a stale log can
// never be replayed into the fresh file.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& reason) {
    const std::string base = file.string() + ".corrupt-" + UtcNow(UtcFormat::FileName);
    aside = base;
    for (int counter = 1; Occupied(aside) || Occupied(WithSuffix(aside, "-wal")) ||
                          Occupied(WithSuffix(aside, "-shm"));
         ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        reason = "cannot rename it to " + Quoted(aside) + ": " + error.message();
        return false;
    }
    for (std::string_view companion : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!Occupied(from)) continue;
        const fs::path to = WithSuffix(aside, companion);
        fs::rename(from, to, error);
        if (error) {
            reason = "cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + error.message();
            return false;
        }
    }
    return true;
}

constexpr std::string_view kPartialMark = ".partial-";

// Where a copy is written until it is whole: beside it (one filesystem, so the rename is
// atomic), under this process's id.
fs::path PartialName(const fs::path& copy) {
    return WithSuffix(copy, std::string(kPartialMark) + std::to_string(::getpid()));
}

// A partial copy and the journal SQLite may keep beside it.
void RemovePartial(const fs::path& partial) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    fs::remove(WithSuffix(partial, "-journal"), ignored);
}

// Copies left by a run that was killed while it wrote one: their process is gone, so nothing
// will ever finish them.
void RemoveStalePartials(const fs::path& dir) {
    std::error_code error;
    fs::directory_iterator entries(dir.empty() ? fs::path(".") : dir, error);
    if (error) return;
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().native();
        const std::size_t mark = name.rfind(kPartialMark);
        if (mark == std::string_view::npos) continue;
        std::string_view id = std::string_view(name).substr(mark + kPartialMark.size());
        if (id.ends_with("-journal")) id.remove_suffix(std::string_view("-journal").size());
        long pid = 0;
        const auto [end, problem] = std::from_chars(id.data(), id.data() + id.size(), pid);
        if (problem != std::errc() || end != id.data() + id.size() || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(entry.path());
    }
    for (const fs::path& path : stale) fs::remove(path, error);
}

// Flushes a file's bytes to the disk; 0 or the OS's error number.
int SyncFile(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    int problem = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && problem == 0) problem = errno;
    return problem;
}

}  // namespace

void PrefsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void PrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsStore::PrefsStore(fs::path path, ProblemHandler onProblem)
    : _path(std::move(path)), _onProblem(std::move(onProblem)) {}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(fs::path(), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dir, std::string& error,
                                             ProblemHandler onProblem) {
    error.clear();
    // Callers are startup code that can only report and carry on; nothing may escape.
    try {
        if (dir.empty()) {
            error = "cannot open preferences: no data directory given";
            return nullptr;
        }
        std::error_code code;
        fs::create_directories(dir, code);
        if (code || !fs::is_directory(dir, code)) {
            error = "cannot create preferences directory " + Quoted(dir) + ": " +
                    (code ? code.message() : "a file of that name is in the way");
            return nullptr;
        }
        // Caught here because SQLite would only say "unable to open database file".
        if (::access(dir.c_str(), W_OK | X_OK) != 0) {
            error = "preferences directory " + Quoted(dir) +
                    " is not writable: " + std::strerror(errno);
            return nullptr;
        }

        // SQLite would open a FIFO and wait on it for ever: the store and its logs must be
        // files, or not there yet. Nothing is moved aside: such a thing is no damaged save.
        for (std::string_view companion : {"", "-wal", "-shm"}) {
            const fs::path file = WithSuffix(dir / kFileName, companion);
            if (std::string why; !IsRegularOrAbsent(file, why)) {
                error = "cannot open preferences database " + Quoted(file) + ": " + why;
                return nullptr;
            }
        }
        std::unique_ptr<PrefsStore> store(new PrefsStore(dir / kFileName, std::move(onProblem)));
        std::string reason;
        Verdict verdict = store->Connect(reason, kPlayBusyTimeoutMs);
        if (verdict == Verdict::Corrupt) {
            store->Disconnect();
            fs::path aside;
            store->_mirror.clear();
            if (!MoveAside(store->_path, aside, reason)) {
                error = "preferences file " + Quoted(store->_path) +
                        " is damaged and could not be kept aside: " + reason;
                return nullptr;
            }
            Debug::LogService("preferences file " + Quoted(store->_path) + " was not readable (" +
                              reason + "); kept it as " + Quoted(aside) +
                              " and started with empty preferences");
            verdict = store->Connect(reason, kPlayBusyTimeoutMs);
        }
        if (verdict == Verdict::Failed) {
            // A full disk or a read-only file: what is saved can still be played from memory,
            // as long as the player hears that nothing new is being kept.
            store->Disconnect();
            std::string readReason;
            if (store->ReadOnly(readReason)) {
                store->ReportProblem("cannot write " + Quoted(store->_path) + ": " + reason);
                return store;
            }
        }
        if (verdict != Verdict::Ok) {
            error = "cannot open preferences database " + Quoted(store->_path) + ": " + reason;
            return nullptr;
        }
        return store;
    } catch (const std::exception& exception) {
        error = "cannot open preferences in " + Quoted(dir) + ": " + exception.what();
        return nullptr;
    }
}

PrefsStore::Verdict PrefsStore::Connect(std::string& reason, int busyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int opened =
        SaveDatabase::Open(_path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, raw, reason);
    _db.reset(raw);
    if (opened != SQLITE_OK) return Verdict::Failed;
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // SQLite quietly falls back to read-only; a store that cannot save is no store.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reason = "the file is read-only";
        return Verdict::Failed;
    }
    // Until the file is known to be good, closing must not fold its log into it: whatever is
    // kept aside has to be the bytes as they were found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto failure = [](int code) { return IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed; };
    std::string answer;
    if (int code = QueryText(raw, "PRAGMA quick_check", answer, reason); code != SQLITE_OK) {
        return failure(code);
    }
    if (answer != "ok") {
        reason = "integrity check says: " + answer;
        return Verdict::Corrupt;
    }
    // Judged before anything is written, so a file with a foreign table stays as it was.
    if (Verdict shape = CheckTableShape(reason); shape != Verdict::Ok) return shape;

    if (int code = SaveDatabase::MakeDurable(raw, reason); code != SQLITE_OK) return failure(code);
    if (int code = Execute(raw, kCreateTable, reason); code != SQLITE_OK) return failure(code);

    struct Prepared {
        Statement& statement;
        const char* sql;
    };
    for (const Prepared& prepared : {
             Prepared{_upsert,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
             Prepared{_delete, "DELETE FROM prefs WHERE key = ?1"},
             Prepared{_deleteAll, "DELETE FROM prefs"},
             Prepared{_begin, "BEGIN IMMEDIATE"},
             Prepared{_commit, "COMMIT"},
         }) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(raw, prepared.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                            &statement, nullptr);
        prepared.statement.reset(statement);
        if (code != SQLITE_OK) {
            reason = std::string(prepared.sql) + ": " + Describe(raw, code);
            return failure(code);
        }
    }
    if (Verdict loaded = Load(reason); loaded != Verdict::Ok) return loaded;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(raw, kPlayBusyTimeoutMs);
    return Verdict::Ok;
}

// Reads the file without writing a byte, then lets go of it. Exclusive locking keeps SQLite
// from needing the shared-memory file, which a full disk cannot grow; a file we may not write
// is opened read-only instead.
bool PrefsStore::ReadOnly(std::string& reason) {
    for (const int flags : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY}) {
        Disconnect();
        _mirror.clear();
        sqlite3* raw = nullptr;
        const int opened = SaveDatabase::Open(_path.c_str(), flags, raw, reason);
        _db.reset(raw);
        if (opened != SQLITE_OK) continue;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string answer;
        if (flags == SQLITE_OPEN_READWRITE &&
            QueryText(raw, "PRAGMA locking_mode=EXCLUSIVE", answer, reason) != SQLITE_OK) {
            continue;
        }
        if (QueryText(raw, "PRAGMA quick_check", answer, reason) != SQLITE_OK) continue;
        if (answer != "ok") {
            reason = "integrity check says: " + answer;
            continue;
        }
        if (CheckTableShape(reason) != Verdict::Ok) continue;
        sqlite3_stmt* probe = nullptr;
        const bool hasTable =
            sqlite3_prepare_v2(raw, "SELECT 1 FROM prefs", -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (hasTable && Load(reason) != Verdict::Ok) continue;
        // Every change from here on is held in memory until a retry reconnects.
        Disconnect();
        return true;
    }
    Disconnect();
    _mirror.clear();
    return false;
}

// The mirror is the truth while the file lags behind: whatever the file holds now, the
// pending changes written on top of it make it match the mirror again.
bool PrefsStore::Reconnect(int busyTimeoutMs) {
    KeyMap<int32_t> memory = _mirror;
    std::string reason;
    const Verdict verdict = Connect(reason, busyTimeoutMs);
    _mirror = std::move(memory);
    if (verdict == Verdict::Ok) return true;
    Disconnect();
    ReportProblem("cannot write " + Quoted(_path) + ": " + reason);
    return false;
}

PrefsStore::Verdict PrefsStore::CheckTableShape(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(_db.get(),
                                  "SELECT type, sql FROM sqlite_schema WHERE lower(name) = 'prefs'",
                                  -1, &raw, nullptr);
    Statement schema(raw);
    if (code != SQLITE_OK) {
        reason = std::string("reading the schema: ") + sqlite3_errmsg(_db.get());
        return IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed;
    }
    code = sqlite3_step(raw);
    if (code == SQLITE_DONE) return Verdict::Ok;  // No table yet: Connect creates it.
    if (code != SQLITE_ROW) {
        reason = std::string("reading the schema: ") + sqlite3_errmsg(_db.get());
        return IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed;
    }
    if (ColumnText(raw, 0) != "table") {
        reason = "'prefs' is of type '" + std::string(ColumnText(raw, 0)) + "', not a table";
        return Verdict::Corrupt;
    }
    schema.reset();

    struct Column {
        std::string name;
        std::string type;
        int primaryKey;
    };
    std::vector<Column> columns;
    code = sqlite3_prepare_v2(_db.get(), "PRAGMA table_info(prefs)", -1, &raw, nullptr);
    Statement info(raw);
    while (code == SQLITE_OK && (code = sqlite3_step(raw)) == SQLITE_ROW) {
        columns.push_back({std::string(ColumnText(raw, 1)), std::string(ColumnText(raw, 2)),
                           sqlite3_column_int(raw, 5)});
        code = SQLITE_OK;
    }
    if (code != SQLITE_DONE) {
        reason = std::string("reading the prefs table: ") + sqlite3_errmsg(_db.get());
        return IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed;
    }
    const bool expected =
        columns.size() == 2 && EqualsIgnoringCase(columns[0].name, "key") &&
        EqualsIgnoringCase(columns[0].type, "TEXT") && columns[0].primaryKey == 1 &&
        EqualsIgnoringCase(columns[1].name, "value") &&
        EqualsIgnoringCase(columns[1].type, "INTEGER") && columns[1].primaryKey == 0;
    if (!expected) {
        reason = "the prefs table is not (key TEXT PRIMARY KEY, value INTEGER)";
        return Verdict::Corrupt;
    }
    return Verdict::Ok;
}

PrefsStore::Verdict PrefsStore::Load(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(_db.get(), "SELECT key, value FROM prefs", -1, &raw, nullptr);
    Statement select(raw);
    while (code == SQLITE_OK && (code = sqlite3_step(raw)) == SQLITE_ROW) {
        code = SQLITE_OK;
        // Types must be asked before any value is read: reading converts them.
        const bool keyIsNull = sqlite3_column_type(raw, 0) == SQLITE_NULL;
        const int type = sqlite3_column_type(raw, 1);
        const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
        const std::string_view key = ColumnText(raw, 0);
        // Left in the file rather than deleted: it may be a newer build's doing, or the
        // player's own edit, and either way it is not ours to throw away.
        if (keyIsNull) {
            Debug::LogService("preferences file " + Quoted(_path) +
                              ": ignoring a row whose key is NULL");
            continue;
        }
        if (type != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            Debug::LogService("preferences file " + Quoted(_path) + ": ignoring key " + Quote(key) +
                              ", its value (" + TypeName(type) + ") is not a 32-bit integer");
            continue;
        }
        _mirror.insert_or_assign(std::string(key), static_cast<int32_t>(value));
    }
    if (code != SQLITE_DONE) {
        reason = "reading the prefs table: " + Describe(_db.get(), code);
        _mirror.clear();
        return IsCorruption(code) ? Verdict::Corrupt : Verdict::Failed;
    }
    return Verdict::Ok;
}

void PrefsStore::Disconnect() {
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _begin.reset();
    _commit.reset();
    _db.reset();
}

PrefsStore::~PrefsStore() {
    PlayerPrefs::Forget(this);
    if (_path.empty() || !HasPendingWrites()) return;
    // After a failed Flush the owner has told the player already: one more try, without
    // waiting for the lock again, and no second word about it.
    const bool told = _flushFailed;
    const std::size_t lost = PendingCount();
    if (!Retry(told ? 0 : kBusyTimeoutMs) && !told) {
        const std::string line = "preferences file " + Quoted(_path) + ": " + std::to_string(lost) +
                                 " unsaved change(s) lost on close";
        if (_onProblem) {
            _onProblem(line);
        } else {
            Debug::LogService(line);
        }
    }
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = _mirror.find(key);
    return found == _mirror.end() ? defaultValue : found->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _mirror.find(key) != _mirror.end();
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_mirror.size());
    for (const auto& entry : _mirror) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (auto found = _mirror.find(key); found != _mirror.end()) {
        found->second = value;
    } else {
        _mirror.emplace(std::string(key), value);
    }
    Write(key, value);
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (auto found = _mirror.find(key); found != _mirror.end()) _mirror.erase(found);
    // Written even when the mirror had no such key: the file may hold a row we skipped.
    Write(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
    _mirror.clear();
    if (_path.empty()) return;
    const bool failing = HasPendingWrites() || !_db;
    _pending.clear();
    _pendingDeleteAll = true;
    _flushFailed = false;
    if (!failing) Retry(kPlayBusyTimeoutMs);
}

bool PrefsStore::Flush() {
    if (_path.empty() || !HasPendingWrites()) return true;
    _flushFailed = !Retry(kBusyTimeoutMs);
    return !_flushFailed;
}

void PrefsStore::RetryIfDue(double now) {
    if (_path.empty() || !HasPendingWrites()) return;
    if (_lastRetry && now - *_lastRetry < kRetryInterval) return;
    _lastRetry = now;
    // Not waiting for a lock at all: the next try comes soon enough.
    Retry(0);
}

bool PrefsStore::Retry(int busyTimeoutMs) {
    if (!_db && !Reconnect(busyTimeoutMs)) return false;
    sqlite3_busy_timeout(_db.get(), busyTimeoutMs);
    const bool written = WritePending();
    sqlite3_busy_timeout(_db.get(), kPlayBusyTimeoutMs);
    return written;
}

void PrefsStore::Write(std::string_view key, std::optional<int32_t> value) {
    if (_path.empty()) return;
    _flushFailed = false;
    // While saving fails, changes wait for the next timed retry: trying each one would cost
    // every write the wait for the lock, on the frame that made it.
    if (HasPendingWrites() || !_db) {
        Remember(key, value);
        return;
    }
    // The common case needs no transaction: one statement in autocommit is one commit.
    const int code = value ? RunSet(key, *value) : RunDelete(key);
    if (code == SQLITE_OK) {
        ReportWriteSuccess();
        return;
    }
    Remember(key, value);
    ReportProblem("cannot write " + Quoted(_path) + ": " + Reason(code));
}

void PrefsStore::Remember(std::string_view key, std::optional<int32_t> value) {
    if (auto found = _pending.find(key); found != _pending.end()) {
        found->second = value;
    } else {
        _pending.emplace(std::string(key), value);
    }
}

// All or nothing in one transaction, so a retry that fails halfway leaves the pending list
// exactly describing what the file lacks.
bool PrefsStore::WritePending() {
    int code = Step(_begin.get());
    if (code == SQLITE_OK && _pendingDeleteAll) code = Step(_deleteAll.get());
    for (auto entry = _pending.begin(); code == SQLITE_OK && entry != _pending.end(); ++entry) {
        code = entry->second ? RunSet(entry->first, *entry->second) : RunDelete(entry->first);
    }
    if (code == SQLITE_OK) code = Step(_commit.get());
    if (code != SQLITE_OK) {
        std::string why = Reason(code);
        if (!sqlite3_get_autocommit(_db.get())) {
            sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        ReportProblem("cannot write " + Quoted(_path) + ": " + why);
        return false;
    }
    _pending.clear();
    _pendingDeleteAll = false;
    ReportWriteSuccess();
    return true;
}

bool PrefsStore::ReplaceAll(const std::vector<std::pair<std::string, int32_t>>& values,
                            std::string& error) {
    KeyMap<int32_t> replacement;
    for (const auto& [key, value] : values) {
        if (!replacement.emplace(key, value).second) {
            error = "key " + Quote(key) + " given twice";
            return false;
        }
    }
    if (!_path.empty()) {
        if (!_db && !Reconnect(kBusyTimeoutMs)) {
            error = "cannot write " + Quoted(_path) + ": " + _saveProblem;
            return false;
        }
        sqlite3_busy_timeout(_db.get(), kBusyTimeoutMs);
        int code = Step(_begin.get());
        if (code == SQLITE_OK) code = Step(_deleteAll.get());
        for (auto entry = replacement.begin(); code == SQLITE_OK && entry != replacement.end();
             ++entry) {
            code = RunSet(entry->first, entry->second);
        }
        if (code == SQLITE_OK) code = Step(_commit.get());
        sqlite3_busy_timeout(_db.get(), kPlayBusyTimeoutMs);
        if (code != SQLITE_OK) {
            error = "cannot write " + Quoted(_path) + ": " + Reason(code);
            if (!sqlite3_get_autocommit(_db.get())) {
                sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return false;
        }
        _pending.clear();
        _pendingDeleteAll = false;
        _flushFailed = false;
        ReportWriteSuccess();
    }
    _mirror = std::move(replacement);
    return true;
}

bool PrefsStore::BackupTo(const fs::path& copy, std::string& error) {
    if (_path.empty()) {
        error = "an in-memory store has no file to copy";
        return false;
    }
    if (Occupied(copy)) {
        error = Quoted(copy) + " already exists";
        return false;
    }
    if (!_db && !Reconnect(kBusyTimeoutMs)) {
        error = "cannot read " + Quoted(_path) + ": " + _saveProblem;
        return false;
    }
    // The copy takes its name only once it is whole on the disk: a run killed mid-copy, or a
    // disk that fills, leaves no file under `copy` that would not open as a store.
    RemoveStalePartials(copy.parent_path());
    const fs::path partial = PartialName(copy);
    RemovePartial(partial);
    // The file name goes in as a bound value, never into the SQL text.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(_db.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
    Statement vacuum(raw);
    if (code == SQLITE_OK) {
        const std::string& name = partial.native();
        sqlite3_bind_text64(raw, 1, name.c_str(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        code = sqlite3_step(raw);
    }
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        error = "cannot copy " + Quoted(_path) + " to " + Quoted(copy) + ": " +
                Describe(_db.get(), code);
        RemovePartial(partial);
        return false;
    }
    int problem = SyncFile(partial, O_RDONLY);
    if (problem == 0 && ::rename(partial.c_str(), copy.c_str()) != 0) problem = errno;
    if (problem != 0) {
        error =
            "cannot copy " + Quoted(_path) + " to " + Quoted(copy) + ": " + std::strerror(problem);
        RemovePartial(partial);
        return false;
    }
    // The new name itself lives in the directory.
    const fs::path dir = copy.parent_path();
    SyncFile(dir.empty() ? fs::path(".") : dir, O_RDONLY | O_DIRECTORY);
    return true;
}

int PrefsStore::Step(sqlite3_stmt* statement) {
    if (_failWritesForTesting) return SQLITE_FULL;
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

int PrefsStore::RunSet(std::string_view key, int32_t value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
    sqlite3_bind_text64(_upsert.get(), 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    sqlite3_bind_int(_upsert.get(), 2, value);
    return Step(_upsert.get());
}

int PrefsStore::RunDelete(std::string_view key) {
    sqlite3_bind_text64(_delete.get(), 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
    return Step(_delete.get());
}

std::string PrefsStore::Reason(int code) const {
    // The test switch fails before SQLite runs, so SQLite's last error is not about it.
    if (_failWritesForTesting) return sqlite3_errstr(code);
    return Describe(_db.get(), code);
}

void PrefsStore::ReportProblem(std::string problem) {
    if (!_saveProblem.empty()) return;
    _saveProblem = std::move(problem);
    if (_onProblem) {
        _onProblem(_saveProblem);
        return;
    }
    Debug::LogService(_saveProblem + "; keeping the changes in memory and retrying");
}

void PrefsStore::ReportWriteSuccess() {
    if (_saveProblem.empty()) return;
    _saveProblem.clear();
    if (_onProblem) {
        _onProblem({});
        return;
    }
    Debug::LogService(
        "preferences saved to " + Quoted(_path) + " again, including the held-back changes",
        LogType::Log);
}

}  // namespace hideout
