/*
 * Packs a float colour into the 32-bit form Dear ImGui takes.
 */
#include "platform/ui/UiDraw.h"

#include <imgui.h>

namespace hideout {

uint32_t PackColor(const Vector4& rgba) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(rgba.r, rgba.g, rgba.b, rgba.a));
}

}  // namespace hideout
