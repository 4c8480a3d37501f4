#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class RenderParticles : public HeadlessFixture {
protected:
    ParticleSystem& System(ParticleKind kind, bool playOnAwake = false) {
        ParticleSystem& p = GameObject::Create("Effect").AddComponent<ParticleSystem>(kind);
        p.playOnAwake = playOnAwake;
        p.count = 12;
        p.lifetime = 1.0f;
        return p;
    }
};

TEST_F(RenderParticles, ABurstIsCountedAtOnceLivesItsLifetimeAndEndsThePlay) {
    for (ParticleKind kind : {ParticleKind::Dust, ParticleKind::Sparkles, ParticleKind::Confetti,
                              ParticleKind::Custom}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ParticleSystem& p = System(kind);
        EXPECT_EQ(p.particleCount(), 0);
        p.Play();
        EXPECT_TRUE(p.isPlaying());
        EXPECT_EQ(p.particleCount(), 12);
        Step(40);  // every particle lives at least 70 % of the lifetime
        EXPECT_EQ(p.particleCount(), 12);
        Step(21);
        EXPECT_EQ(p.particleCount(), 0);
        EXPECT_FALSE(p.isPlaying());
        EXPECT_FALSE(p.IsAlive());
    }
}

// A dust cloud has to be seen the moment it rises: it never shrinks, and it is solid until
// half its life is over, then thins out to nothing by the end.
TEST_F(RenderParticles, ADustPuffGrowsAllItsLifeAndThinsOutOnlyInItsSecondHalf) {
    ParticleSystem& p = System(ParticleKind::Dust);
    p.count = 1;
    p.Play();
    const Particle first = p.particles().front();
    float size = p.DrawnSize(first), alpha = p.DrawnColor(first).a;
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    while (p.IsAlive()) {
        const Particle& now = p.particles().front();
        const float t = now.age / now.lifetime;
        EXPECT_GE(p.DrawnSize(now), size) << t;
        EXPECT_LE(p.DrawnColor(now).a, alpha) << t;
        if (t < 0.5f) {
            EXPECT_FLOAT_EQ(p.DrawnColor(now).a, 1.0f) << t;
        } else if (t > 0.9f) {
            EXPECT_LT(p.DrawnColor(now).a, 0.2f) << t;
        }
        size = p.DrawnSize(now);
        alpha = p.DrawnColor(now).a;
        Step();
    }
    EXPECT_GT(size, 2.0f * p.DrawnSize(first));
}

TEST_F(RenderParticles, ALoopingSystemBurstsOnItsIntervalUntilStoppedThenPlaysOut) {
    ParticleSystem& p = System(ParticleKind::Dust);
    p.looping = true;
    p.burstInterval = 0.25f;
    p.lifetime = 2.0f;  // long enough that no particle dies during the count
    p.Play();
    Step(31);  // bursts at 0, 0.25 and 0.5 s
    EXPECT_EQ(p.particleCount(), 36);
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    Step(30);
    EXPECT_EQ(p.particleCount(), 36);
    Step(120);
    EXPECT_EQ(p.particleCount(), 0);

    p.Play();
    p.Stop(true);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(RenderParticles, PlayOnAwakeWaitsForStartAndPausedTimeFreezesTheParticles) {
    ParticleSystem& p = System(ParticleKind::Confetti, true);
    p.count = 5;  // set after adding: Start, not Awake, reads it
    EXPECT_EQ(p.particleCount(), 0);
    Step();
    EXPECT_EQ(p.particleCount(), 5);
    const Vector3 before = p.particles().front().position;
    Time::SetTimeScale(0.0f);
    Step(600);
    EXPECT_EQ(p.particleCount(), 5);
    EXPECT_EQ(p.particles().front().position, before);
}

TEST_F(RenderParticles, ParticlesStayInTheWorldWhereTheyWereEmitted) {
    ParticleSystem& p = System(ParticleKind::Custom);
    p.speed = 0.0f;
    p.transform().SetPosition({4, 1, -2});
    p.Emit(3);
    p.transform().SetPosition({0, 0, 0});
    Step(10);
    for (const Particle& particle : p.particles()) {
        EXPECT_NEAR(glm::length(particle.position - Vector3(4, 1, -2)), 0.0f, 1e-4f);
    }
    EXPECT_FALSE(p.isPlaying());  // Emit adds particles without playing
}

}  // namespace
}  // namespace hideout::test
