#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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
        /// A count the game adds to (the balance, tallies): its arithmetic stops at `max`, and
        /// a stored value past `max` (left by an older version) is played as `max`.
        bool count = false;
        /// The only values from `min` to `max` the game writes there (the multisampling
        /// levels, the text sizes); empty: every one.
        std::span<const int32_t> only = {};

        bool Holds(int32_t value) const {
            if (value < min || value > max) return false;
            if (only.empty()) return true;
            for (const int32_t allowed : only) {
                if (value == allowed) return true;
            }
            return false;
        }
    };

    /// What a copy of the store (an export) does with one stored value.
    struct Carry {
        enum class Kind {
            Value,    ///< carried as `value`, which the import takes
            Clamped,  ///< a count past its maximum, carried as the maximum (`value`)
            Unknown,  ///< a key the game does not keep: left out
            Local,    ///< this machine's own: left out without a word
            Outside,  ///< a value the game never writes there: left out
        };
        Kind kind;
        int32_t value = 0;
    };

    /// Number of items of each kind, in the order skins, hats, pets, emojis: the ids a save
    /// may name are the catalogue's.
    using ItemCounts = std::array<int, 4>;

    explicit SaveSchema(ItemCounts items);

    /// The values `key` may hold, or nullopt for a key the game does not keep.
    std::optional<Range> RangeOf(std::string_view key) const;

    /// What an export writes for `key` holding `value`. Everything it carries is a value the
    /// import takes, so an export of any store the game opens imports again.
    Carry Carried(std::string_view key, int32_t value) const;
    /// The value the game plays with for `key` holding `value`: a count past its maximum is the
    /// maximum, anything else as stored. What a recording starts from.
    int32_t Played(std::string_view key, int32_t value) const;

    /// What the text form of a stored value reads as.
    enum class Reading {
        Value,  ///< a value the store can hold
        Above,  ///< a whole number in the one text form, past the most 32 bits hold
        Below,  ///< a whole number in the one text form, below the least 32 bits hold
        Other,  ///< not a whole number in the one text form
    };
    /// The one text form of a stored value, read by save files and replays alike: an optional
    /// '-', then decimal digits without a leading zero (what std::to_string writes). `value`
    /// is set only for Reading::Value.
    static Reading Read(std::string_view text, int32_t& value);
    /// Read's Reading::Value: the text form within 32 bits; false for anything else.
    static bool ParseValue(std::string_view text, int32_t& value) {
        return Read(text, value) == Reading::Value;
    }

private:
    std::optional<Range> ItemRange(std::string_view key) const;

    ItemCounts _items;
};

}  // namespace hideout
