/*
 * Runs one-second position shakes for 60 frames of 1/60 s and measures each frame's offset from
 * kStart. One test follows the live tween for its bounds and exact landing; the others take
 * recorded paths and compare parts of them or whole paths. Each run puts a new object at kStart,
 * so only the settings and the random stream differ between runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using TweenShake = HeadlessFixture;

// Whole numbers, so subtracting them from a snapped position leaves an exactly whole offset.
const Vector3 kStart{3.0f, 1.0f, -2.0f};

// The cases below fill these fields by position; swapping the two flags would still compile but
// change what the cases test.
struct Shake {
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};

// The offset from the start after every frame of a one-second shake, on a fresh object.
std::vector<Vector3> Record(const Shake& s, int frames = 60) {
    Transform& t = GameObject::Create("shaken").transform();
    t.SetLocalPosition(kStart);
    Tweens::ShakePosition(t, 1.0f, s.strength, s.vibrato, s.randomness, s.snapping, s.fadeOut);
    std::vector<Vector3> offsets;
    for (int i = 0; i < frames; ++i) {
        Engine::Current().Frame(1.0 / 60);
        offsets.push_back(t.localPosition() - kStart);
    }
    Object::Destroy(t.gameObject());
    return offsets;
}

// Covers [from, to), so `to` must not pass the size; an empty range gives 0.
float Largest(const std::vector<Vector3>& offsets, size_t from, size_t to) {
    float largest = 0.0f;
    for (size_t i = from; i < to; ++i) largest = std::max(largest, glm::length(offsets[i]));
    return largest;
}

TEST_F(TweenShake, ItStaysWithinItsStrengthAndLandsExactlyOnItsStart) {
    const Shake cases[] = {
        {Vector3(1.0f)},
        {Vector3(1.0f, 0.0f, 0.5f)},  // a flat shake keeps its height
        {Vector3(0.3f), 30, 180.0f},
        {Vector3(2.0f), 5, 0.0f, false, false},
        {Vector3(2.5f), 10, 90.0f, true},
    };
    for (const Shake& s : cases) {
        SCOPED_TRACE(testing::Message()
                     << "strength " << s.strength.x << "," << s.strength.y << "," << s.strength.z
                     << " vibrato " << s.vibrato << " snapping " << s.snapping);
        Transform& t = GameObject::Create("shaken").transform();
        t.SetLocalPosition(kStart);
        const Tween shake = Tweens::ShakePosition(t, 1.0f, s.strength, s.vibrato, s.randomness,
                                                  s.snapping, s.fadeOut);
        float largest = 0.0f;
        // Stops at frame 59, because frame 60 ends the shake and is checked separately for an
        // exact return.
        for (int frame = 1; frame < 60; ++frame) {
            Step(1, 1.0 / 60);
            const Vector3 offset = t.localPosition() - kStart;
            // Each axis has its own bound: a strength of 0 on y leaves only the 1e-5 rounding
            // margin.
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_LE(std::abs(offset[axis]), s.strength[axis] + 1e-5f)
                    << "frame " << frame << " axis " << axis;
                if (s.snapping) {
                    ASSERT_EQ(offset[axis], std::round(offset[axis]));
                }
            }
            largest = std::max(largest, glm::length(offset));
        }
        // It did shake, by a fair share of its strength.
        EXPECT_GT(largest, 0.4f * glm::length(s.strength) / std::sqrt(3.0f));
        Step(1, 1.0 / 60);
        EXPECT_EQ(t.localPosition(), kStart);
        EXPECT_FALSE(shake.IsActive());
        Object::Destroy(t.gameObject());
        Step();
    }
}

TEST_F(TweenShake, FadingOutWindsTheSwingsDown) {
    for (const bool fadeOut : {true, false}) {
        SCOPED_TRACE(testing::Message() << "fade out " << fadeOut);
        Shake s{Vector3(1.0f)};
        s.fadeOut = fadeOut;
        const std::vector<Vector3> path = Record(s);
        // Compares frames 1 to 15 with frames 41 to 55, short of the landing. An early peak of 0.9
        // needs a late one below 0.45 with fading and above 0.72 without.
        const float early = Largest(path, 0, 15);
        const float late = Largest(path, 40, 55);
        if (fadeOut) {
            EXPECT_LT(late, 0.5f * early);
        } else {
            EXPECT_GT(late, 0.8f * early);
        }
    }
}

TEST_F(TweenShake, TheSameSeedShakesTheSameWay) {
    const Shake s{Vector3(1.0f, 0.5f, 1.0f)};
    Random::InitState(7);
    const std::vector<Vector3> first = Record(s);
    // Without this reset the second recording would carry on in the random stream where the first
    // stopped.
    Random::InitState(7);
    EXPECT_EQ(Record(s), first);
    Random::InitState(8);
    EXPECT_NE(Record(s), first);
}

}  // namespace
}  // namespace hideout::test
