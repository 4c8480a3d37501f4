#pragma once

#include <string>

struct sqlite3;

namespace hideout {

/// How every connection to the save's SQLite file is opened and made durable, so that the
/// preference store and the tables that share its file (the notifications) wait alike for
/// another program's lock and write alike.
namespace SaveDatabase {

/// Opens `file` with SQLite's `flags` (no mutex: main thread only) into `db`, which then
/// waits at most PrefsStore::kPlayBusyTimeoutMs for a lock: before the first frame as during
/// play, a lock held by another program is reported, not waited out. SQLite hands out a
/// handle even when opening fails; `db` holds it for the caller to close. Returns SQLite's
/// code; `reason` says why on failure, the OS's reason included.
int Open(const char* file, int flags, sqlite3*& db, std::string& reason);

/// Switches the open file to WAL with synchronous FULL, and checks that both took: a file
/// another program holds in its own journal mode stays in it. SQLite's code (SQLITE_ERROR
/// when a setting did not take); `reason` says why on failure.
int MakeDurable(sqlite3* db, std::string& reason);

/// SQLite's words for `code` on `db`, and the OS's where the OS is the cause: "disk I/O
/// error" alone hides "No space left on device".
std::string Describe(sqlite3* db, int code);

/// Runs `sql`, keeping the first column of its first row in `answer` (enough for pragmas).
/// SQLite's code; `reason` names the statement and says why on failure.
int QueryText(sqlite3* db, const char* sql, std::string& answer, std::string& reason);

/// Runs `sql`, which yields no rows. SQLite's code; `reason` as for QueryText.
int Execute(sqlite3* db, const char* sql, std::string& reason);

}  // namespace SaveDatabase

}  // namespace hideout
