/*
 * Checks the curves behind EaseValue in two ways: against values worked out by hand, and by
 * relations that tie a family's In, Out and InOut forms together. The table of families feeds the
 * relation and range tests, while the end points are tested over the whole enum, Linear included.
 * An ease added to the enum is thus covered at its ends at once, but by the relations only after
 * it joins the table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/Ease.h"

namespace hideout {
namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
    bool overshoots;
    // Back and Elastic shape their InOut with constants of its own, so it is not simply
    // the two halves put together.
    bool inOutJoinsHalves;
};
// Every ease but Linear belongs to one of these.
const Family kFamilies[] = {
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false, true},
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, false, true},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false, true},
};

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    // Casting a counter relies on the enum running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(testing::Message() << "ease " << i);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Out of range is held at the ends, so an overshooting clock cannot overshoot a value.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
        // Close to the ends the curve is close to them too: no jump onto the pinned value.
        EXPECT_NEAR(EaseValue(ease, 1e-4f), 0.0f, 2e-3f);
        // 2e-3 over a step of 1e-4 allows a slope of 20. It also leaves room for Expo, whose
        // 2^(10(t - 1)) is about 0.00098 just after 0 and not quite 0.
        EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(TweenEase, KnownValuesInBetween) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // Worked by hand: OutQuad at 0.25 is 1 - 0.75² = 0.4375, OutSine at 1/3 is sin 30° = 0.5,
    // InExpo at 0.5 is 2^-5 = 0.03125. OutBounce first touches 1 at 1/2.75. InBack at 0.5 is 0.25
    // · (2.70158 · 0.5 - 1.70158), which is below zero.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::Linear, 0.5f, 0.5f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f);
    }
}

TEST(TweenEase, OutMirrorsInAndInOutIsSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            SCOPED_TRACE(testing::Message() << "t " << t);
            // For Quad at 0.25: 0.4375 = 1 - 0.75².
            EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f);
            EXPECT_NEAR(EaseValue(f.inOut, t), 1.0f - EaseValue(f.inOut, 1.0f - t), 1e-5f);
            if (f.inOutJoinsHalves) {
                // In at half size, then Out at half size moved up by 0.5. InOutQuad at 0.25 is 0.5
                // · InQuad(0.5) = 0.125. At exactly 0.5 the second branch gives 0.5 + 0.
                const float joined = t < 0.5f ? 0.5f * EaseValue(f.in, 2.0f * t)
                                              : 0.5f + 0.5f * EaseValue(f.out, 2.0f * t - 1.0f);
                EXPECT_NEAR(EaseValue(f.inOut, t), joined, 1e-5f);
            }
        }
    }
}

TEST(TweenEase, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // Extremes are gathered over all three curves of a family, because In dips below 0 while
        // its mirror image Out rises above 1; neither need do both.
        float lowest = 0.0f, highest = 1.0f;
        for (const Ease ease : {f.in, f.out, f.inOut}) {
            for (int i = 1; i < 400; ++i) {
                const float v = EaseValue(ease, static_cast<float>(i) / 400.0f);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
        if (f.overshoots) {
            EXPECT_LT(lowest, -0.05f);
            EXPECT_GT(highest, 1.05f);
        } else {
            EXPECT_GE(lowest, 0.0f);
            // The small excess allows for float rounding at the top.
            EXPECT_LE(highest, 1.0f + 1e-6f);
        }
    }
}

}  // namespace
}  // namespace hideout
