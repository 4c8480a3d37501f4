#include "platform/prefs/SaveDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/prefs/PrefsStore.h"

namespace hideout::SaveDatabase {

std::string Describe(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    std::string text = message ? message : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const bool fromOs = primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                        primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
                        primary == SQLITE_PERM;
    int system = db && fromOs ? sqlite3_system_errno(db) : 0;
    // SQLite keeps no errno for a short write; on our files that is always a full disk
    // (no page limit is ever set).
    if (system == 0 && primary == SQLITE_FULL && db) system = ENOSPC;
    if (system != 0) text += std::string(" (") + std::strerror(system) + ")";
    return text;
}

int Open(const char* file, int flags, sqlite3*& db, std::string& reason) {
    db = nullptr;
    const int code = sqlite3_open_v2(file, &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return code;
    }
    // Another copy's write takes milliseconds; a lock held for longer is another program's,
    // and waiting it out would hold up the start or a frame for as long as it likes.
    sqlite3_busy_timeout(db, PrefsStore::kPlayBusyTimeoutMs);
    return SQLITE_OK;
}

int QueryText(sqlite3* db, const char* sql, std::string& answer, std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    bool first = true;
    while (code == SQLITE_OK) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            code = step;
            break;
        }
        if (first) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            answer.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        }
        first = false;
    }
    if (code != SQLITE_OK) reason = std::string(sql) + ": " + Describe(db, code);
    return code;
}

int Execute(sqlite3* db, const char* sql, std::string& reason) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) reason = std::string(sql) + ": " + Describe(db, code);
    return code;
}

int MakeDurable(sqlite3* db, std::string& reason) {
    std::string answer;
    if (int code = QueryText(db, "PRAGMA journal_mode=WAL", answer, reason); code != SQLITE_OK) {
        return code;
    }
    // SQLite answers with the mode in lower case.
    if (answer != "wal") {
        reason = "journal_mode reads '" + answer + "' instead of 'wal'";
        return SQLITE_ERROR;
    }
    if (int code = Execute(db, "PRAGMA synchronous=FULL", reason); code != SQLITE_OK) return code;
    if (int code = QueryText(db, "PRAGMA synchronous", answer, reason); code != SQLITE_OK) {
        return code;
    }
    if (answer != "2") {
        reason = "synchronous reads " + answer + " instead of 2 (FULL)";
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

}  // namespace hideout::SaveDatabase
