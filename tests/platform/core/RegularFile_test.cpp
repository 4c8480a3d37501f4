/*
 * Checks which kinds of path count as a regular file or as nothing there, and how much of a file a
 * limited read returns. The first test makes one entry of each kind in a scratch directory and
 * compares both the verdict and the reason; the second reads a ten-byte file under two limits,
 * then tries a FIFO.
 */
#include "platform/core/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

TEST(IsRegularOrAbsent, AcceptsAFileOrNothingAndNamesAnythingElse) {
    test::TempDir temp("hideout-regular");
    const fs::path dir = temp.Path();
    std::ofstream(dir / "file") << "x";
    fs::create_symlink(dir / "file", dir / "link");
    // Its target is never created, so following the link finds nothing and the path counts as
    // absent.
    fs::create_symlink(dir / "gone", dir / "dangling");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket").native();
    // Strictly less, to leave room for the terminating zero that strcpy writes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding is what creates the socket's entry in the directory.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        fs::path path;
        bool ok;
        const char* why;
    };
    // Links are judged by what they lead to. A path below a plain file is an error, not an
    // absence: the system reports "Not a directory" rather than "No such file".
    const Case cases[] = {
        {dir / "file", true, ""},
        {dir / "link", true, ""},
        {dir / "missing", true, ""},
        {dir / "dangling", true, ""},
        {dir / "folder", false, "not a regular file (a directory)"},
        {dir / "fifo", false, "not a regular file (a FIFO)"},
        {dir / "link-to-fifo", false, "not a regular file (a FIFO)"},
        {dir / "socket", false, "not a regular file (a socket)"},
        {"/dev/zero", false, "not a regular file (a character device)"},
        {dir / "file" / "below", false, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.native());
        // Fresh for each case, so an accepted path must leave the reason empty.
        std::string why;
        EXPECT_EQ(IsRegularOrAbsent(c.path, why), c.ok);
        EXPECT_EQ(why, c.why);
    }
    ::close(sock);
}

TEST(ReadRegularFile, ReadsAFileToOneBytePastTheLimitAndRefusesAFifoWithoutWaiting) {
    test::TempDir temp("hideout-regular");
    const fs::path file = temp.Path() / "data";
    std::ofstream(file) << "0123456789";
    std::string text, error;
    ASSERT_TRUE(ReadRegularFile(file.native(), 10, text, error)) << error;
    EXPECT_EQ(text, "0123456789");
    // With limit 4 five bytes come back, so a caller tells a larger file by text.size() > limit;
    // the ten-byte file above fits its limit exactly.
    ASSERT_TRUE(ReadRegularFile(file.native(), 4, text, error)) << error;
    EXPECT_EQ(text, "01234") << "one byte past the limit says it is larger";

    const fs::path fifo = temp.Path() / "fifo";
    // Nobody opens the writing end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadRegularFile(fifo.native(), 10, text, error));
    EXPECT_EQ(error, fifo.native() + ": cannot read: not a regular file (a FIFO)");
}

}  // namespace
}  // namespace hideout
