/*
 * Splits the comma-separated USER_DATA::Name into a list on the first call, keeps it for the rest
 * of the run, and draws random names from it.
 */
#include "economy/CharacterNames.h"

#include "economy/USER_DATA.h"
#include "platform/core/Random.h"

namespace hideout {

const std::vector<std::string>& CharacterNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::string_view rest = USER_DATA::Name;
        for (;;) {
            const size_t comma = rest.find(',');
            // Without a comma left, substr takes the whole rest, so the last name is kept too:
            // "a,b" gives "a" and "b".
            out.emplace_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return out;
    }();
    return names;
}

std::string GetRdName() {
    const std::vector<std::string>& names = CharacterNames();
    if (names.empty()) return std::string();
    return names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace hideout
