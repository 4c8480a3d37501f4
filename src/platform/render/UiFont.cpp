#include "platform/render/UiFont.h"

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

const ImWchar* GlyphRanges() {
    // Latin-1 and the typographic punctuation of written text (’ “ ” – — • … ‹ ›), no more:
    // every face is baked at 48 px into one atlas, which these keep at 1024 x 1024 (Latin
    // Extended-A as well would double it). The game's strings are tested against them.
    static const ImWchar kRanges[] = {
        0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement
        0x2010, 0x2027,  // dashes, quotes, bullets, the ellipsis
        0x2030, 0x203A,  // per mille, primes, single guillemets
        0x20AC, 0x20AC,  // the euro sign
        0,
    };
    return kRanges;
}

ImFont* Add(ImFontAtlas& atlas, const char* path) {
    if (std::filesystem::exists(path)) {
        ImFontConfig config;
        Configure(config);
        if (ImFont* font = atlas.AddFontFromFileTTF(path, kPixels, &config, GlyphRanges())) {
            return font;
        }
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
