#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace hideout {

Collider::~Collider() {
    // A collider always loses its body in OnDisable; this is for one freed some other way.
    if (_body && _world) _world->Detach(*this, false);
}

void Collider::OnEnable() {
    Component::OnEnable();
    if (_body) return;
    PhysicsWorld::Get().Attach(*this);
}

void Collider::OnDisable() {
    Component::OnDisable();
    if (_world) _world->Detach(*this, true);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_world) _world->TriggerChanged(*this);
}

void Collider::Refresh() {
    if (_world) _world->Rebuild(*this);
}

}  // namespace hideout
