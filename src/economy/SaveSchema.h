#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hideout {

/// Every key the game keeps in the preference store, and the values it can hold there: what a
/// save file brought in from outside may contain. A key the game never writes, or a value it
/// could never have written, marks a file as not one of ours (or as edited by hand).
class SaveSchema {
public:
    /// The closed range of values one key may hold.
    struct Range {
        int32_t min;
        int32_t max;
        /// The value belongs to this machine (an install's own id): a save file neither
        /// carries it nor replaces it.
        bool local = false;
    };

    /// Number of items of each kind, in the order skins, hats, pets, emojis: the ids a save
    /// may name are the catalogue's.
    using ItemCounts = std::array<int, 4>;

    explicit SaveSchema(ItemCounts items);

    /// The values `key` may hold, or nullopt for a key the game does not keep.
    std::optional<Range> RangeOf(std::string_view key) const;

private:
    std::optional<Range> ItemRange(std::string_view key) const;

    ItemCounts _items;
};

}  // namespace hideout
