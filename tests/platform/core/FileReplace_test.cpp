/*
 * Checks that ReplaceFile either puts the whole new content at a path or fails with an exact
 * message and leaves what was there alone. The tests set up obstacles in a scratch directory, or
 * fill a small disk, then call it and look at the directory again. Counting the entries afterwards
 * is what shows up a leftover temporary, so a new obstacle also changes the expected count.
 */
#include "platform/core/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with known content also
// catches a missing file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the files a test put there: a failed write must leave no temporary behind.
std::size_t FilesIn(const fs::path& dir) {
    // Counts entries of any kind, directories and FIFOs included, without going into
    // subdirectories.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplaceFile, ReplacesWholeOrLeavesTheOldFileAndNamesTheOsReason) {
    const test::TempDir temp("hideout-replace");
    const fs::path& dir = temp.Path();
    fs::create_directories(dir / "taken");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const fs::path file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(ReplaceFile(file, "first", error)) << error;
    // The second write meets an existing file, so this covers replacing as well as creating.
    ASSERT_TRUE(ReplaceFile(file, "second", error)) << error;
    EXPECT_EQ(Read(file), "second");

    struct Case {
        const char* name;
        fs::path path;
        std::string error;
    };
    // Messages must match in full: the path in quotes, then the system's error text or the kind of
    // thing found. A newline in a path is written as \x0a, which keeps the message on one line.
    const Case cases[] = {
        {"no such directory", dir / "missing" / "a.png",
         "cannot write '" + (dir / "missing" / "a.png").string() + "': No such file or directory"},
        {"a directory in the way", dir / "taken",
         "cannot write '" + (dir / "taken").string() + "': not a regular file (a directory)"},
        // Renamed over, a FIFO (or a device node) would become a plain file.
        {"a FIFO in the way", dir / "fifo",
         "cannot write '" + (dir / "fifo").string() + "': not a regular file (a FIFO)"},
        {"a newline in the name", dir / "missing\n" / "a.png",
         "cannot write '" + dir.string() + "/missing\\x0a/a.png': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReplaceFile(c.path, "bytes", error));
        EXPECT_EQ(error, c.error);
    }
    // The three are taken, fifo and shot.png; the missing directories were not created either.
    EXPECT_EQ(FilesIn(dir), 3u);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

// Regression: a FIFO, a device node or a symbolic link at the path was swapped for a regular
// file, and the write reported success.
TEST(ReplaceFile, RefusesAnythingButARegularFileAndLeavesItAsItWas) {
    const test::TempDir temp("hideout-replace-kinds");
    const fs::path& dir = temp.Path();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is tried.
    std::ofstream(dir / "target.json") << "kept";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "target.json", dir / "link");
    // The null device's numbers; a container without the right to make nodes skips the case.
    const bool device = ::mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    struct Case {
        // Also the name of the entry inside the directory.
        const char* name;
        fs::file_type type;
        std::string says;
    };
    const Case cases[] = {
        {"fifo", fs::file_type::fifo, "not a regular file (a FIFO)"},
        {"link", fs::file_type::symlink, "it is a symbolic link; give the path of the file itself"},
        {"device", fs::file_type::character, "not a regular file (a character device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == fs::file_type::character && !device) continue;
        std::string error;
        EXPECT_FALSE(ReplaceFile(dir / c.name, "bytes", error));
        EXPECT_EQ(error, "cannot write '" + (dir / c.name).string() + "': " + c.says);
        // symlink_status does not follow links; status would report the link as the regular file
        // it points to.
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type);
    }
    // The refused write did not go through the link to its target either.
    EXPECT_EQ(Read(dir / "target.json"), "kept");
    EXPECT_EQ(FilesIn(dir), device ? 4u : 3u) << "no temporary left behind";
}

TEST(ReplaceFile, OnAFullDiskTheOldFileStaysWholeAndNoTornCopyIsLeft) {
    test::FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    fs::create_directories(disk.Data());
    const fs::path file = disk.Data() / "shot.png";
    std::string error;
    // The old picture has to be written while there is still room.
    ASSERT_TRUE(ReplaceFile(file, "old picture", error)) << error;
    disk.Fill();
    // The new content is far larger than the old, so it cannot fit in the little space the old
    // file takes.
    EXPECT_FALSE(ReplaceFile(file, std::string(64 * 1024, 'p'), error));
    EXPECT_EQ(error, "cannot write '" + file.string() + "': No space left on device");
    EXPECT_EQ(Read(file), "old picture");
    EXPECT_EQ(FilesIn(disk.Data()), 1u);
}

}  // namespace
}  // namespace hideout
