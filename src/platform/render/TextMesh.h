#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// A label in the world (a name over a head, a "+1" over a coin), always facing the camera:
/// drawn flat on the screen over the 3D picture, centred on the object's position, at the
/// size it would have standing there.
class TextMesh final : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text(std::move(text)) {}

    /// UTF-8; "\n" breaks lines. Default empty (nothing is drawn).
    std::string text;
    /// Default white.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Height of a line of text. World units. Default 0.5.
    float characterSize = 0.5f;
    /// Drawn in the bold face. Default on: labels are read at a glance on a phone.
    bool bold = true;
    /// A dark rim around the letters so they read over any background. Default on.
    bool outline = true;
    /// Never left out to make room (LabelLayout's kept labels): moved further or shrunk
    /// instead. For a word that reports an event; names stay off. Default off.
    bool keep = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hideout
