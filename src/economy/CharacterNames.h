#pragma once

#include <string>
#include <vector>

namespace hideout {

/// The first names the level characters wear on their name tags, in the order of
/// USER_DATA::Name; split once, on first use. Three names stand twice in it.
const std::vector<std::string>& CharacterNames();

/// A name drawn uniformly from CharacterNames(), so the names listed twice come up twice as
/// often and two characters may share one.
std::string GetRdName();

}  // namespace hideout
