// The item catalogue: reading data/catalog.json at start, and the level-cleared panel's reward
// query, which walks the lists with a store read per item visited each time the panel opens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "economy/GlobalConfig.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/CatalogFile.h"
#include "scenes/DataFile.h"

namespace hideout {
namespace {

void BM_ParseShippedCatalogue(benchmark::State& state) {
    std::string text, error;
    if (!ReadDataFile(CatalogFilePath(), kMaxCatalogFileBytes, text, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        CatalogData data;
        std::vector<std::string> faults;
        benchmark::DoNotOptimize(ParseCatalog(text, "catalog.json", data, faults));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseShippedCatalogue)->Unit(benchmark::kMicrosecond);

// Arg: items already owned at the front of every list, so the walk visits that many first.
void BM_GetItemReward(benchmark::State& state) {
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    {
        Engine engine;
        const CatalogData& shipped = ShippedCatalog();
        GameObject& o = GameObject::Create("GlobalConfig");
        o.SetActive(false);
        GlobalConfig& config = o.AddComponent<GlobalConfig>();
        config.skinItems = shipped.skins;
        config.hatItems = shipped.hats;
        config.petItems = shipped.pets;
        config.emojiItems = shipped.emojis;
        o.SetActive(true);
        const int owned = static_cast<int>(state.range(0));
        for (SkinItem* skin : config.skinSort) {
            if (skin->id < owned) skin->SetBought();
        }
        for (int i = 0; i < owned && i < static_cast<int>(config.emojiItems.size()); ++i) {
            config.emojiItems[static_cast<size_t>(i)].SetBought();
        }
        for (auto _ : state) benchmark::DoNotOptimize(config.GetItemReward());
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_GetItemReward)->Arg(0)->Arg(8)->Arg(100);

}  // namespace
}  // namespace hideout
