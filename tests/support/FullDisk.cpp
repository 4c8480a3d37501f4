/*
 * Keeps a 256 KiB tmpfs mounted for the object's lifetime; `_skip` holds the reason when that
 * failed, and so also tells the destructor whether there is a mount to undo.
 */
#include "support/FullDisk.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hideout::test {

namespace fs = std::filesystem;

FullDisk::FullDisk() {
    fs::create_directories(Mount());
    if (::geteuid() != 0) {
        _skip = "mounting a tmpfs needs root";
    } else if (::mount("tmpfs", Mount().c_str(), "tmpfs", 0, "size=256k") != 0) {
        _skip = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
}

FullDisk::~FullDisk() {
    if (_skip.empty()) ::umount2(Mount().c_str(), MNT_DETACH);
}

void FullDisk::Fill() {
    std::ofstream filler(Mount() / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // A failed write turns the stream false and ends the loop.
    while (filler.write(block.data(), block.size())) {
    }
}

void FullDisk::Free() {
    fs::remove(Mount() / "filler");
}

}  // namespace hideout::test
