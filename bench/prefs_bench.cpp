#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

// About what a finished save holds: settings plus a best time and a star count per level.
constexpr int kKeyCount = 200;

struct BenchDir : test::TempDir {
    BenchDir() : test::TempDir("hideout-prefs-bench") {}
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeyCount; ++i) keys.push_back("level." + std::to_string(i) + ".best");
    return keys;
}

std::unique_ptr<PrefsStore> OpenFilled(const fs::path& dir, const std::vector<std::string>& keys,
                                       benchmark::State& state) {
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int32_t(i));
    return store;
}

// Reads are served from memory; this is what a scene pays per lookup at load time.
void BM_GetIntHit(benchmark::State& state) {
    BenchDir dir;
    const std::vector<std::string> keys = MakeKeys();
    auto store = OpenFilled(dir.Path(), keys, state);
    if (!store) return;
    std::vector<std::string_view> views(keys.begin(), keys.end());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(views[next], -1));
        if (++next == views.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntHit);

// Every write is a durable commit, so this is bounded by the disk's flush, not by the CPU.
void BM_SetIntCommitted(benchmark::State& state) {
    BenchDir dir;
    const std::vector<std::string> keys = MakeKeys();
    auto store = OpenFilled(dir.Path(), keys, state);
    if (!store) return;
    std::size_t next = 0;
    int32_t value = 0;
    for (auto _ : state) {
        store->SetInt(keys[next], ++value);
        if (++next == keys.size()) next = 0;
    }
    if (store->HasPendingWrites()) state.SkipWithError("writes were held back");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitted)->UseRealTime();

// Startup cost: open, integrity check, pragmas, load of the whole table into the mirror.
void BM_OpenStoreWith200Keys(benchmark::State& state) {
    BenchDir dir;
    const std::vector<std::string> keys = MakeKeys();
    if (!OpenFilled(dir.Path(), keys, state)) return;
    std::string error;
    for (auto _ : state) {
        auto store = PrefsStore::Open(dir.Path(), error);
        if (!store || store->Count() != keys.size()) {
            state.SkipWithError("reopened store is incomplete");
            break;
        }
        benchmark::DoNotOptimize(store.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenStoreWith200Keys)->UseRealTime();

// A frame's save work while another process holds the write lock: the change is held in
// memory and the timed retry, due every frame here, gives up at once instead of waiting.
void BM_FrameOfWritesWhileLocked(benchmark::State& state) {
    BenchDir dir;
    const std::vector<std::string> keys = MakeKeys();
    auto store = OpenFilled(dir.Path(), keys, state);
    if (!store) return;
    sqlite3* other = nullptr;
    sqlite3_open((dir.Path() / PrefsStore::kFileName).c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The first failing write waits out the short play timeout once; frames after it do not.
    store->SetInt(keys[0], -1);
    std::size_t next = 0;
    double now = 0.0;
    for (auto _ : state) {
        store->SetInt(keys[next], int32_t(next));
        store->RetryIfDue(now += PrefsStore::kRetryInterval);
        if (++next == keys.size()) next = 0;
    }
    if (!store->HasPendingWrites()) state.SkipWithError("the lock did not hold");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfWritesWhileLocked)->UseRealTime();

}  // namespace
}  // namespace hideout
