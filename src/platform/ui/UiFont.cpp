#include "platform/ui/UiFont.h"

#include <imgui.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Debug.h"

namespace hideout::UiFont {

void Configure(ImFontConfig& config) {
    // Twice across keeps thin strokes even at the in-between sizes labels are drawn at.
    config.OversampleH = 2;
    config.OversampleV = 1;
}

ImFont* Add(ImFontAtlas& atlas, const char* path) {
    if (std::filesystem::exists(path)) {
        ImFontConfig config;
        Configure(config);
        if (ImFont* font = atlas.AddFontFromFileTTF(path, kPixels, &config)) return font;
    }
    Debug::LogWarning(std::string("font ") + path + " is missing; using the built-in font");
    ImFontConfig config;
    config.SizePixels = kPixels;
    return atlas.AddFontDefault(&config);
}

const ImFont& Measuring(bool bold) {
    // Kept for the whole run: the glyph tables are what is measured, the pixels go at once.
    static const std::unique_ptr<ImFontAtlas> atlas = [] {
        auto built = std::make_unique<ImFontAtlas>();
        Add(*built, kRegularPath);
        Add(*built, kBoldPath);
        built->Build();
        built->ClearTexData();
        return built;
    }();
    return *atlas->Fonts[bold ? 1 : 0];
}

}  // namespace hideout::UiFont
