#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hideout {

/// The eyes an emoji face is drawn with.
enum class EmojiEyes { Dots, Happy, Wink, Hearts, Stars, Closed, Angry, Tears };
/// The mouth an emoji face is drawn with.
enum class EmojiMouth { Smile, Grin, Open, Flat, Frown, Tongue, Oh };

/// One primitive of a hat or a pet. A hat's shapes are placed on the head's centre (the head
/// is a ball of radius 0.34, the figure stands 1.75 tall); a pet's stand on its feet at the
/// origin, facing +z.
struct LookShape {
    /// Default Sphere.
    PrimitiveType shape = PrimitiveType::Sphere;
    /// Default the origin.
    Vector3 position{0.0f};
    /// Default 1 on each axis.
    Vector3 scale{1.0f};
    /// Euler angles in degrees. Default none.
    Vector3 rotation{0.0f};
    /// Default opaque white.
    Vector4 color{1.0f};
    /// 0 lit by the sun .. 1 glowing. Default 0.
    float emission = 0.0f;
};

/// What the renderer and the icon painter draw for an item, so that no item needs external
/// art and an icon always matches the model. Each kind reads its own part.
struct ItemLook {
    /// Skins: the body colour and its pattern, and the hands-and-legs colour.
    Vector4 body{0.96f, 0.96f, 0.96f, 1.0f};
    TextureKind pattern = TextureKind::None;
    Vector4 limbs{0.80f, 0.80f, 0.82f, 1.0f};
    /// Hats and pets: the primitives they are made of.
    std::vector<LookShape> shapes;
    /// Emojis: the face's colour, its eyes and mouth, and the colour of the cheeks, tears,
    /// hearts or stars.
    Vector4 face{1.0f, 0.84f, 0.26f, 1.0f};
    EmojiEyes eyes = EmojiEyes::Dots;
    EmojiMouth mouth = EmojiMouth::Smile;
    Vector4 accent{0.95f, 0.40f, 0.45f, 1.0f};
};

/// The names the catalogue file writes for each choice, and back. Unknown names give none.
namespace LookNames {
std::span<const std::string_view> Patterns();
std::span<const std::string_view> Shapes();
std::span<const std::string_view> Eyes();
std::span<const std::string_view> Mouths();
std::optional<TextureKind> Pattern(std::string_view name);
std::optional<PrimitiveType> Shape(std::string_view name);
std::optional<EmojiEyes> Eye(std::string_view name);
std::optional<EmojiMouth> Mouth(std::string_view name);
}  // namespace LookNames

}  // namespace hideout
