#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace hideout {

/// The emoji on show in the shop, worn as the character's face: the emoji's picture kept over
/// the player's head on the screen while the shop is open. Our figures draw their own eyes,
/// so an emoji is a face laid over them rather than a part of the model.
class EmojiFace final : public Component {
public:
    /// The live face; the next level scene's replaces it.
    static inline Ref<EmojiFace> Instance;

    /// Scene data: the picture, anchored at the bottom-left of a rect that covers the screen.
    Ref<Image> face;
    /// The point it covers; found on the player's figure when a face is shown.
    Ref<Transform> head;

    void Awake() override;
    /// Shows emoji `id` of the catalogue; a negative id (no emoji) shows none.
    void Show(int id);
    /// Follows the head on the screen.
    void LateUpdate() override;
};

}  // namespace hideout
