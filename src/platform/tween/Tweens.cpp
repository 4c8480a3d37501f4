/*
 * Builds tweens and hands out their handles. Each tween maker wraps what it drives in a TweenBody,
 * gives that to a new node in the current engine's TweenSystem and returns the node's slot and
 * serial. Values change later, in the system's pass: Begin reads the start once the delay is over,
 * then Apply gets the eased progress. Kills and queries look the system up without making one, so
 * before the first tween they return 0 or false.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace hideout {

using detail::TweenBody;
using detail::TweenNode;
using detail::TweenSystem;

namespace {

template <class T>
class ValueBody final : public TweenBody {
public:
    ValueBody(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
        : _get(std::move(getter)), _set(std::move(setter)), _to(end) {}

    void Begin() override { _from = _get(); }
    // Back and Elastic curves send `k` outside 0 to 1 and the blend follows: from 10 to 20, a `k`
    // of 1.1 sets 21.
    void Apply(float k) override {
        // The blend is a rounding error off at its ends; a finished tween sits on its value.
        _set(k == 1.0f ? _to : k == 0.0f ? _from : _from + (_to - _from) * k);
    }

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _from{};
    T _to;
};

class RotateBody final : public TweenBody {
public:
    RotateBody(Transform& transform, const Quaternion& end) : _transform(transform), _to(end) {}

    void Begin() override { _from = _transform.rotation(); }
    void Apply(float k) override {
        // slerp takes the shorter arc, so going from 0 to 270 degrees about one axis turns 90 the
        // other way.
        _transform.SetRotation(k == 1.0f ? _to : glm::slerp(_from, _to, k));
    }

private:
    Transform& _transform;
    Quaternion _from{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion _to;
};

// A path of offsets from where the shake starts, walked at an even pace; the first and last
// offsets are zero so that the shake leaves and lands exactly on its start.
class ShakeBody final : public TweenBody {
public:
    ShakeBody(Transform& transform, std::vector<Vector3> path, bool snapping)
        : _transform(transform), _path(std::move(path)), _snapping(snapping) {}

    // Every Apply sets this origin plus an offset, so other changes to the local position during
    // the shake are overwritten.
    void Begin() override { _origin = _transform.localPosition(); }
    void Apply(float k) override {
        // Needs at least two offsets, or the unsigned arithmetic here and below would wrap;
        // ShakePosition passes three or more.
        const size_t segments = _path.size() - 1;
        // An overshooting ease would otherwise index outside the path.
        k = Math::Clamp01(k);
        if (k >= 1.0f) {
            _transform.SetLocalPosition(_origin);
            return;
        }
        const float x = k * static_cast<float>(segments);
        // With 4 offsets there are 3 segments: `k` = 0.5 gives x = 1.5, so i = 1, halfway from
        // _path[1] to _path[2]. The min keeps i + 1 in range should x round up to `segments`.
        const size_t i = std::min(segments - 1, static_cast<size_t>(x));
        Vector3 offset = glm::mix(_path[i], _path[i + 1], x - static_cast<float>(i));
        // Toward zero, so that a snapped offset never outgrows the strength.
        if (_snapping) offset = glm::trunc(offset);
        _transform.SetLocalPosition(_origin + offset);
    }

private:
    Transform& _transform;
    std::vector<Vector3> _path;
    Vector3 _origin{0.0f};
    bool _snapping;
};

// Points outside the unit ball are thrown away, as the cube's corners would otherwise be favoured;
// points near zero go too, since their length is a poor divisor. About half the draws pass.
Vector3 RandomDirection() {
    for (;;) {
        const Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f)};
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return p / std::sqrt(lengthSquared);
    }
}

// The duration scale is applied here, once, so changing it later leaves existing tweens as they
// are. A negative duration counts as 0, which ends the tween as soon as it starts.
TweenNode& NewTween(Ref<Object> target, float duration, std::unique_ptr<TweenBody> body) {
    TweenNode& n = TweenSystem::Get().Create(false);
    // Kept apart from the reference so that a target that has gone can be told from a tween made
    // without one, which runs on. Read before `target` is moved from.
    n.hasTarget = static_cast<bool>(target);
    n.target = std::move(target);
    n.duration = std::max(0.0f, duration) * Tweens::durationScale();
    n.body = std::move(body);
    return n;
}

// Variants are equal only when they hold the same type, so int 5 does not match "5", and a node
// without an id matches neither.
bool HasId(const TweenNode& n, const detail::TweenId& id) {
    return n.id == id;
}

}  // namespace

template <Tweenable T>
Tween Tweens::To(Ref<Object> target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, T endValue,
                 float duration) {
    // The body calls both unchecked in a later pass, where an empty function would throw.
    if (!getter || !setter) {
        Debug::LogError("a tween needs both a getter and a setter");
        return {};
    }
    const TweenNode& n =
        NewTween(std::move(target), duration,
                 std::make_unique<ValueBody<T>>(std::move(getter), std::move(setter), endValue));
    return Tween(n.slot, n.serial);
}

// The template's definition is in this source file, so other files can link only to the types
// instantiated here.
template Tween Tweens::To<float>(Ref<Object>, std::function<float()>,
                                 std::function<void(const float&)>, float, float);
template Tween Tweens::To<Vector2>(Ref<Object>, std::function<Vector2()>,
                                   std::function<void(const Vector2&)>, Vector2, float);
template Tween Tweens::To<Vector3>(Ref<Object>, std::function<Vector3()>,
                                   std::function<void(const Vector3&)>, Vector3, float);
template Tween Tweens::To<Vector4>(Ref<Object>, std::function<Vector4()>,
                                   std::function<void(const Vector4&)>, Vector4, float);

void Tweens::SetDurationScale(float scale) {
    DurationScale() = std::clamp(scale, 0.0f, 1.0f);
}

// The lambdas hold the transform by reference, which is why it is also the target: the system
// checks the target and drops the tween before it would call them.
Tween Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    return To<Vector3>(
        transform, [&transform] { return transform.position(); },
        [&transform](const Vector3& p) { transform.SetPosition(p); }, end, duration);
}

Tween Tweens::MoveLocal(Transform& transform, const Vector3& end, float duration) {
    return To<Vector3>(
        transform, [&transform] { return transform.localPosition(); },
        [&transform](const Vector3& p) { transform.SetLocalPosition(p); }, end, duration);
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return To<Vector3>(
        transform, [&transform] { return transform.localScale(); },
        [&transform](const Vector3& s) { transform.SetLocalScale(s); }, end, duration);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    const TweenNode& n = NewTween(
        transform, duration, std::make_unique<RotateBody>(transform, Math::Euler(eulerDegrees)));
    return Tween(n.slot, n.serial);
}

// Builds the whole path up front, from the unscaled duration: 0.5 s at vibrato 10 gives 5 swings,
// and a duration scale plays the same swings faster.
Tween Tweens::ShakePosition(Transform& transform, float duration, const Vector3& strength,
                            int vibrato, float randomness, bool snapping, bool fadeOut) {
    const Vector3 reach = glm::abs(strength);
    const float turn = Math::Clamp(randomness, 0.0f, 180.0f);
    const int swings = std::max(1, static_cast<int>(std::lround(duration * std::max(0, vibrato))));
    std::vector<Vector3> path;
    path.reserve(static_cast<size_t>(swings) + 2);
    path.emplace_back(0.0f);
    Vector3 direction = RandomDirection();
    for (int i = 0; i < swings; ++i) {
        // Each swing heads back the way the last one came, turned by up to `turn` degrees.
        if (i > 0)
            direction = Math::AngleAxis(Random::Range(-turn, turn), RandomDirection()) * -direction;
        // With 5 swings the fade runs 1, 0.8, 0.6, 0.4, 0.2; the closing zero offset completes it.
        const float fade =
            fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        path.push_back(direction * reach * fade);
    }
    path.emplace_back(0.0f);
    TweenNode& n = NewTween(transform, duration,
                            std::make_unique<ShakeBody>(transform, std::move(path), snapping));
    // The default OutQuad would rush the first swings and drag out the last.
    n.ease = Ease::Linear;
    return Tween(n.slot, n.serial);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(transform, duration, Vector3(strength), vibrato, randomness, snapping,
                         fadeOut);
}

// The node runs at once, so fill it before the next pass: an empty sequence without a delay has
// length 0 and completes there.
Sequence Tweens::CreateSequence() {
    const TweenNode& n = TweenSystem::Get().Create(true);
    return Sequence(n.slot, n.serial);
}

// Tweens placed in sequences match too. Matches are gathered before the first kill, so a tween
// that a completion makes under the same id survives.
int Tweens::Kill(const std::string& id, bool complete) {
    TweenSystem* system = TweenSystem::Find();
    const detail::TweenId key{id};
    return system ? system->KillWhere([&](const TweenNode& n) { return HasId(n, key); }, complete)
                  : 0;
}

int Tweens::Kill(int id, bool complete) {
    TweenSystem* system = TweenSystem::Find();
    const detail::TweenId key{id};
    return system ? system->KillWhere([&](const TweenNode& n) { return HasId(n, key); }, complete)
                  : 0;
}

// CreateSequence sets no target, so a sequence itself does not match; its matching tweens die and
// the rest of it plays on.
int Tweens::KillTarget(const Object& target, bool complete) {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->KillWhere(
                        [&](const TweenNode& n) { return n.hasTarget && n.target == &target; },
                        complete)
                  : 0;
}

void Tweens::KillAll() {
    if (TweenSystem* system = TweenSystem::Find()) {
        system->KillWhere([](const TweenNode&) { return true; }, false);
    }
}

bool Tweens::IsTweening(const std::string& id) {
    const TweenSystem* system = TweenSystem::Find();
    const detail::TweenId key{id};
    return system && system->AnyLive([&](const TweenNode& n) { return HasId(n, key); });
}

bool Tweens::IsTweening(int id) {
    const TweenSystem* system = TweenSystem::Find();
    const detail::TweenId key{id};
    return system && system->AnyLive([&](const TweenNode& n) { return HasId(n, key); });
}

// Counts a sequence and each tween placed in it: one holding two tweens gives 3. Unlike
// IsTweening, it includes tweens whose target is gone until the system marks them dead.
int Tweens::ActiveCount() {
    const TweenSystem* system = TweenSystem::Find();
    return system ? system->liveCount() : 0;
}

}  // namespace hideout
