#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace hideout {

/// Faces whose glyphs carry their dark rim in the texture, so a rimmed label is one draw of
/// its text instead of the face drawn over eight offset copies. Each glyph's quad grows by
/// the rim; advances stay those of the plain face, so text measures and lays out the same.
/// The texel colour is white on the face and `rimColor` on the rim; the tint a label is
/// drawn with multiplies both.
class RimmedFont {
public:
    /// How the rim looks, in the terms the offset copies used.
    struct Look {
        /// Offset of each copy, as a share of the line height.
        float widthShare = 0.06f;
        Vector3 color{0.05f, 0.05f, 0.1f};
        /// Opacity of each copy.
        float alpha = 0.85f;
    };

    /// Rasterises each TTF at `pixels` (as the UI's faces are, with the same oversampling),
    /// bakes the rim and uploads the texture; nullptr with `error` set when a file cannot
    /// be read. @warning Needs a current GL 3.3 context.
    static std::unique_ptr<RimmedFont> Create(const std::vector<std::string>& ttfPaths,
                                              float pixels, const Look& look, std::string& error);
    ~RimmedFont();
    RimmedFont(const RimmedFont&) = delete;
    RimmedFont& operator=(const RimmedFont&) = delete;

    /// The face made from the i-th path, for ImDrawList::AddText while texture() is pushed.
    ImFont* face(size_t i) const;
    /// The texture to push on the draw list around the rimmed text.
    void* texture() const;
    /// Whether text at `pixels` gets the same rim from the bake as from offset copies:
    /// the copies never moved by less than a pixel, so smaller text keeps them.
    bool Fits(float pixels) const { return pixels * _look.widthShare >= 1.0f; }

private:
    RimmedFont();
    bool Bake(std::string& error);

    std::unique_ptr<ImFontAtlas> _atlas;
    std::vector<ImFont*> _faces;
    Look _look;
    float _pixels = 0.0f;
    uint32_t _texture = 0;
};

}  // namespace hideout
