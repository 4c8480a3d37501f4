#include "economy/USER_DATA.h"

#include "platform/core/Core.h"

namespace hideout {

void USER_DATA::SetLayerRecursively(GameObject& go, int layerNumber) {
    go.SetLayer(layerNumber);
    // Inactive children too: a part switched off now (a cage, an effect) must already be on
    // the right layer when it is switched on in the middle of a round.
    for (Transform* child : go.transform().children()) {
        SetLayerRecursively(child->gameObject(), layerNumber);
    }
}

}  // namespace hideout
