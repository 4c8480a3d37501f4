/*
 * Translates the catalogue file's names into enumeration values by position: each table lists its
 * names in enumerator order, and one shared search turns the index of a match into the value.
 * Reordering or inserting on one side alone would still compile but give items the wrong look.
 */
#include "economy/ItemLook.h"

#include <array>

namespace hideout::LookNames {

namespace {
// In the order of each enumeration, so a name's position is its value.
constexpr std::array<std::string_view, 6> kPatterns = {"plain", "checker", "stripes",
                                                       "noise", "water",   "grid"};
constexpr std::array<std::string_view, 7> kShapes = {"box",  "cylinder", "capsule", "sphere",
                                                     "cone", "plane",    "quad"};
constexpr std::array<std::string_view, 8> kEyes = {"dots",  "happy",  "wink",  "hearts",
                                                   "stars", "closed", "angry", "tears"};
constexpr std::array<std::string_view, 7> kMouths = {"smile", "grin",   "open", "flat",
                                                     "frown", "tongue", "oh"};

// Matches whole names, case included: "wink" sits at index 2 of kEyes and becomes EmojiEyes::Wink,
// while "Wink" gives none.
template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}
}  // namespace

// The spans returned here view constant arrays that last for the whole run, so callers may keep
// them.
std::span<const std::string_view> Patterns() {
    return kPatterns;
}
std::span<const std::string_view> Shapes() {
    return kShapes;
}
std::span<const std::string_view> Eyes() {
    return kEyes;
}
std::span<const std::string_view> Mouths() {
    return kMouths;
}
std::optional<TextureKind> Pattern(std::string_view name) {
    return Lookup<TextureKind>(kPatterns, name);
}
std::optional<PrimitiveType> Shape(std::string_view name) {
    return Lookup<PrimitiveType>(kShapes, name);
}
std::optional<EmojiEyes> Eye(std::string_view name) {
    return Lookup<EmojiEyes>(kEyes, name);
}
std::optional<EmojiMouth> Mouth(std::string_view name) {
    return Lookup<EmojiMouth>(kMouths, name);
}

}  // namespace hideout::LookNames
