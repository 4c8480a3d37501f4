/*
 * Exercises a key-value store of 32-bit integers kept in an SQLite file: what survives reopening,
 * a killed process, damage to the file, a full disk and another connection's lock. The tests
 * follow one pattern: prepare a scratch directory, drive the store through its public calls, then
 * compare what it holds in memory with what a plain SQLite connection or a reopened store finds in
 * the file. That double look matters because the store answers reads from memory even while
 * nothing can be saved. Stores are closed before their file is reopened or overwritten, so most
 * tests turn on scopes and explicit resets. The crash tests fork a child that reports its progress
 * over a pipe and is then killed.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, int32_t>;

// The store's file inside a scratch directory.
class TempDir : public test::TempDir {
public:
    TempDir() : test::TempDir("hideout-prefs") {}
    fs::path File() const { return Path() / PrefsStore::kFileName; }
};

// Collects warning lines for as long as it lives, by turning logging on and installing itself as
// the sink. Use one at a time: the destructor clears the sink instead of putting an earlier one
// back. Declare it before a store whose closing should be heard too, since locals are destroyed in
// reverse order.
class LogCapture {
public:
    LogCapture() : _wasEnabled(Debug::IsLogEnabled()) {
        Debug::SetLogEnabled(true);
        Debug::SetSink([this](LogType type, std::string_view line) {
            // The line is a view, so it is copied into a string to outlast the call. Other log
            // types are dropped, which lets tests count warnings exactly.
            if (type == LogType::Warning) warnings.emplace_back(line);
        });
    }
    ~LogCapture() {
        // The sink goes first, because it holds a pointer to this object and must not be called
        // once the vector is gone.
        Debug::SetSink({});
        Debug::SetLogEnabled(_wasEnabled);
    }
    // Copying is off because the installed sink points at one particular object, and a copy's
    // destructor would remove it early.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;

private:
    bool _wasEnabled;
};

// A second, plain connection: builds fixtures and looks at the file behind the store's back.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // SQLite hands back a handle even when opening fails, so the error text can be read from
        // it and the destructor can close it as usual.
        if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(_db);
    }
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        }
        // SQLite allocates the error message, so it has to be freed with its own function, which
        // accepts the null left by a successful call.
        sqlite3_free(message);
    }
    // Returns the first column of each row as text, with NULL shown as "<null>". After a failed
    // prepare the statement stays null, so the loop is skipped, finalizing does nothing and the
    // result is empty.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
        }
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // The text pointer is valid just until the next step or finalize, so the string is
            // built here. The null check must come first, since a string cannot be made from a
            // null pointer.
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        // An unfinalized statement would make sqlite3_close refuse to close the connection,
        // leaving the file open behind the next step of a test.
        sqlite3_finalize(statement);
        return values;
    }
    // Reads the table straight from the file, for comparison with what the store claims to hold.
    // It suits rows whose key is not NULL and whose value fits 32 bits: sqlite3_column_int would
    // cut a larger one down.
    State Prefs() {
        State state;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            state[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
        return state;
    }

private:
    sqlite3* _db = nullptr;
};

// Opens a store and records a failure if that did not work or if an error text was left despite
// success. It returns a value, so it cannot use the ASSERT macros; callers check the pointer
// themselves before using it.
std::unique_ptr<PrefsStore> OpenOrFail(const fs::path& dir) {
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(error, "");
    return store;
}

// Rebuilds the store's contents through its own listing and lookup. A key that is listed but
// cannot be looked up shows up as -12345 and so fails the comparison.
State Contents(const PrefsStore& store) {
    State state;
    for (const std::string& key : store.Keys()) state[key] = store.GetInt(key, -12345);
    return state;
}

// Binary mode keeps the bytes exactly as they are, which the comparisons of damaged files depend
// on.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement and the next open sees all the bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One store call written as data, so that a table row can hold a whole sequence. The defaults let
// {Op::DeleteAll} stand alone and a delete leave out its value.
struct Op {
    enum Kind { Set, Delete, DeleteAll } kind;
    std::string key{};
    int32_t value = 0;
};

void Apply(PrefsStore& store, const Op& op) {
    switch (op.kind) {
        case Op::Set:
            store.SetInt(op.key, op.value);
            break;
        case Op::Delete:
            store.DeleteKey(op.key);
            break;
        case Op::DeleteAll:
            store.DeleteAll();
            break;
    }
}

TEST(PrefsStoreTest, ValuesSurviveReopen) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
        State expected;
    };
    const std::vector<Case> cases = {
        {"extremes",
         {{Op::Set, "min", INT32_MIN},
          {Op::Set, "max", INT32_MAX},
          {Op::Set, "neg", -1},
          {Op::Set, "zero", 0}},
         {{"min", INT32_MIN}, {"max", INT32_MAX}, {"neg", -1}, {"zero", 0}}},
        {"overwrite", {{Op::Set, "a", 1}, {Op::Set, "a", 2}}, {{"a", 2}}},
        {"delete", {{Op::Set, "a", 1}, {Op::Set, "b", 2}, {Op::Delete, "a"}}, {{"b", 2}}},
        {"delete missing", {{Op::Set, "kept", 1}, {Op::Delete, "nothing"}}, {{"kept", 1}}},
        {"set after delete", {{Op::Set, "a", 1}, {Op::Delete, "a"}, {Op::Set, "a", 3}}, {{"a", 3}}},
        {"delete all",
         {{Op::Set, "a", 1}, {Op::Set, "b", 2}, {Op::DeleteAll}, {Op::Set, "c", 3}},
         {{"c", 3}}},
    };
    // Once in one session, once reopening after every op: the second catches a mirror that
    // is right while the file is not (a delete that never reached the disk, say).
    for (const Case& c : cases) {
        for (bool reopenEachOp : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reopenEachOp ? ", reopened each op" : ""));
            TempDir dir;
            // Neither "nested" nor "data" exists yet, so opening has to create the whole path.
            const fs::path data = dir.Path() / "nested" / "data";
            auto store = OpenOrFail(data);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->Path(), data / "prefs.sqlite3");
            for (const Op& op : c.ops) {
                Apply(*store, op);
                if (reopenEachOp) {
                    // The old store is closed before the new one opens. Assigning directly would
                    // open the second while the first still held the file, and would not show what
                    // closing leaves behind.
                    store.reset();
                    store = OpenOrFail(data);
                    ASSERT_TRUE(store);
                }
            }
            EXPECT_EQ(Contents(*store), c.expected);
            store.reset();
            // The WAL mode is recorded in the database file itself, so a fresh plain connection
            // reports what the store chose.
            EXPECT_EQ(RawDb(data / "prefs.sqlite3").Column("PRAGMA journal_mode"),
                      std::vector<std::string>{"wal"});
            store = OpenOrFail(data);
            ASSERT_TRUE(store);
            EXPECT_EQ(Contents(*store), c.expected);
            EXPECT_EQ(store->Count(), c.expected.size());
            // The fallback is returned for an unknown key, and the HasKey check after it shows
            // that asking did not create the key.
            EXPECT_EQ(store->GetInt("never set", 77), 77);
            EXPECT_FALSE(store->HasKey("never set"));
        }
    }
}

TEST(PrefsStoreTest, HostileKeysAreJustKeys) {
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "a\"b",
        "semi;colon",
        "?1",
        "100%_done",
        "",
        " ",
        "K",
        "k",
        "k ",
        "ключ 🔑 鍵",
    };
    // The writes are done in an inner scope, so the store closes before the second open and the
    // checks below read what reached the file. The log capture is declared first and therefore
    // hears the closing as well.
    TempDir dir;
    {
        LogCapture log;
        auto store = OpenOrFail(dir.Path());
        ASSERT_TRUE(store);
        store->SetInt("plain", 7);
        // Each key gets its own number, 100 plus its index, so two keys confused with each other,
        // such as "K" and "k" or "k" and "k ", would show a wrong value as well as a wrong count.
        for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int32_t(100 + i));
        // A default-constructed view has no data pointer; it must still mean the empty key.
        store->SetInt(std::string_view{}, -5);
        // front() is evaluated just when the check fails, which means there is a warning to show;
        // on an empty vector it would be undefined.
        EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    }
    auto store = OpenOrFail(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Count(), keys.size() + 1);
    EXPECT_EQ(store->GetInt("plain"), 7);
    EXPECT_EQ(store->GetInt(""), -5);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // An empty key is left out here because the write through the view without data came after
        // the loop and replaced its value.
        if (keys[i].empty()) continue;
        EXPECT_EQ(store->GetInt(keys[i], -1), int32_t(100 + i)) << "key [" << keys[i] << "]";
    }
    std::vector<std::string> sorted = keys;
    sorted.push_back("plain");
    // Keys() is expected in plain byte order: "K" comes before "k", "k" before "k ", and the
    // non-ASCII key last, since its bytes compare as unsigned.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store->Keys(), sorted);
}

// Reads exactly `size` bytes unless the writer is gone; returns how many arrived.
std::size_t ReadFull(int fd, void* buffer, std::size_t size) {
    // A pipe may deliver fewer bytes than asked for, so reading goes on until the count is full.
    // An interrupted call is repeated; end of file or another error ends the loop with a short
    // count, which callers take as the end of the acknowledgements.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Appended rather than `"k" + std::to_string(i)`, which g++ 12 warns about at -O3
// (-Wrestrict, a false positive).
std::string WriterKey(int32_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// A child process that opens the store in a directory and runs a step for i = 0, 1, ...,
// telling each i on `acks` once its step has returned.
struct AckingChild {
    // A pid of -1 means that the pipe or the fork failed. Otherwise the caller owns both fields
    // and must reap the process and close the descriptor.
    pid_t pid = -1;
    int acks = -1;
};

// The child never returns from here: it leaves through _exit, so it does not run the parent's
// remaining tests or destructors, which would delete the shared scratch directory. Its exit codes
// tell the stages apart: 2 for opening, 3 for the step, 4 for the pipe. The parent closes its copy
// of the writing end, without which its reads would not see end of file after the child dies.
AckingChild StartAckingChild(const fs::path& dir,
                             const std::function<bool(PrefsStore&, int32_t)>& step) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string error;
        auto store = PrefsStore::Open(dir, error);
        if (!store) ::_exit(2);
        // The limit is far beyond what the tests wait for, so the kill normally ends the loop. If
        // it did run out, the exit with 0 would make KillAndReap report false.
        for (int32_t i = 0; i < 1'000'000; ++i) {
            if (!step(*store, i)) ::_exit(3);
            // The number is sent after the step has returned, so receiving i proves that step i
            // was finished. Four bytes are small enough for a pipe to write in one piece, so a
            // kill cannot leave half a number.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // After a failed fork there is no child to read from, so the reading end is closed here
    // instead of being passed on.
    if (child < 0) ::close(fds[0]);
    return child < 0 ? AckingChild{} : AckingChild{child, fds[0]};
}

// SIGKILLs the child and reaps it; true when the kill is what ended it.
bool KillAndReap(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    // A child that had already exited can still be signalled until it is reaped, so the wait
    // status decides. An ordinary exit gives false, and so does death by another signal.
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

TEST(PrefsStoreTest, AcknowledgedWritesSurviveSigkill) {
    const unsigned seed = std::random_device{}();
    // The seed is printed with a failure, so that the same kill points can be drawn again; the
    // exact moment of the kill still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(20, 300);

    for (int round = 0; round < 4; ++round) {
        const int target = killAfter(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(target));
        TempDir dir;
        const AckingChild child = StartAckingChild(dir.Path(), [](PrefsStore& store, int32_t i) {
            store.SetInt(WriterKey(i), i);
            return true;
        });
        ASSERT_GE(child.pid, 0);

        std::vector<int32_t> acks;
        int32_t ack = 0;
        // Stops at the target or when the child has gone early. Acknowledgements still in the pipe
        // are collected after the kill, since those writes were promised too: with a target of 100
        // and 7 more waiting, 107 keys must be found.
        while (static_cast<int>(acks.size()) < target &&
               ReadFull(child.acks, &ack, sizeof ack) == 4) {
            acks.push_back(ack);
        }
        const bool killed = KillAndReap(child.pid);
        while (ReadFull(child.acks, &ack, sizeof ack) == sizeof ack) acks.push_back(ack);
        ::close(child.acks);
        ASSERT_TRUE(killed) << "writer ended on its own";
        ASSERT_GE(static_cast<int>(acks.size()), target);

        auto store = OpenOrFail(dir.Path());
        ASSERT_TRUE(store);
        const int32_t acked = static_cast<int32_t>(acks.size());
        for (int32_t i = 0; i < acked; ++i) {
            // The numbers must run 0, 1, 2 and so on, which makes their count equal to the index
            // of the first write that was not acknowledged.
            ASSERT_EQ(acks[i], i);
            ASSERT_EQ(store->GetInt(WriterKey(i), -1), i) << "acknowledged write lost";
        }
        // At most the one write in flight at the kill may have landed unacknowledged.
        ASSERT_LE(store->Count(), std::size_t(acked) + 1);
        // With 150 acknowledgements, k0 to k149 are required and k150 may exist as well. If it
        // does, it must hold its full value, because a write lands whole or not at all.
        if (store->Count() == std::size_t(acked) + 1) {
            EXPECT_EQ(store->GetInt(WriterKey(acked), -1), acked);
        }
    }
}

// Regression: a run killed while it copied the store left copies that did not open, and the
// journals SQLite keeps beside them.
TEST(PrefsStoreTest, ACopyKilledMidwayLeavesNoBrokenCopyAndTheNextOneClearsIt) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 4000);
    TempDir dir;
    State expected;
    {
        auto store = OpenOrFail(dir.Path());
        std::vector<std::pair<std::string, int32_t>> values;
        // Thousands of rows make a copy take long enough for a random kill to have a chance of
        // landing inside it.
        for (int32_t i = 0; i < 4000; ++i) values.emplace_back(WriterKey(i), i);
        std::string error;
        ASSERT_TRUE(store->ReplaceAll(values, error)) << error;
        expected = Contents(*store);
    }
    for (int round = 0; round < 12; ++round) {
        const AckingChild child = StartAckingChild(dir.Path(), [&](PrefsStore& store, int32_t i) {
            std::string error;
            return store.BackupTo(dir.Path() / ("copy-" + std::to_string(i)), error);
        });
        ASSERT_GE(child.pid, 0);
        // After its first whole copy, at a moment of the next one's writing.
        int32_t ack = 0;
        // Waiting for the first acknowledgement guarantees that copy-0 is finished, so each round
        // has at least one copy to check. The random pause of up to 4 ms then moves the kill to
        // different points of the later copying.
        const bool acked = ReadFull(child.acks, &ack, sizeof ack) == sizeof ack;
        ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        const bool killed = KillAndReap(child.pid);
        ::close(child.acks);
        ASSERT_TRUE(acked && killed) << "the copier failed or ended on its own";
        // Every copy under its own name is whole; the runs' copies go aside for the next.
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            // Skips the store's own files, copies checked in earlier rounds and unfinished copies,
            // which are recognised by ".partial-" in their name. An interrupted copy may leave
            // such a file, but not one under the final name.
            if (name.rfind("copy-", 0) != 0 || name.find(".partial-") != std::string::npos)
                continue;
            SCOPED_TRACE(name);
            TempDir opened;
            // A store is opened by directory and expects its fixed file name, so the copy is
            // placed under that name in a directory of its own. Opening it there also keeps the
            // original copy untouched.
            fs::copy_file(entry.path(), opened.File());
            auto copy = OpenOrFail(opened.Path());
            ASSERT_TRUE(copy);
            const State copied = Contents(*copy);
            // Compared as a bool because printing two maps of 4000 entries would bury the message.
            EXPECT_TRUE(copied == expected)
                << "a copy holding " << copied.size() << " of " << expected.size() << " values";
            // The new name does not begin with "copy-", so if the running directory iteration
            // meets the file again it is skipped. It also frees copy-0 and its successors for the
            // next round's child.
            fs::rename(entry.path(), dir.Path() / ("checked-" + std::to_string(round) + name));
        }
    }
    auto store = OpenOrFail(dir.Path());
    std::string error;
    // One copy that runs to its end has to remove the unfinished files left by all the killed
    // runs.
    ASSERT_TRUE(store->BackupTo(dir.Path() / "last", error)) << error;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos)
            << entry.path();
    }
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// The rows themselves stay readable, so only an integrity check can notice the damage.
void MakeDamagedDatabase(const fs::path& file) {
    {
        // The connection is closed by the inner scope before the bytes are read, so the file is
        // complete and no open connection can write over the damage.
        RawDb db(file);
        db.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID");
        db.Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO prefs SELECT 'level.' || i || '.best-time', i FROM n");
        // Built last, so its pages are the tail of the file.
        db.Exec("CREATE INDEX prefs_by_value ON prefs(value)");
    }
    std::string bytes = ReadBytes(file);
    // Makes sure the file is large enough for its last 8192 bytes to lie well away from the header
    // and the first pages. With a tiny file the damage would reach those and a plain read could
    // already fail.
    ASSERT_GT(bytes.size(), 8u * 4096);
    for (std::size_t i = bytes.size() - 2 * 4096; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 31);
    }
    WriteBytes(file, bytes);
}

// "prefs.sqlite3.corrupt-YYYYMMDDTHHMMSSZ", optionally followed by "-N".
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite3.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string stamp = name.substr(prefix.size());
    auto digits = [&](std::size_t from, std::size_t count) {
        // Checks the length first, so the loop cannot index past the end of a short name.
        if (stamp.size() < from + count) return false;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        }
        return true;
    };
    // Eight digits at 0 to 7, 'T' at 8, six digits at 9 to 14 and 'Z' at 15 make the 16 characters
    // of the stamp.
    if (!digits(0, 8) || stamp.size() < 16 || stamp[8] != 'T' || !digits(9, 6) ||
        stamp[15] != 'Z') {
        return false;
    }
    if (stamp.size() == 16) return true;
    // The length must exceed 17 because a run of zero digits counts as a match, and a name ending
    // in a bare "-" would otherwise pass.
    return stamp[16] == '-' && stamp.size() > 17 && digits(17, stamp.size() - 17);
}

// Lists the kept databases in name order. A log kept beside one ends in "-wal", which is not a
// numeric suffix, so it is not counted.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (IsAsideName(entry.path().filename().string())) found.push_back(entry);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(PrefsStoreTest, UnreadableFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // When set, a "-wal" file is put beside the database before opening, and it must move
        // aside together with it.
        bool staleLog;
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); }, false},
        {"text file", [](const fs::path& f) { WriteBytes(f, "volume=7\nname=seeker\n"); }, false},
        {"text file with a stale log", [](const fs::path& f) { WriteBytes(f, "volume=7\n"); },
         true},
        {"damaged index pages", MakeDamagedDatabase, false},
        {"foreign prefs table",
         [](const fs::path& f) {
             RawDb db(f);
             db.Exec("CREATE TABLE prefs(name TEXT, score REAL)");
             db.Exec("INSERT INTO prefs VALUES('seeker', 1.5)");
         },
         false},
        {"prefs is a view",
         [](const fs::path& f) {
             RawDb(f).Exec("CREATE VIEW prefs AS SELECT 'k' AS key, 1 AS value");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.File());
        const std::string original = ReadBytes(dir.File());
        const std::string log = RandomBytes(4096);
        // The += operator appends to the file name without a separator, giving
        // "prefs.sqlite3-wal", the name SQLite uses for the log.
        if (c.staleLog) WriteBytes(fs::path(dir.File()) += "-wal", log);
        {
            LogCapture capture;
            auto store = OpenOrFail(dir.Path());
            ASSERT_TRUE(store);
            EXPECT_EQ(store->Count(), 0u);
            store->SetInt("fresh", 42);

            const std::vector<fs::path> aside = AsideFiles(dir.Path());
            ASSERT_EQ(aside.size(), 1u);
            // Compared as a bool: a mismatch of binary files would flood the report.
            EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the kept file differs";
            if (c.staleLog) {
                EXPECT_TRUE(ReadBytes(fs::path(aside[0]) += "-wal") == log) << "the log differs";
            }
            ASSERT_EQ(capture.warnings.size(), 1u);
            // The closing quote matters: the kept file's path begins with the same text, so
            // without it the message could match while naming just the kept file.
            EXPECT_NE(capture.warnings[0].find(dir.File().string() + "'"), std::string::npos)
                << capture.warnings[0];
            EXPECT_NE(capture.warnings[0].find(aside[0].string()), std::string::npos)
                << capture.warnings[0];
        }
        LogCapture capture;
        auto store = OpenOrFail(dir.Path());
        ASSERT_TRUE(store);
        // The second open shows that the replacement is an ordinary store: it holds the new value,
        // causes no warning and sets nothing else aside.
        EXPECT_EQ(Contents(*store), (State{{"fresh", 42}}));
        EXPECT_TRUE(capture.warnings.empty());
        EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
    }
}

TEST(PrefsStoreTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    TempDir dir;
    LogCapture capture;
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        WriteBytes(dir.File(), text);
        // The returned store is a temporary and closes within this statement, so the next round
        // overwrites a file nobody has open. The rounds can fall within one second, in which case
        // the stamps are equal and a numeric suffix has to keep the names apart.
        ASSERT_TRUE(OpenOrFail(dir.Path()));
    }
    std::vector<std::string> kept;
    for (const fs::path& aside : AsideFiles(dir.Path())) kept.push_back(ReadBytes(aside));
    // The contents are sorted because file names with equal stamps need not list in the order of
    // the damage.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
    EXPECT_EQ(capture.warnings.size(), 3u);
}

TEST(PrefsStoreTest, DatabaseWithoutPrefsTableKeepsItsOtherData) {
    TempDir dir;
    RawDb(dir.File()).Exec("CREATE TABLE other(x INTEGER); INSERT INTO other VALUES(42);");
    LogCapture capture;
    {
        auto store = OpenOrFail(dir.Path());
        ASSERT_TRUE(store);
        store->SetInt("a", 1);
    }
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    EXPECT_EQ(RawDb(dir.File()).Column("SELECT x FROM other"), std::vector<std::string>{"42"});
    auto store = OpenOrFail(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(Contents(*store), (State{{"a", 1}}));
    EXPECT_TRUE(capture.warnings.empty());
}

TEST(PrefsStoreTest, RowsThatAreNotInt32AreSkippedButKept) {
    TempDir dir;
    {
        RawDb db(dir.File());
        db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
        // SQLite columns accept values of other types: 1.5 stays a real, 'abc' a text and the blob
        // a blob even in an INTEGER column. The two large numbers miss the 32-bit range by one on
        // each side, while 'min' and 'max' sit exactly on its ends.
        db.Exec(
            "INSERT INTO prefs VALUES ('good', 5), ('min', -2147483648), ('max', 2147483647),"
            "('big', 2147483648), ('small', -2147483649), ('real', 1.5), ('text', 'abc'),"
            "('blob', x'00ff')");
    }
    LogCapture capture;
    {
        auto store = OpenOrFail(dir.Path());
        ASSERT_TRUE(store);
        EXPECT_EQ(Contents(*store), (State{{"good", 5}, {"min", INT32_MIN}, {"max", INT32_MAX}}));
        store->SetInt("new", 1);
    }
    ASSERT_EQ(capture.warnings.size(), 5u);
    for (const char* key : {"big", "small", "real", "text", "blob"}) {
        EXPECT_EQ(std::count_if(capture.warnings.begin(), capture.warnings.end(),
                                [&](const std::string& line) {
                                    return line.find(std::string("'") + key + "'") !=
                                           std::string::npos;
                                }),
                  1)
            << key;
    }
    // The eight original rows and the new one: skipping a row on load must not delete it from the
    // file.
    EXPECT_EQ(RawDb(dir.File()).Column("SELECT count(*) FROM prefs"),
              std::vector<std::string>{"9"});
}

// A damaged store whose table lost its NOT NULL: each odd row is named for what it is.
TEST(PrefsStoreTest, NullKeysAndValuesAreSaidForWhatTheyAre) {
    TempDir dir;
    {
        RawDb db(dir.File());
        // Without NOT NULL, SQLite allows NULL in a text primary key, so both odd rows can be
        // inserted. The table is still accepted as it is, and the bad rows are passed over one by
        // one.
        db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)");
        db.Exec("INSERT INTO prefs VALUES (NULL, 5), ('nothing', NULL), ('good', 1)");
    }
    LogCapture capture;
    auto store = OpenOrFail(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(Contents(*store), (State{{"good", 1}}));
    const std::string file = "preferences file '" + dir.File().string() + "': ignoring ";
    EXPECT_EQ(capture.warnings,
              (std::vector<std::string>{
                  file + "a row whose key is NULL",
                  file + "key 'nothing', its value (NULL) is not a 32-bit integer",
              }));
}

TEST(PrefsStoreTest, FailedWritesAreHeldAndRetried) {
    struct Case {
        const char* name;
        std::vector<Op> whileFailing;
        State expected;
    };
    // Saved before the failure starts. It is what the file must keep showing until a retry
    // succeeds.
    const State before = {{"kept", 1}, {"gone", 2}};
    const std::vector<Case> cases = {
        {"set and overwrite",
         {{Op::Set, "a", 1}, {Op::Set, "a", 2}, {Op::Set, "b", 3}},
         {{"kept", 1}, {"gone", 2}, {"a", 2}, {"b", 3}}},
        {"delete", {{Op::Delete, "gone"}, {Op::Set, "a", 5}}, {{"kept", 1}, {"a", 5}}},
        {"set then delete", {{Op::Set, "a", 1}, {Op::Delete, "a"}}, before},
        {"delete then set",
         {{Op::Delete, "gone"}, {Op::Set, "gone", 9}},
         {{"kept", 1}, {"gone", 9}}},
        {"delete all clears what came before",
         {{Op::Set, "a", 1}, {Op::DeleteAll}, {Op::Set, "b", 2}},
         {{"b", 2}}},
    };
    enum class Retry { Timed, Flush, Close };
    for (const Case& c : cases) {
        // Each sequence is retried in three ways, and each way must leave the same contents, apart
        // from the extra key written for the timed retry.
        for (Retry retry : {Retry::Timed, Retry::Flush, Retry::Close}) {
            SCOPED_TRACE(std::string(c.name) + ", retried by " +
                         (retry == Retry::Timed   ? "the timed retry"
                          : retry == Retry::Flush ? "Flush"
                                                  : "close"));
            TempDir dir;
            LogCapture capture;
            auto store = OpenOrFail(dir.Path());
            ASSERT_TRUE(store);
            for (const auto& [key, value] : before) store->SetInt(key, value);

            store->FailWritesForTesting(true);
            for (const Op& op : c.whileFailing) Apply(*store, op);
            EXPECT_FALSE(store->Flush());
            // One warning covers the outage, although several writes and a flush have failed by
            // now.
            EXPECT_EQ(capture.warnings.size(), 1u);
            EXPECT_NE(store->saveProblem().find("database or disk is full"), std::string::npos)
                << store->saveProblem();
            // This holds even for "set then delete", where the result equals what is in the file:
            // held operations count as pending whether or not they change anything in the end.
            EXPECT_TRUE(store->HasPendingWrites());
            EXPECT_EQ(Contents(*store), c.expected) << "play goes on with the new values";
            EXPECT_EQ(RawDb(dir.File()).Prefs(), before) << "nothing may reach the file yet";

            store->FailWritesForTesting(false);
            State expected = c.expected;
            switch (retry) {
                case Retry::Timed:
                    // A write while saving fails waits for the retry rather than trying.
                    store->SetInt("trigger", 3);
                    expected["trigger"] = 3;
                    EXPECT_EQ(RawDb(dir.File()).Prefs(), before);
                    // The caller supplies the time, so the test can move the clock by half a
                    // second without waiting. The writes must have been saved by the second call.
                    store->RetryIfDue(100.0);
                    store->RetryIfDue(100.5);
                    break;
                case Retry::Flush:
                    EXPECT_TRUE(store->Flush());
                    break;
                // Nothing is done here, because the reset below closes the store and closing has
                // to save what is still held.
                case Retry::Close:
                    break;
            }
            if (retry != Retry::Close) {
                EXPECT_FALSE(store->HasPendingWrites());
                EXPECT_EQ(store->saveProblem(), "");
            }
            store.reset();
            EXPECT_EQ(capture.warnings.size(), 1u);
            store = OpenOrFail(dir.Path());
            ASSERT_TRUE(store);
            EXPECT_EQ(Contents(*store), expected);
        }
    }
}

TEST(PrefsStoreTest, NewFailureAfterRecoveryIsReportedAgain) {
    TempDir dir;
    std::vector<std::string> heard;
    std::string error;
    auto store = PrefsStore::Open(dir.Path(), error,
                                  [&](std::string_view problem) { heard.emplace_back(problem); });
    ASSERT_TRUE(store) << error;
    // The clock runs on through both outages, so the second does not begin with time jumping back.
    double now = 0.0;
    for (int outage = 1; outage <= 2; ++outage) {
        store->FailWritesForTesting(true);
        store->SetInt("a", outage);
        store->SetInt("b", outage);
        // 200 frames of 1/60 are about 3.3 seconds of failing retries, none of which may reach the
        // listener again.
        for (int frame = 0; frame < 200; ++frame) store->RetryIfDue(now += 1.0 / 60.0);
        store->FailWritesForTesting(false);
        // A full interval after the last frame, a retry is due no matter when the previous one was
        // made.
        store->RetryIfDue(now += PrefsStore::kRetryInterval);
        EXPECT_FALSE(store->HasPendingWrites());
    }
    // Once when saving stops and once when it comes back, per outage, however many writes
    // and retries went between.
    ASSERT_EQ(heard.size(), 4u);
    const std::string stopped = std::string("cannot write '")
                                    .append(dir.File().string())
                                    .append("': database or disk is full");
    // Entries 0 and 2 are the two failures, and 1 and 3 the recoveries, which are reported as an
    // empty problem.
    for (int i : {0, 2}) {
        EXPECT_EQ(heard[i], stopped);
        EXPECT_EQ(heard[i + 1], "");
    }
}

TEST(PrefsStoreTest, OnAFullDiskPlayGoesOnFromMemoryAndTheOsReasonIsNamed) {
    test::FullDisk disk;
    // A full disk cannot be set up everywhere, so the test is skipped with the helper's reason.
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    {
        auto store = OpenOrFail(disk.Data());
        ASSERT_TRUE(store);
        store->SetInt("level", 7);
    }
    disk.Fill();
    std::vector<std::string> heard;
    const auto listen = [&](std::string_view problem) { heard.emplace_back(problem); };
    for (const bool atLaunch : {true, false}) {
        SCOPED_TRACE(atLaunch ? "full at launch" : "full during play");
        heard.clear();
        // The first round starts on the disk filled above. The second needs space while opening,
        // so that saving breaks during play instead.
        if (!atLaunch) disk.Free();
        std::string error;
        auto store = PrefsStore::Open(disk.Data(), error, listen);
        ASSERT_TRUE(store) << error;
        if (!atLaunch) disk.Fill();
        EXPECT_EQ(store->GetInt("level", 0), 7) << "what was saved is still played";
        for (int i = 0; i < 50; ++i) store->SetInt("coins" + std::to_string(i), i);
        store->SetInt("level", 8);
        // Fifty-one writes on a full disk give one report, whether the trouble was found on
        // opening or on the first write.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find("No space left on device"), std::string::npos) << heard[0];
        EXPECT_EQ(heard[0], store->saveProblem());
        EXPECT_EQ(store->GetInt("level", 0), 8);
        EXPECT_FALSE(store->Flush());

        disk.Free();
        // The store has not been given a time before, and this first call is expected to try at
        // once.
        store->RetryIfDue(0.0);
        EXPECT_FALSE(store->HasPendingWrites()) << store->saveProblem();
        EXPECT_EQ(heard.back(), "");
        store.reset();
        store = OpenOrFail(disk.Data());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("level", 0), 8);
        EXPECT_EQ(store->GetInt("coins49", 0), 49);
        // Puts the saved level back to 7 and fills the disk again, so that the next round starts
        // from the same state as the first.
        store->SetInt("level", 7);
        store.reset();
        disk.Fill();
    }
}

TEST(PrefsStoreTest, AStoreLockedByAnotherProcessHoldsWritesUntilTheLockGoes) {
    TempDir dir;
    auto store = OpenOrFail(dir.Path());
    ASSERT_TRUE(store);
    store->SetInt("level", 1);
    std::vector<std::string> heard;
    std::string error;
    store.reset();
    store = PrefsStore::Open(dir.Path(), error,
                             [&](std::string_view problem) { heard.emplace_back(problem); });
    ASSERT_TRUE(store) << error;
    {
        RawDb other(dir.File());
        // Takes SQLite's single write lock at once and holds it until the commit, so the store's
        // writes fail as they would against another process.
        other.Exec("BEGIN IMMEDIATE");
        other.Exec("INSERT INTO prefs VALUES('theirs', 1)");
        for (int level = 2; level <= 20; ++level) store->SetInt("level", level);
        for (int frame = 0; frame < 120; ++frame) store->RetryIfDue(frame / 60.0);
        // Nineteen writes and 120 frames of retries under the lock still make one report.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find("database is locked"), std::string::npos) << heard[0];
        EXPECT_EQ(store->GetInt("level", 0), 20);
        other.Exec("COMMIT");
    }
    store->RetryIfDue(10.0);
    EXPECT_FALSE(store->HasPendingWrites());
    // The held level is written on top of the other connection's committed row, which must not be
    // lost.
    EXPECT_EQ(RawDb(dir.File()).Prefs(), (State{{"level", 20}, {"theirs", 1}}));
}

TEST(PrefsStoreTest, UnusableDataDirectoryFailsWithReason) {
    TempDir dir;
    WriteBytes(dir.Path() / "file", "not a directory");
    // A directory occupies the database's own name, so its parent is usable but the file cannot be
    // opened.
    fs::create_directories(dir.Path() / "taken" / "prefs.sqlite3");
    struct Case {
        const char* name;
        fs::path dir;
        // The path the error text must contain: the directory when that is unusable, or the
        // database path when just the file name is taken.
        fs::path named;
    };
    const std::vector<Case> cases = {
        {"below a regular file", dir.Path() / "file" / "sub", dir.Path() / "file" / "sub"},
        {"a regular file", dir.Path() / "file", dir.Path() / "file"},
        {"database name taken by a directory", dir.Path() / "taken",
         dir.Path() / "taken" / "prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(PrefsStore::Open(c.dir, error), nullptr);
        EXPECT_NE(error.find(c.named.string()), std::string::npos) << error;
    }
    // A failed open leaves what stood in the way where it was, unlike a damaged database file,
    // which is moved aside.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "taken" / "prefs.sqlite3"));
    EXPECT_EQ(ReadBytes(dir.Path() / "file"), "not a directory");
}

TEST(PrefsStoreTest, InMemoryStoreHasNoFileAndNeverHoldsWrites) {
    auto store = PrefsStore::OpenInMemory();
    // Simulated failures have nothing to act on without a file, so the writes count as done and a
    // flush succeeds.
    store->FailWritesForTesting(true);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    EXPECT_EQ(Contents(*store), (State{{"b", 2}}));
    EXPECT_TRUE(store->Path().empty());
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_TRUE(store->Flush());
}

}  // namespace
}  // namespace hideout
