#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace hideout {

/// The procedural patterns a material can carry. Each is a grey-scale (or, for water, a
/// blue-white) tile generated once per process and tinted by the material's colour.
enum class TextureKind {
    None,     ///< plain colour
    Checker,  ///< two soft tones in squares
    Stripes,  ///< diagonal bands
    Noise,    ///< blotchy value noise, for sand and grass
    Water,    ///< ripples and light lines; scroll it with the texture offset
    Grid,     ///< a floor of tiles with dark grout lines
};

/// How a textured surface finds its texture coordinates.
enum class TextureMapping {
    /// From the world position on the plane the surface faces most: a wall of any size shows
    /// the same pattern scale as its neighbours. One tile covers 2 x 2 world units divided by
    /// the tiling; the Checker and Grid tiles hold 2 x 2 cells, so a cell is one unit.
    World,
    /// From the mesh's own coordinates (0..1 across a face), times the tiling.
    Mesh,
};

/// How a surface looks: a colour, an optional procedural texture with its offset and tiling,
/// and a glow. Renderers hold materials through std::shared_ptr so that many walls share one;
/// Renderer::material() gives a renderer its own copy to change alone.
///
/// Named properties work as on the usual shader conventions: "_Color" is `color` and
/// "_MainTex" is the main texture's offset and tiling; any other name is stored for game
/// code to read back but does not change the drawing.
class Material {
public:
    Material() = default;
    /// A material of colour `color` with texture `texture`.
    explicit Material(const Vector4& color, TextureKind texture = TextureKind::None)
        : color(color), texture(texture) {}

    /// Shared handle to a new material; the usual way to make one.
    static std::shared_ptr<Material> Create(const Vector4& color,
                                            TextureKind texture = TextureKind::None,
                                            std::string name = "");

    /// Shown in logs. Default empty.
    std::string name;
    /// Tint, multiplied with the texture. An alpha below 1 draws the surface see-through,
    /// after the solid ones. Default opaque white.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Default none.
    TextureKind texture = TextureKind::None;
    /// Default World.
    TextureMapping textureMapping = TextureMapping::World;
    /// Shift of the texture in tiles; water scrolls by changing it each frame. Default 0.
    Vector2 mainTextureOffset{0.0f};
    /// Tiles per tile-size (see TextureMapping). Default 1.
    Vector2 mainTextureScale{1.0f};
    /// 0 is lit by the sun; 1 shows the colour at full strength whatever the light, for
    /// things that should glow (portals, pick-ups, sparkles). Default 0.
    float emission = 0.0f;

    /// Sets a colour property; "_Color" sets `color`.
    void SetColor(std::string_view property, const Vector4& value);
    /// A colour property; "_Color" is `color`; a name never set gives transparent black.
    Vector4 GetColor(std::string_view property) const;
    /// Sets a texture's offset; "_MainTex" sets `mainTextureOffset`.
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    /// A texture's offset; "_MainTex" is `mainTextureOffset`; a name never set gives 0.
    Vector2 GetTextureOffset(std::string_view property) const;
    /// Sets a texture's tiling; "_MainTex" sets `mainTextureScale`.
    void SetTextureScale(std::string_view property, const Vector2& scale);
    /// A texture's tiling; "_MainTex" is `mainTextureScale`; a name never set gives 1.
    Vector2 GetTextureScale(std::string_view property) const;

    /// Whether the surface is drawn blended, after the solid ones.
    bool isTranslucent() const { return color.a < 0.999f; }

private:
    std::unordered_map<std::string, Vector4> _colors;
    std::unordered_map<std::string, Vector2> _offsets;
    std::unordered_map<std::string, Vector2> _scales;
};

}  // namespace hideout
