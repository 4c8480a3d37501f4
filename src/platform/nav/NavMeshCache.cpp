#include "platform/nav/NavMeshCache.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/FileReplace.h"
#include "platform/core/RegularFile.h"

namespace hideout::detail {

namespace {

namespace fs = std::filesystem;

// "HNAV" read as a little-endian word.
constexpr uint32_t kMagic = 0x56414e48u;
// The layout of the file below; a new one makes every old file a miss.
constexpr uint32_t kFileVersion = 1;

struct Header {
    uint32_t magic = kMagic;
    uint32_t fileVersion = kFileVersion;
    uint64_t key = 0;
    uint64_t checksum = 0;
    int32_t size = 0;
    int32_t polygonCount = 0;
};
static_assert(sizeof(Header) == 32, "the header is written as it lies in memory");

// Eight bytes a step with a multiply-rotate mix: fast enough that checking a level's mesh costs
// a small share of reading it, and any flipped bit changes the result.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(value));
    }
    uint64_t Result() const { return _h ^ (_h >> 31); }

private:
    void Mix(uint64_t word) {
        _h ^= word * 0x9e3779b97f4a7c15ull;
        _h = ((_h << 27) | (_h >> 37)) * 0xff51afd7ed558ccdull;
    }
    uint64_t _h = 0xcbf29ce484222325ull;
};

uint64_t Checksum(const unsigned char* data, int size) {
    Hasher h;
    h.Bytes(data, static_cast<size_t>(size));
    return h.Result();
}

}  // namespace

uint64_t NavMeshCache::KeyOf(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    Hasher h;
    h.Value(kNavMeshBuilderVersion);
    h.Value(DT_NAVMESH_VERSION);
    h.Value(source.ground.center);
    h.Value(source.ground.sizeX);
    h.Value(source.ground.sizeZ);
    h.Value(source.obstacles.size());
    for (const NavMeshObstacle& o : source.obstacles) {
        h.Value(o.center);
        h.Value(o.size);
        h.Value(o.yawDegrees);
    }
    // Field by field: the struct's padding is not ours to hash.
    h.Value(s.agentRadius);
    h.Value(s.agentHeight);
    h.Value(s.maxClimb);
    h.Value(s.maxSlope);
    h.Value(s.cellSize);
    h.Value(s.cellHeight);
    h.Value(s.maxGridCells);
    h.Value(s.regionMinSize);
    h.Value(s.regionMergeSize);
    h.Value(s.edgeMaxLength);
    h.Value(s.edgeMaxError);
    h.Value(s.maxVertsPerPoly);
    h.Value(s.detailSampleDistance);
    h.Value(s.detailSampleMaxError);
    return h.Result();
}

fs::path NavMeshCache::PathOf(const fs::path& directory, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return directory / name;
}

bool NavMeshCache::Load(const fs::path& directory, uint64_t key, NavMeshData& out) {
    out = NavMeshData{};
    // Anything but a file there (a FIFO would hang the level's opening) is rebuilt over.
    if (std::string why; !IsRegularOrAbsent(PathOf(directory, key), why)) return false;
    std::ifstream in(PathOf(directory, key), std::ios::binary);
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    // A size far beyond any arena's mesh is damage, not data: refuse it before allocating.
    constexpr int32_t kMostBytes = 64 << 20;
    if (header.magic != kMagic || header.fileVersion != kFileVersion || header.key != key ||
        header.size <= 0 || header.size > kMostBytes || header.polygonCount <= 0)
        return false;
    auto* bytes = static_cast<unsigned char*>(dtAlloc(header.size, DT_ALLOC_PERM));
    if (!bytes) return false;
    NavMeshData data;
    data.bytes.reset(bytes);
    if (!in.read(reinterpret_cast<char*>(bytes), header.size) || in.peek() != EOF) return false;
    if (Checksum(bytes, header.size) != header.checksum) return false;
    // The checksum proves the bytes are the ones written; Detour's own header check (when
    // the mesh is installed) guards against a writer of another build.
    data.size = header.size;
    data.polygonCount = header.polygonCount;
    out = std::move(data);
    return true;
}

bool NavMeshCache::Store(const fs::path& directory, uint64_t key, const NavMeshData& data) {
    if (!data.bytes || data.size <= 0) return false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return false;
    Header header;
    header.key = key;
    header.size = data.size;
    header.polygonCount = data.polygonCount;
    header.checksum = Checksum(data.bytes.get(), data.size);
    std::string file(sizeof header + static_cast<size_t>(data.size), '\0');
    std::memcpy(file.data(), &header, sizeof header);
    std::memcpy(file.data() + sizeof header, data.bytes.get(), static_cast<size_t>(data.size));
    std::string error;
    return ReplaceFile(PathOf(directory, key), file, error);
}

}  // namespace hideout::detail
