#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"

namespace hideout {

namespace {
// Below this a box side or a radius is a point; the collision library wants shapes with some
// extent.
constexpr float kMinExtent = 1e-3f;
}  // namespace

PhysicsWorld::PhysicsWorld() : _world(b2Vec2(0.0f, 0.0f)), _listener(*this) {
    // Bodies never move by velocity, so there is nothing to sleep on and nothing to sweep;
    // a sleeping body would also stop reporting the triggers it is moved into.
    _world.SetAllowSleeping(false);
    _world.SetContinuousPhysics(false);
    _world.SetContactFilter(&_filter);
    _world.SetContactListener(&_listener);
    _touches.reserve(64);
    _pending.reserve(64);
    _receivers.reserve(32);
    Engine& engine = Engine::Current();
    engine.AddStageHook(FrameStage::PhysicsStep, [this] { Step(); });
    engine.AddStageHook(FrameStage::Triggers, [this] { DispatchTriggers(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Every collider went with its object before the engine tears its subsystems down; one
    // that did not must not point at a dead world.
    for (b2Body* body = _world.GetBodyList(); body; body = body->GetNext()) {
        auto* collider = reinterpret_cast<Collider*>(body->GetUserData().pointer);
        collider->_body = nullptr;
        collider->_fixture = nullptr;
        collider->_world = nullptr;
        collider->_movingSlot = -1;
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().Subsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
}

bool PhysicsWorld::Visible(const Collider& collider, uint32_t mask) {
    // A collider being switched off still has its body while its exits go out; the
    // handlers' own queries must not find it.
    return collider.isActiveAndEnabled() && !collider.IsDestroyPending() &&
           LayerMask::Contains(mask, collider.gameObject().layer());
}

float PhysicsWorld::PlanarAngle(const Quaternion& rotation) {
    // The body's x axis is the object's right; read the angle off it, or off forward when
    // the object is rolled so far that its right points up.
    const Vector3 right = rotation * Math::Right;
    if (right.x * right.x + right.z * right.z > 1e-6f) return std::atan2(right.z, right.x);
    const Vector3 forward = rotation * Math::Forward;
    return std::atan2(-forward.x, forward.z);
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t ia = a.GetInstanceID();
    const uint64_t ib = b.GetInstanceID();
    return ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
}

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Attach(Collider& collider) {
    const Transform& t = collider.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    b2BodyDef def;
    def.type = collider.gameObject().isStatic() ? b2_staticBody : b2_dynamicBody;
    def.position = ToPlane(position);
    def.angle = PlanarAngle(rotation);
    def.fixedRotation = true;
    def.gravityScale = 0.0f;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    collider._body = _world.CreateBody(&def);
    collider._world = this;
    collider._syncedPosition = position;
    collider._syncedRotation = rotation;
    MakeFixture(collider, t.lossyScale());
    if (def.type != b2_staticBody) {
        collider._movingSlot = static_cast<int>(_moving.size());
        _moving.push_back(&collider);
    }
}

void PhysicsWorld::MakeFixture(Collider& collider, const Vector3& scale) {
    collider._syncedScale = scale;
    const PlanarShape outline = collider.Outline(scale);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (outline.kind == PlanarShape::Kind::Box) {
        box.SetAsBox(std::max(outline.halfExtents.x, kMinExtent),
                     std::max(outline.halfExtents.y, kMinExtent),
                     b2Vec2(outline.offset.x, outline.offset.y), 0.0f);
        // The library rounds polygons by a skin for its solver; nothing here is solved, and without
        // the skin overlaps, triggers and the mover all see the box's true sides.
        box.m_radius = 0.0f;
        def.shape = &box;
    } else {
        circle.m_p.Set(outline.offset.x, outline.offset.y);
        circle.m_radius = std::max(outline.radius, kMinExtent);
        def.shape = &circle;
    }
    def.isSensor = collider._isTrigger;
    def.density = 0.0f;
    def.friction = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    collider._fixture = collider._body->CreateFixture(&def);
}

void PhysicsWorld::Detach(Collider& collider, bool sendExits) {
    if (!collider._body) return;
    if (sendExits) {
        // The exits go out now, while the leaving collider still has its body and every
        // field a handler may look at.
        EndPairsOf(collider, false);
        // A handler may have switched it straight back on; then it keeps its body.
        if (collider.isActiveAndEnabled()) return;
    } else {
        std::erase_if(_pairs, [&](const auto& entry) {
            const Pair& p = entry.second;
            return p.a.Get() == &collider || p.b.Get() == &collider || !p.a || !p.b;
        });
    }
    if (collider._movingSlot >= 0) {
        const auto slot = static_cast<size_t>(collider._movingSlot);
        _moving[slot] = _moving.back();
        _moving[slot]->_movingSlot = static_cast<int>(slot);
        _moving.pop_back();
        collider._movingSlot = -1;
    }
    // The lost contacts are reported here; the listener ignores whatever comes outside a
    // step, since the pairs were settled above.
    _world.DestroyBody(collider._body);
    collider._body = nullptr;
    collider._fixture = nullptr;
}

void PhysicsWorld::Rebuild(Collider& collider) {
    if (!collider._body) return;
    const Transform& t = collider.transform();
    collider._body->DestroyFixture(collider._fixture);
    collider._fixture = nullptr;
    collider._syncedPosition = t.position();
    collider._syncedRotation = t.rotation();
    collider._body->SetTransform(ToPlane(collider._syncedPosition),
                                 PlanarAngle(collider._syncedRotation));
    MakeFixture(collider, t.lossyScale());
    // The new fixture's contacts begin afresh at the next step; pairs that no longer touch
    // are found by looking after it.
    _recheck.emplace_back(&collider);
}

void PhysicsWorld::TriggerChanged(Collider& collider) {
    if (!collider._body) return;
    if (!collider._isTrigger) EndPairsOf(collider, true);
    if (!collider._fixture) return;  // an exit handler took the collider down
    collider._fixture->SetSensor(collider._isTrigger);
    // Pairs the filter turned down before are looked at again; the no-op move makes the world
    // look for them at the start of the next step rather than the one after.
    collider._fixture->Refilter();
    collider._body->SetTransform(collider._body->GetPosition(), collider._body->GetAngle());
}

void PhysicsWorld::Place(Collider& collider) {
    const Transform& t = collider.transform();
    const Vector3 scale = t.lossyScale();
    if (scale.x != collider._syncedScale.x || scale.z != collider._syncedScale.z) {
        Rebuild(collider);
        return;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position.x == collider._syncedPosition.x && position.z == collider._syncedPosition.z &&
        rotation == collider._syncedRotation) {
        return;
    }
    collider._syncedPosition = position;
    collider._syncedRotation = rotation;
    collider._body->SetTransform(ToPlane(position), PlanarAngle(rotation));
}

void PhysicsWorld::SyncMoved() {
    // By index: a reshape keeps the list as it is, and nothing else runs meanwhile.
    for (size_t i = 0; i < _moving.size(); ++i) Place(*_moving[i]);
}

// ---------------------------------------------------------------------------------------
// The step

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Only trigger pairs make contacts, so the solver never has anything to push apart; a
    // trigger does not report the other colliders of its own object.
    if (!a->IsSensor() && !b->IsSensor()) return false;
    return &ColliderOf(a)->gameObject() != &ColliderOf(b)->gameObject();
}

void PhysicsWorld::Listener::Record(b2Contact* contact, bool begins) {
    // Outside a step the world only reports contacts lost with a body or fixture we are taking
    // down ourselves, and those pairs are settled by whoever takes it down.
    if (!_owner._stepping) return;
    _owner._touches.push_back(
        {ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), begins});
}

void PhysicsWorld::Step() {
    SyncMoved();
    _stepping = true;
    // A step of no time finds and updates the contacts and leaves out the solver: bodies are
    // only ever placed, never moved by velocity, so solving them is a no-op that cost a few
    // microseconds a step (an island for every character). Placing a body already updated
    // its broad-phase proxy.
    _world.Step(0.0f, 1, 1);
    _stepping = false;

    for (const Touch& touch : _touches) {
        Collider* a = touch.a;
        Collider* b = touch.b;
        const PairKey key = KeyOf(*a, *b);
        if (touch.begins) {
            if (!a->_isTrigger && !b->_isTrigger) continue;
            if (a->IsDestroyPending() || b->IsDestroyPending()) continue;
            auto [it, added] = _pairs.try_emplace(key);
            if (!added) continue;  // a reshaped collider touching again
            // The trigger's object hears first (the older one's, of two triggers), so the
            // order of messages does not hang on the world's order of fixtures.
            if (b->_isTrigger && (!a->_isTrigger || b->GetInstanceID() < a->GetInstanceID())) {
                std::swap(a, b);
            }
            it->second.a = a;
            it->second.b = b;
            _pending.push_back({a, b, key, true});
        } else {
            auto it = _pairs.find(key);
            if (it == _pairs.end()) continue;
            if (it->second.entered) _pending.push_back({it->second.a, it->second.b, key, false});
            _pairs.erase(it);
        }
    }
    _touches.clear();
    if (!_recheck.empty()) RecheckPairs();
}

void PhysicsWorld::RecheckPairs() {
    auto touching = [](const Collider& c, const Collider& other) {
        for (const b2ContactEdge* e = c._body->GetContactList(); e; e = e->next) {
            const b2Contact* contact = e->contact;
            const b2Fixture* fa = contact->GetFixtureA();
            const b2Fixture* fb = contact->GetFixtureB();
            if (contact->IsTouching() && (fa == other._fixture || fb == other._fixture)) {
                return true;
            }
        }
        return false;
    };
    for (const Ref<Collider>& ref : _recheck) {
        const Collider* c = ref.Get();
        if (!c || !c->_body) continue;
        for (auto it = _pairs.begin(); it != _pairs.end();) {
            Collider* a = it->second.a.Get();
            Collider* b = it->second.b.Get();
            const Collider* other = a == c ? b : (b == c ? a : nullptr);
            if (!other || !other->_body || touching(*c, *other)) {
                ++it;
                continue;
            }
            if (it->second.entered) _pending.push_back({a, b, it->first, false});
            it = _pairs.erase(it);
        }
    }
    _recheck.clear();
}

// ---------------------------------------------------------------------------------------
// Trigger messages

void PhysicsWorld::EndPairsOf(const Collider& collider, bool onlyWithSolids) {
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        Pair& p = it->second;
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        const Collider* other = a == &collider ? b : (b == &collider ? a : nullptr);
        if (a && b && (!other || (onlyWithSolids && other->_isTrigger))) {
            ++it;
            continue;
        }
        if (p.entered && a && b) _pending.push_back({p.a, p.b, it->first, false});
        it = _pairs.erase(it);
    }
    Flush();
}

void PhysicsWorld::DispatchTriggers() {
    Flush();
}

void PhysicsWorld::Flush() {
    // A handler may end pairs (disable a collider, say); their exits join the queue and go
    // out after the message in hand has reached everyone, so nobody hears an exit before
    // the enter it closes.
    if (_flushing) return;
    _flushing = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        const Message message = _pending[i];  // a copy: the queue may grow meanwhile
        Deliver(message);
    }
    _pending.clear();
    _flushing = false;
}

void PhysicsWorld::Deliver(const Message& message) {
    Collider* a = message.a.Get();
    if (!a || !message.b) return;
    if (message.enter) {
        // The pair may have ended before its enter went out; then neither is sent.
        auto it = _pairs.find(message.key);
        if (it == _pairs.end() || it->second.entered) return;
        it->second.entered = true;
    }
    Notify(*a, message.b, message.enter);
    if (Collider* b = message.b.Get(); b && message.a) Notify(*b, message.a, message.enter);
}

void PhysicsWorld::Notify(Collider& receiver, const Ref<Collider>& other, bool enter) {
    GameObject& object = receiver.gameObject();
    if (object.IsDestroyPending() || !object.activeInHierarchy()) return;
    // A snapshot, since handlers may add or remove components; kept in one buffer used as a
    // stack so that nested deliveries allocate nothing once it has grown.
    const size_t begin = _receivers.size();
    for (const auto& c : object.components()) _receivers.emplace_back(c.get());
    const size_t end = _receivers.size();
    for (size_t i = begin; i < end; ++i) {
        Component* c = _receivers[i].Get();
        Collider* o = other.Get();
        if (!o) break;
        if (!c || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
        if (enter) {
            c->OnTriggerEnter(*o);
        } else {
            c->OnTriggerExit(*o);
        }
    }
    _receivers.resize(begin);
}

}  // namespace hideout
