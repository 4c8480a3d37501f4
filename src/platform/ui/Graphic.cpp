/*
 * Looks the rect up among the object's components on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace hideout {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace hideout
