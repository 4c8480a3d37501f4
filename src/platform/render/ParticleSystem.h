#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// The looks a particle system comes in. The kind sets the motion and shape; the fields of the
/// system set the rest.
enum class ParticleKind {
    Dust,      ///< soft puffs kicked out sideways that swell and fade away
    Sparkles,  ///< small glowing bits in every direction that twinkle out
    Confetti,  ///< many-coloured flakes shot up that flutter down
    Custom,    ///< plain cubes with exactly the given colour, size and gravity
};

/// One live particle, in world space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    Vector4 color{1.0f};
    /// Turn about `axis`, in degrees.
    float angle = 0.0f;
    float spin = 0.0f;
    Vector3 axis{0.0f, 1.0f, 0.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

/// Bursts of small cubes and flakes simulated on the CPU on game time, headless too, so game
/// code and tests can count them. Play emits a burst of `count` particles at once from the
/// object's position; a looping system emits another every `burstInterval` until stopped.
/// Particles live in world space: moving the object afterwards does not drag them along.
class ParticleSystem final : public Component {
public:
    /// A system with the fields of `kind`'s preset.
    explicit ParticleSystem(ParticleKind kind = ParticleKind::Custom) { ApplyPreset(kind); }

    /// Default from the constructor.
    ParticleKind kind = ParticleKind::Custom;
    /// Tint; Confetti mixes it with a party palette. Default per kind.
    Vector4 color{1.0f};
    /// Particles per burst, >= 0. Default per kind.
    int count = 10;
    /// Longest life of a particle; each lives 70..100 % of it. Seconds, > 0. Default per kind.
    float lifetime = 1.0f;
    /// Launch speed. World units per second. Default per kind.
    float speed = 2.0f;
    /// Side of a particle at its largest. World units. Default per kind.
    float size = 0.15f;
    /// Downward pull. World units per second squared (negative rises). Default per kind.
    float gravity = 0.0f;
    /// Emits a burst every `burstInterval` while playing. Default off.
    bool looping = false;
    /// Seconds between the bursts of a looping system, > 0. Default 0.5.
    float burstInterval = 0.5f;
    /// Plays at its Start (the frame after it is added, so its fields can be set first).
    /// Default on.
    bool playOnAwake = true;
    /// Each particle lays a soft shadow on the ground below it, fading with it. Default off.
    bool castShadow = false;

    /// Sets every field above but the looping ones and playOnAwake to `kind`'s preset.
    void ApplyPreset(ParticleKind kind);

    /// Emits a burst and, when looping, keeps emitting. Playing while playing restarts the
    /// burst clock and emits again.
    void Play();
    /// Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    /// Drops every live particle.
    void Clear() { _particles.clear(); }
    /// Adds `count` particles now, playing or not.
    void Emit(int count);

    /// From Play until Stop, or for a burst that is not looping, until its last particle dies.
    bool isPlaying() const { return _playing; }
    /// Whether any particle is alive.
    bool IsAlive() const { return !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    /// How big particle `p` is drawn now (its kind swells or shrinks it over its life).
    float DrawnSize(const Particle& p) const;
    /// The colour particle `p` is drawn in now (dust fades out over the second half of its
    /// life; the other kinds keep their colour).
    Vector4 DrawnColor(const Particle& p) const;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Uniform(float lo, float hi);
    Vector3 LaunchDirection();

    std::vector<Particle> _particles;
    std::minstd_rand _random{0x5eed};
    float _untilBurst = 0.0f;
    bool _playing = false;
    bool _seeded = false;
};

}  // namespace hideout
