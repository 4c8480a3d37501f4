/*
 * Reads and writes material properties by name while the main ones stay plain fields. Each setter
 * and getter compares the name with one reserved constant: a match goes to the public field,
 * anything else to a private map. Code that uses the field directly and code that uses the
 * reserved name therefore see the same value.
 */
#include "platform/render/Material.h"

namespace hideout {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

// The constructor takes no name, so it is moved in afterwards.
std::shared_ptr<Material> Material::Create(const Vector4& color, TextureKind texture,
                                           std::string name) {
    auto material = std::make_shared<Material>(color, texture);
    material->name = std::move(name);
    return material;
}

void Material::SetColor(std::string_view property, const Vector4& value) {
    if (property == kColor) {
        color = value;
    } else {
        _colors[std::string(property)] = value;
    }
}

Vector4 Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    // Uses find because operator[] would insert an entry for an unknown name and cannot be called
    // in a const method.
    auto it = _colors.find(std::string(property));
    return it == _colors.end() ? Vector4(0.0f) : it->second;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    if (property == kMainTex) {
        mainTextureOffset = offset;
    } else {
        _offsets[std::string(property)] = offset;
    }
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    auto it = _offsets.find(std::string(property));
    return it == _offsets.end() ? Vector2(0.0f) : it->second;
}

void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
    if (property == kMainTex) {
        mainTextureScale = scale;
    } else {
        _scales[std::string(property)] = scale;
    }
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    if (property == kMainTex) return mainTextureScale;
    auto it = _scales.find(std::string(property));
    // As a multiplier, 1 leaves the tiling unchanged, where 0 would collapse it.
    return it == _scales.end() ? Vector2(1.0f) : it->second;
}

}  // namespace hideout
