/*
 * Stores object factories by path and turns them into live objects. Both forms of Instantiate open
 * a build on the engine, create and fill the root, place it, and only then close the build, so
 * Awake and OnEnable find the copy complete and in position. BeginBuild and EndBuild must stay
 * paired around these steps.
 */
#include "platform/core/Template.h"

#include "platform/core/Engine.h"

namespace hideout {

void Resources::Register(const std::string& path, std::function<void(GameObject& root)> build) {
    const size_t slash = path.rfind('/');
    // The last path segment names the template: "Popups/Shop" gives "Shop", and a path without a
    // slash is used whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Engine::Current()._templates[path] = Template{std::move(name), std::move(build)};
}

const Template* Resources::Load(const std::string& path) {
    auto& templates = Engine::Current()._templates;
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : &it->second;
}

namespace {
GameObject& Build(const Template& original) {
    GameObject& root = GameObject::Create(original.name + "(Clone)");
    if (original.build) original.build(root);
    return root;
}
}  // namespace

GameObject& Instantiate(const Template& original, Transform* parent) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject& root = Build(original);
    if (parent) root.transform().SetParent(parent, false);
    engine.EndBuild();
    return root;
}

GameObject& Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject& root = Build(original);
    if (parent) root.transform().SetParent(parent, false);
    // The world pose is set after parenting because SetPosition converts through the current
    // parent. With an unrotated, unscaled parent at x = 10, a position of x = 12 is stored as
    // local 2; set before parenting, it would end up at 22.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    engine.EndBuild();
    return root;
}

}  // namespace hideout
