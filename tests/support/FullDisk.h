#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace hideout::test {

/// A small tmpfs of its own that can be filled to the last byte and freed again: what a phone
/// with no space left does to the game. Mounting needs root; elsewhere `skip()` says why and
/// the test should skip.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Empty when the filesystem is mounted; else why it could not be.
    const std::string& skip() const { return _skip; }
    /// A directory on it (not yet created).
    std::filesystem::path Data() const { return Mount() / "data"; }
    /// Takes every free block.
    void Fill();
    /// Gives them back.
    void Free();

private:
    std::filesystem::path Mount() const { return _root.Path() / "mnt"; }
    // Removed only after the destructor has unmounted what is inside it.
    TempDir _root{"hideout-full"};
    std::string _skip;
};

}  // namespace hideout::test
