#pragma once

#include <imgui.h>

#include "economy/IItem.h"

namespace hideout {

class GlobalConfig;

/// Paints item icons from their looks, so the shop's cells and the reward panel show what the
/// model wears. Skins as a little figure, hats on a head, pets standing, emojis as a face;
/// hats and pets are seen from the front, their primitives flattened to outlines.
namespace ItemIcons {

/// Registers the painters of `item`'s preview (also its previewWin) and of its grey icon.
void Register(const IItem& item);
/// Registers every item of the catalogue.
void RegisterAll(const GlobalConfig& catalogue);
/// Paints `look` of an item of `category` into [min, max]; `tint` multiplies its alpha;
/// `grey` paints it colourless.
void Paint(ImDrawList& list, E_ITEM_CATEGORY category, const ItemLook& look, const ImVec2& min,
           const ImVec2& max, ImU32 tint, bool grey = false);

}  // namespace ItemIcons

}  // namespace hideout
