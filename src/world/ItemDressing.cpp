/*
 * Turns an item's catalogue look into scene objects and materials. Hats and pets share
 * BuildShapes, which makes one mesh object per shape under a named root; skins only replace the
 * body's materials. The root's name is the link between BuildHat and RemoveHat.
 */
#include "world/ItemDressing.h"

#include <string>

#include "platform/render/MeshRenderer.h"

namespace hideout::ItemDressing {

namespace {
GameObject& BuildShapes(Transform& parent, const char* name, const IItem& item) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetParent(&parent, false);
    int k = 0;
    for (const LookShape& shape : item.look.shapes) {
        GameObject& part = GameObject::Create(std::string(name).append(std::to_string(k++)));
        part.transform().SetParent(&root.transform(), false);
        // Position, rotation and scale are local to the root, so the parts follow the head or
        // parent it hangs from.
        part.transform().SetLocalPosition(shape.position);
        part.transform().SetLocalRotation(Math::Euler(shape.rotation));
        part.transform().SetLocalScale(shape.scale);
        auto material = Material::Create(shape.color, TextureKind::None, item.itemKey());
        material->emission = shape.emission;
        part.AddComponent<MeshRenderer>(shape.shape).SetSharedMaterial(std::move(material));
    }
    return root;
}
}  // namespace

void DressSkin(SkinnedMeshRenderer& body, const IItem& skin) {
    // A material set on the item wins over one made from its look.
    std::shared_ptr<Material> main = skin.material;
    if (!main) main = Material::Create(skin.look.body, skin.look.pattern, skin.itemKey());
    body.SetSharedMaterials({std::move(main), Material::Create(skin.look.limbs)});
}

GameObject& BuildHat(Transform& head, const IItem& hat) {
    return BuildShapes(head, kHatName, hat);
}

void RemoveHat(Transform& head) {
    for (Transform* child : head.children()) {
        // Matches by name alone, so any direct child called "Hat" goes.
        if (child->gameObject().name() == kHatName) Object::Destroy(child->gameObject());
    }
}

GameObject& BuildPet(Transform& parent, const IItem& pet) {
    return BuildShapes(parent, kPetName, pet);
}

}  // namespace hideout::ItemDressing
