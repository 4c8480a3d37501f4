#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/EmojiItem.h"
#include "economy/HatItem.h"
#include "economy/PetItem.h"
#include "economy/SkinItem.h"

namespace hideout {

/// Larger than any catalogue needs; a bigger file is surely not one.
inline constexpr std::size_t kMaxCatalogFileBytes = 1024 * 1024;
/// Items one list may hold.
inline constexpr int kMaxCatalogItems = 200;
/// Primitives one hat or pet may be made of.
inline constexpr int kMaxLookShapes = 16;

/// The four item lists as authored in data/catalog.json, and the reward panel's tuning.
struct CatalogData {
    std::vector<SkinItem> skins;
    std::vector<HatItem> hats;
    std::vector<PetItem> pets;
    std::vector<EmojiItem> emojis;
    /// Reward progress per cleared level, in percent. Default 35.
    int percentBonusRewardPerGame = 35;
};

/// Reads a catalogue's text. Every fault goes to `faults` as "file:line:column: what is
/// wrong", each a line of its own, among them the rules the game relies on: each list holds
/// at least one item, the item at position i has id i and the list's category. True when
/// there is none; otherwise `out` is left empty.
bool ParseCatalog(std::string_view text, const std::string& fileName, CatalogData& out,
                  std::vector<std::string>& faults);
/// ParseCatalog on the file at `path`; a file that cannot be read is one fault.
bool LoadCatalogFile(const std::string& path, CatalogData& out, std::vector<std::string>& faults);
/// `<data dir>/catalog.json`, in ShippedDataPath().
std::string CatalogFilePath();

/// The shipped catalogue, read once per run (again if the data dir changes). When it cannot be
/// used, `error` (if given) says why in one line and the answer is a catalogue of one plain item
/// per list, so a scene still builds; the game refuses to start on that error before any scene is
/// built.
const CatalogData& ShippedCatalog(std::string* error = nullptr);

}  // namespace hideout
