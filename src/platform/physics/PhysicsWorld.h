#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace hideout {

/// The engine's planar collision world: one b2World with no gravity, in which world x and z
/// are its plane's x and y. Made on first use by a collider (it is an engine subsystem) and
/// destroyed with the engine after every object. It hooks itself into the frame: in
/// FrameStage::PhysicsStep it syncs moving bodies and steps; in FrameStage::Triggers it sends
/// the trigger enters and exits that the step found.
///
/// Nothing is ever pushed by the solver: non-static colliders are dynamic bodies placed from
/// their transforms, and only pairs with a trigger in them make contacts at all. Dynamic
/// bodies are used because the library makes no contacts between static and kinematic bodies.
///
/// Trigger messages go to every component of both objects that is enabled and active at the
/// moment of delivery (a disabled component hears nothing), and never to an object that is
/// inactive or waiting for destruction. Of a pair, the trigger's object hears first (of two
/// triggers, the older collider's). Handlers may create, move, switch and destroy objects
/// and colliders; an exit they cause goes out once the message in hand has reached everyone.
class PhysicsWorld {
public:
    /// An empty world, hooked into the current engine's frame. Made by Get(), not by hand.
    PhysicsWorld();
    /// Runs after every object is gone; detaches any collider that somehow kept a body.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, made on first use. @warning Needs a live Engine.
    static PhysicsWorld& Get();
    /// The current engine's world if one was made, else nullptr.
    static PhysicsWorld* Find();

    /// Brings every non-static body to its object's current pose; the queries and the mover
    /// call it first, so they see objects moved since the last step.
    void SyncMoved();
    /// SyncMoved for a query: inside a query batch, only the batch's first query syncs.
    void SyncForQuery() {
        if (_batchDepth > 0 && _batchSynced) return;
        SyncMoved();
        _batchSynced = _batchDepth > 0;
    }
    /// Physics::QueryBatch's ends.
    void BeginQueryBatch() { ++_batchDepth; }
    void EndQueryBatch() {
        if (_batchDepth > 0 && --_batchDepth == 0) _batchSynced = false;
    }
    /// One physics step: sync, step the world, turn the touches it found into pending
    /// trigger messages.
    void Step();
    /// Sends the pending trigger messages.
    void DispatchTriggers();

    /// The b2World, for the queries. @warning Never create or destroy bodies in it.
    b2World& world() { return _world; }
    /// Number of bodies: one per enabled collider on an active object.
    int bodyCount() const { return _world.GetBodyCount(); }
    /// Number of trigger pairs touching now.
    size_t touchingPairCount() const { return _pairs.size(); }

    /// The collider that owns `fixture`.
    static Collider* ColliderOf(b2Fixture* fixture) {
        return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
    }
    /// Whether queries and movers see `collider`: enabled and active, not waiting for
    /// destruction, and on `mask`.
    static bool Visible(const Collider& collider, uint32_t mask);
    /// World x, z as a point of the plane.
    static b2Vec2 ToPlane(const Vector3& v) { return b2Vec2(v.x, v.z); }
    /// The angle in the plane of an object turned by `rotation` (its yaw, counted as b2Rot counts).
    static float PlanarAngle(const Quaternion& rotation);

private:
    friend class Collider;

    struct PairKey {
        uint64_t lo;
        uint64_t hi;
        auto operator<=>(const PairKey&) const = default;
    };
    /// A trigger pair that touches; `entered` once its enter has started to go out, so that
    /// its exit is only ever sent after an enter.
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool entered = false;
    };
    struct Message {
        Ref<Collider> a;
        Ref<Collider> b;
        PairKey key;
        bool enter;
    };
    /// A touch change reported by the world during the step; the colliders live until the step's
    /// hook has read them, since nothing else runs in between.
    struct Touch {
        Collider* a;
        Collider* b;
        bool begins;
    };

    class Listener : public b2ContactListener {
    public:
        explicit Listener(PhysicsWorld& world) : _owner(world) {}
        void BeginContact(b2Contact* contact) override { Record(contact, true); }
        void EndContact(b2Contact* contact) override { Record(contact, false); }

    private:
        void Record(b2Contact* contact, bool begins);
        PhysicsWorld& _owner;
    };
    class Filter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    // Called by colliders.
    void Attach(Collider& collider);
    void Detach(Collider& collider, bool sendExits);
    void Rebuild(Collider& collider);
    void TriggerChanged(Collider& collider);

    void MakeFixture(Collider& collider, const Vector3& scale);
    void Place(Collider& collider);
    void EndPairsOf(const Collider& collider, bool onlyWithSolids);
    void RecheckPairs();
    void Flush();
    void Deliver(const Message& message);
    void Notify(Collider& receiver, const Ref<Collider>& other, bool enter);
    static PairKey KeyOf(const Collider& a, const Collider& b);

    b2World _world;
    Listener _listener;
    Filter _filter;
    std::vector<Collider*> _moving;
    // Ordered by the pair's ids, so exits go out in an order that only the colliders' own
    // order decides: objects made before them (a camera helper, say) do not reshuffle them.
    std::map<PairKey, Pair> _pairs;
    std::vector<Touch> _touches;
    std::vector<Message> _pending;
    std::vector<Ref<Collider>> _recheck;     // reshaped since the last step
    std::vector<Ref<Component>> _receivers;  // per delivery, used as a stack
    bool _stepping = false;
    bool _flushing = false;
    int _batchDepth = 0;
    bool _batchSynced = false;
};

}  // namespace hideout
