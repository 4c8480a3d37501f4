#pragma once

#include <functional>
#include <string>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {

/// "<object>/<box|sphere|capsule>" for a collider.
inline std::string NameOf(const Collider& collider) {
    const char* shape = dynamic_cast<const BoxCollider*>(&collider)      ? "box"
                        : dynamic_cast<const SphereCollider*>(&collider) ? "sphere"
                                                                         : "capsule";
    return collider.attachedObject().name() + "/" + shape;
}

/// Writes the trigger messages it hears to a journal as "<label>.Enter(<object>/<shape>)"
/// and runs the matching handler, if set. Reading the other collider's object also shows
/// (under the sanitizers) that it still exists when the message arrives.
class TriggerLog : public Component {
public:
    TriggerLog(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

    Journal* journal;
    std::string label;
    std::function<void(TriggerLog&, Collider&)> onEnter, onExit;

    void OnTriggerEnter(Collider& other) override {
        journal->push_back(label + ".Enter(" + NameOf(other) + ")");
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(label + ".Exit(" + NameOf(other) + ")");
        if (onExit) onExit(*this, other);
    }
};

/// Builds the little arenas the physics tests play in.
class PhysicsFixture : public HeadlessFixture {
protected:
    /// An object named `name` at `position`, turned `yaw` degrees about y.
    GameObject& Place(const std::string& name, const Vector3& position, float yaw = 0.0f,
                      bool isStatic = false, int layer = 0) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        o.SetStatic(isStatic);
        o.SetLayer(layer);
        return o;
    }
    /// A static box wall of full `size` centred at `position`.
    BoxCollider& Wall(const std::string& name, const Vector3& position, const Vector3& size,
                      float yaw = 0.0f, int layer = 0) {
        return Place(name, position, yaw, true, layer).AddComponent<BoxCollider>(size);
    }
    /// Adds a TriggerLog labelled `label` writing to the fixture's journal.
    TriggerLog& Log(GameObject& object, const std::string& label) {
        return object.AddComponent<TriggerLog>(&journal, label);
    }
    /// The object a ray from `origin` along `direction` hits first, or "" for nothing.
    std::string FirstHit(const Vector3& origin, const Vector3& direction,
                         uint32_t mask = kAllLayers, float maxDistance = 100.0f) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, maxDistance, mask)) return "";
        return hit.collider->attachedObject().name();
    }
    /// Frames of exactly one fixed step each.
    void FixedStep(int steps = 1) { Step(steps, Engine::kFixedDelta); }
};

}  // namespace hideout::test
