/*
 * Creates an object, reparents it and only then sets its local position, so the offset is read in
 * the parent's space.
 */
#include "scenes/ChildObject.h"

#include "platform/core/Transform.h"

namespace hideout {

GameObject& Child(GameObject& parent, const std::string& name, const Vector3& localPosition,
                  bool active) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(localPosition);
    o.SetActive(active);
    return o;
}

}  // namespace hideout
