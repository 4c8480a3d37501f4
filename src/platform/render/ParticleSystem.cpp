/*
 * Launches, moves and retires short-lived particles, and works out how each one looks at its age.
 * Play starts the burst clock and calls Emit, which appends to _particles; Update then ages and
 * moves them, drops the dead and fires further bursts when looping. DrawnSize and DrawnColor
 * derive the look from age without changing anything. Enabling and disabling enters the system in
 * the render registry and takes it out again.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

namespace hideout {

namespace {

const std::array<Vector4, 6> kConfettiPalette = {
    Vector4(1.0f, 0.35f, 0.4f, 1.0f),   Vector4(1.0f, 0.8f, 0.2f, 1.0f),
    Vector4(0.35f, 0.85f, 0.45f, 1.0f), Vector4(0.3f, 0.6f, 1.0f, 1.0f),
    Vector4(0.8f, 0.45f, 1.0f, 1.0f),   Vector4(1.0f, 1.0f, 1.0f, 1.0f),
};
}  // namespace

// Particles already in flight keep their copied colour, size and lifetime, but gravity and kind
// are read afresh each frame, so their motion changes at once. castShadow is left alone.
void ParticleSystem::ApplyPreset(ParticleKind preset) {
    struct Preset {
        Vector4 color;
        int count;
        float lifetime, speed, size, gravity;
    };
    // In the order of ParticleKind.
    static constexpr Preset kPresets[] = {
        {{0.86f, 0.82f, 0.74f, 1.0f}, 8, 0.6f, 1.4f, 0.22f, -0.6f},  // Dust
        {{1.0f, 0.92f, 0.45f, 1.0f}, 20, 0.8f, 2.5f, 0.12f, 0.0f},   // Sparkles
        {{1.0f, 1.0f, 1.0f, 1.0f}, 60, 2.5f, 7.0f, 0.16f, 5.0f},     // Confetti
        {{1.0f, 1.0f, 1.0f, 1.0f}, 10, 1.0f, 2.0f, 0.15f, 0.0f},     // Custom
    };
    const Preset& p = kPresets[static_cast<size_t>(preset)];
    kind = preset;
    color = p.color;
    count = p.count;
    lifetime = p.lifetime;
    speed = p.speed;
    size = p.size;
    gravity = p.gravity;
}

// The engine's lowest value is not zero, so it is subtracted first. Both lo and hi can come out.
float ParticleSystem::Uniform(float lo, float hi) {
    return lo + (hi - lo) * (static_cast<float>(_random() - _random.min()) /
                             static_cast<float>(_random.max() - _random.min()));
}

// The horizontal part has length 1, so `up` is the slope before normalizing: 2 to 4 for confetti
// means about 63 to 76 degrees above the ground.
Vector3 ParticleSystem::LaunchDirection() {
    const float yaw = Uniform(0.0f, 2.0f * Math::PI);
    float up = 0.0f;
    switch (kind) {
        case ParticleKind::Dust:
            up = Uniform(0.1f, 0.5f);  // out along the ground
            break;
        case ParticleKind::Confetti:
            up = Uniform(2.0f, 4.0f);  // a fountain
            break;
        case ParticleKind::Sparkles:
        case ParticleKind::Custom:
            up = Uniform(-0.6f, 1.0f);
            break;
    }
    return Math::Normalized(Vector3(std::cos(yaw), up, std::sin(yaw)));
}

void ParticleSystem::Emit(int n) {
    // Seeding waits for the first Emit, when the hierarchy can be walked. Later renaming or
    // reparenting does not reseed.
    if (!_seeded) {
        // Each system has its own stream: cosmetic effects never shift the game's draws. It is
        // named by where the system sits (names up the hierarchy, and the place among siblings
        // below the top), not by creation number: objects made elsewhere before it, in a later
        // build, must not change its bursts, since the seeking bot reads the dust.
        uint32_t hash = 2166136261u;
        auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 16777619u; };
        for (const Transform* t = &transform(); t; t = t->parent()) {
            // The cast keeps non-ASCII bytes from being sign-extended on platforms where char is
            // signed.
            for (const char c : t->gameObject().name()) mix(static_cast<unsigned char>(c));
            // Adding 1 keeps a first child apart from a top-level object, which mixes in 0.
            // Top-level objects with equal names thus share the same stream.
            mix(t->parent() ? static_cast<uint32_t>(t->GetSiblingIndex()) + 1u : 0u);
        }
        _random.seed(hash | 1u);
        _seeded = true;
    }
    const Vector3 origin = transform().position();
    // A negative n would turn into a huge size_t, so it counts as 0 here, and the loop then adds
    // nothing.
    _particles.reserve(_particles.size() + static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = LaunchDirection() * speed * Uniform(0.6f, 1.0f);
        p.color = color;
        if (kind == ParticleKind::Confetti) {
            p.color =
                kConfettiPalette[static_cast<size_t>(_random() % kConfettiPalette.size())] * color;
        }
        p.axis = Math::Normalized(Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
        // A unit axis has length 1; anything under 0.5 means the random vector was too short to
        // give a direction.
        if (glm::length(p.axis) < 0.5f) p.axis = Math::Up;
        p.angle = Uniform(0.0f, 360.0f);
        p.spin = Uniform(-360.0f, 360.0f) * (kind == ParticleKind::Confetti ? 2.0f : 1.0f);
        p.size = size * Uniform(0.7f, 1.0f);
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(lifetime, 1e-3f) * Uniform(0.7f, 1.0f);
        _particles.push_back(p);
    }
}

void ParticleSystem::Play() {
    _playing = true;
    // The same floor as in Update: a zero interval would keep its burst loop running forever.
    _untilBurst = std::max(burstInterval, 1e-3f);
    Emit(count);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

float ParticleSystem::DrawnSize(const Particle& p) const {
    const float t = Math::Clamp01(p.age / p.lifetime);
    switch (kind) {
        // Grows from 0.4 of the size at birth to 0.85 at half its life and 1 at the end.
        case ParticleKind::Dust:
            // Billows out fast, then keeps spreading slowly while it fades.
            return p.size * (0.4f + 0.6f * (1.0f - (1.0f - t) * (1.0f - t)));
        case ParticleKind::Sparkles:
            // Shrinks steadily while flickering between half and full strength; spin shifts the
            // phase so that the sparkles do not blink together.
            return p.size * (1.0f - t) * (0.75f + 0.25f * std::sin(p.age * 40.0f + p.spin));
        case ParticleKind::Confetti:
            // Full size until 5/6 of its life, then a quick shrink: 0.6 of the size at t = 0.9.
            return p.size * std::min(1.0f, (1.0f - t) * 6.0f);
        case ParticleKind::Custom:
            return p.size * (1.0f - t);
    }
    return p.size;
}

Vector4 ParticleSystem::DrawnColor(const Particle& p) const {
    if (kind != ParticleKind::Dust) return p.color;
    // Solid while it billows, so it is seen at once; thinning out after.
    const float t = Math::Clamp01(p.age / p.lifetime);
    Vector4 c = p.color;
    // Alpha keeps its full value up to t = 0.5, is halved at 0.75 and reaches 0 at 1.
    c.a *= std::min(1.0f, 2.0f * (1.0f - t));
    return c;
}

void ParticleSystem::Start() {
    Component::Start();
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // Confetti rides the air: drag and a side-to-side flutter; the rest fly freely.
    const float drag =
        kind == ParticleKind::Confetti ? 2.2f : (kind == ParticleKind::Dust ? 3.0f : 0.5f);
    // Exponential decay makes the damping independent of frame rate: two half steps multiply to
    // the same factor as one whole step.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        if (kind == ParticleKind::Confetti) {
            // Moves the position rather than the velocity, so drag does not damp the flutter.
            p.position.x += std::sin(p.age * 6.0f + p.angle) * 0.6f * dt;
        }
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // Removal comes before the bursts, so the emptiness test below sees only survivors and new
    // particles are first moved in the next Update.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());

    // Placed after the simulation so that live particles play out once the system has stopped.
    if (!_playing) return;
    if (looping) {
        _untilBurst -= dt;
        // A long frame catches up on missed bursts: with 0.5 left, an interval of 0.5 and dt =
        // 1.2, the clock goes -0.7, -0.2, 0.3 and two bursts fire.
        while (_untilBurst <= 0.0f) {
            _untilBurst += std::max(burstInterval, 1e-3f);
            Emit(count);
        }
    } else if (_particles.empty()) {
        _playing = false;
    }
}

void ParticleSystem::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().particleSystems, this);
}

void ParticleSystem::OnDisable() {
    Component::OnDisable();
    // Find can return null, and then there is no list to leave.
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->particleSystems, this);
    }
}

}  // namespace hideout
