/*
 * Runs mesh builds against a cache directory on disk and tells from the bytes of the entry, the
 * cached flag and a sample path whether the cache was used and told the truth. The fixture points
 * the mesh system at a temporary directory. Build fills or reads it, and Entry, ReadEntry and
 * WriteEntry reach the stored file behind its back. The mesh and the cached flag are shared static
 * state that describes the latest build, so each check must come before the next Build.
 */
#include "platform/nav/NavMeshCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "NavArena.h"
#include "support/HeadlessFixture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;
using detail::NavMeshCache;

// `bytes` with the bits of `mask` flipped in byte `at`.
std::string Flip(std::string bytes, size_t at, unsigned char mask) {
    // at() throws when the index is past the end, so an entry too short for the damage fails the
    // test instead of being written out of bounds.
    bytes.at(at) = static_cast<char>(static_cast<unsigned char>(bytes.at(at)) ^ mask);
    return bytes;
}

class NavMeshCaching : public HeadlessFixture {
protected:
    // Members are constructed before this body runs, so the directory is there to be named.
    NavMeshCaching() { NavMesh::SetCacheDirectory(dir.Path()); }

    bool Build(const NavMeshSource& source = ArenaSource(),
               const NavMeshBuildSettings& settings = {}) {
        std::string error;
        // The expectation only records the failure and its message. Callers wrap the returned
        // value in ASSERT_TRUE to stop before they query a mesh that was not built.
        const bool built = NavMesh::Build(source, settings, error);
        EXPECT_TRUE(built) << error;
        return built;
    }
    // Names the entry of the arena with default settings only; a Build with other arguments has
    // another key and is not found here.
    fs::path Entry() const {
        return NavMeshCache::PathOf(dir.Path(), NavMeshCache::KeyOf(ArenaSource(), {}));
    }
    std::string ReadEntry() const {
        std::ifstream in(Entry(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteEntry(const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next Build reads them.
        std::ofstream(Entry(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // The path the mesh gives around the arena's long wall: any other mesh shows in it.
    static std::vector<Vector3> AroundTheWall() {
        NavMeshPath path;
        NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        return path.corners;
    }

    TempDir dir{"hideout-navcache"};
};

TEST_F(NavMeshCaching, TheSecondBuildOfTheSameInputReadsTheSameMeshBack) {
    ASSERT_TRUE(Build());
    EXPECT_FALSE(NavMesh::LastBuildWasCached());
    const std::vector<Vector3> built = AroundTheWall();
    ASSERT_TRUE(fs::exists(Entry()));

    ASSERT_TRUE(Build());
    EXPECT_TRUE(NavMesh::LastBuildWasCached());
    // Compared exactly, without a tolerance: a mesh read back must give the very same floats as
    // the one that was built.
    EXPECT_EQ(AroundTheWall(), built);
}

TEST_F(NavMeshCaching, AnyChangeToTheInputIsAMiss) {
    const NavMeshSource base = ArenaSource();
    const uint64_t key = NavMeshCache::KeyOf(base, {});
    const std::vector<
        std::pair<const char*, std::function<void(NavMeshSource&, NavMeshBuildSettings&)>>>
        changes = {
            {"an obstacle moved",
             [](NavMeshSource& s, auto&) { s.obstacles[0].center.x += 0.01f; }},
            {"an obstacle turned", [](NavMeshSource& s, auto&) { s.obstacles[0].yawDegrees = 1; }},
            {"an obstacle less", [](NavMeshSource& s, auto&) { s.obstacles.pop_back(); }},
            {"the ground grown", [](NavMeshSource& s, auto&) { s.ground.sizeX += 1.0f; }},
            {"the agent radius", [](auto&, NavMeshBuildSettings& b) { b.agentRadius = 0.3f; }},
            {"the cell size", [](auto&, NavMeshBuildSettings& b) { b.cellSize = 0.2f; }},
            {"the region size", [](auto&, NavMeshBuildSettings& b) { b.regionMinSize = 4; }},
        };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Fresh copies for each row. If changes added up, a field left out of the key would go
        // unnoticed behind an earlier row's change.
        NavMeshSource source = base;
        NavMeshBuildSettings settings;
        change(source, settings);
        EXPECT_NE(NavMeshCache::KeyOf(source, settings), key);
    }
    // The crowd's size is not part of the mesh: the same data serves it.
    NavMeshBuildSettings crowd;
    crowd.maxAgents = 8;
    EXPECT_EQ(NavMeshCache::KeyOf(base, crowd), key);
}

TEST_F(NavMeshCaching, ADamagedEntryIsRebuiltSilentlyAndRewritten) {
    ASSERT_TRUE(Build());
    const std::vector<Vector3> built = AroundTheWall();
    const std::string good = ReadEntry();
    // The fixed offsets in the damages below, up to byte 27, must lie inside the entry.
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    // Each row damages the whole good entry, not the last row's result. For an entry of 1000 bytes
    // the cut in the data keeps 500, and the flip in the mesh touches byte 500.
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short in the header", [](std::string s) { return s.substr(0, 20); }},
        {"cut short in the data", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a byte of the mesh flipped", [](std::string s) { return Flip(s, s.size() / 2, 0x10); }},
        {"another key in the header", [](std::string s) { return Flip(s, 9, 0x01); }},
        {"a size far too large", [](std::string s) { return Flip(s, 27, 0x70); }},
        {"bytes after the end", [](std::string s) { return s + "extra"; }},
        {"not ours at all", [](std::string s) { return std::string(s.size(), 'x'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        WriteEntry(d.apply(good));
        ASSERT_TRUE(Build());
        EXPECT_FALSE(NavMesh::LastBuildWasCached());
        EXPECT_EQ(AroundTheWall(), built);
        // Comparing bytes also demands that building the same input twice writes an identical
        // entry.
        EXPECT_EQ(ReadEntry(), good);  // put right for next time
    }
}

TEST_F(NavMeshCaching, ACacheThatCannotBeWrittenOnlyCostsTheBuild) {
    // A file where the directory should be: nothing can be stored under it.
    const fs::path blocked = dir.Path() / "blocked";
    std::ofstream(blocked) << "in the way";
    NavMesh::SetCacheDirectory(blocked);
    // The second round shows that the failed store of the first left nothing behind that passes
    // for a hit.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Build());
        EXPECT_FALSE(NavMesh::LastBuildWasCached());
    }
}

}  // namespace
}  // namespace hideout::test
