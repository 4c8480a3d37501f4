#pragma once

#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hideout {

/// Small builders for the level's screens, in the canvas's 1080x1920 reference units.
namespace UiKit {

/// The anchors the screens place by, and the colours they share.
namespace Look {
inline const Vector2 kTop{0.5f, 1.0f};
inline const Vector2 kTopLeft{0.0f, 1.0f};
inline const Vector2 kTopRight{1.0f, 1.0f};
inline const Vector2 kCentre{0.5f, 0.5f};
inline const Vector2 kBottom{0.5f, 0.0f};
inline const Vector2 kBottomLeft{0.0f, 0.0f};
inline const Vector2 kBottomRight{1.0f, 0.0f};

inline const Vector4 kBlue{0.22f, 0.52f, 0.95f, 1.0f};
inline const Vector4 kRed{0.93f, 0.30f, 0.28f, 1.0f};
inline const Vector4 kGreen{0.25f, 0.78f, 0.42f, 1.0f};
inline const Vector4 kGrey{0.30f, 0.34f, 0.42f, 0.92f};
inline const Vector4 kGold{1.0f, 0.78f, 0.22f, 1.0f};
}  // namespace Look

/// A rect under `parent` anchored at `anchor` (0..1 of the parent), placed `position` from
/// it, of `size`; the pivot is the anchor too, so edges line up with the parent's.
RectTransform& Place(GameObject& object, GameObject& parent, const Vector2& anchor,
                     const Vector2& position, const Vector2& size);
/// A rect that fills its parent.
RectTransform& Fill(GameObject& object, GameObject& parent);

/// A full-screen panel with a translucent backdrop (alpha 0 for none).
GameObject& Panel(GameObject& parent, const std::string& name, float backdropAlpha = 0.45f);
/// A text label.
Text& Label(GameObject& parent, const std::string& name, const std::string& text,
            const Vector2& anchor, const Vector2& position, float fontSize,
            const Vector2& size = Vector2(900.0f, 140.0f));
/// A rounded button with a caption that calls `onClick`.
GameObject& TextButton(GameObject& parent, const std::string& name, const std::string& caption,
                       const Vector2& anchor, const Vector2& position, const Vector2& size,
                       const Vector4& color, std::function<void()> onClick);
/// A plain image.
Image& Picture(GameObject& parent, const std::string& name, Sprite sprite, const Vector2& anchor,
               const Vector2& position, const Vector2& size, const Vector4& color);

/// The game-button click on the run's persistent channels (heard whole when the button
/// changes the scene), silent while the level is muted.
void PlayGameButton();

}  // namespace UiKit

}  // namespace hideout
