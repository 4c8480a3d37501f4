/*
 * Steps game time through sequences and checks where tweens, intervals and callbacks fall on the
 * timeline, and how loops, nesting, killing and dying targets change that. A tween placed in a
 * sequence gives up its own clock: pausing, delay and looping go through the sequence. Callbacks
 * write labels, often with the game time, into a journal, so order and moment are checked
 * together. Starting values are read when the timeline first reaches a tween, not when it is
 * built, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include <string>

#include "TweenBox.h"
#include "platform/tween/Tweens.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using TweenSequence = HeadlessFixture;
// A power of two, so sums of steps are exact in binary and the tests may compare times and values
// for equality.
constexpr double kQuarterSecond = 0.25;

// "<label>@<game time>", for journals of when things happened.
std::string At(const std::string& label) {
    // to_string writes six decimals, "0.500000", of which four characters leave "0.50". Two
    // decimals survive for times below 10 s.
    return label + "@" + std::to_string(Time::time()).substr(0, 4);
}

TEST_F(TweenSequence, TheTimelinePlacesAppendsJoinsIntervalsCallsAndInserts) {
    TweenBox a, b, c, d;
    auto linear = [&](TweenBox& box, const char* label, float duration) {
        return box.To(1.0f, duration).SetEase(Ease::Linear).OnComplete([this, label] {
            journal.push_back(At(label));
        });
    };
    Sequence seq = Tweens::CreateSequence();
    // The layout: a fills 0 to 1 and b joins it from 0 to 0.5; the interval runs to 1.5, where the
    // call sits; c fills 1.5 to 2.5. The insert puts d at 0.25 to 0.75 without moving the end, so
    // the length is 2.5.
    seq.Append(linear(a, "a", 1.0f))
        .Join(linear(b, "b", 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([this] { journal.push_back(At("call")); })
        .Append(linear(c, "c", 1.0f))
        .Insert(0.25f, linear(d, "d", 0.5f))
        .OnComplete([this] { journal.push_back(At("seq")); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Step(2, kQuarterSecond);
    EXPECT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(d.value, 0.5f);
    EXPECT_EQ(c.sets, 0);  // not reached: its start is not even read yet
    c.value = 0.5f;        // so it starts from here
    // Game time 1.75, a quarter of the way through c: 0.5 + 0.25 · (1 - 0.5) = 0.625.
    StepSeconds(1.25, kQuarterSecond);
    EXPECT_EQ(c.value, 0.625f);
    StepSeconds(1.0, kQuarterSecond);
    // At 2.5 the last tween completes before its sequence does.
    EXPECT_EQ(journal, (Journal{"b@0.50", "d@0.75", "a@1.00", "call@1.50", "c@2.50", "seq@2.50"}));
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequence, PlacedTweensFollowTheSequenceNotTheirOwnClock) {
    Transform& t = GameObject::Create("mover").transform();
    // Both moves are built while the transform is at the origin. The second must still begin where
    // the first leaves it.
    const Tween first = Tweens::MoveLocal(t, Vector3(1.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    const Tween second =
        Tweens::MoveLocal(t, Vector3(1.0f, 2.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    Sequence seq = Tweens::CreateSequence().Append(first).Append(second).SetDelay(0.5f);

    Step(2, kQuarterSecond);
    EXPECT_EQ(t.localPosition(), Vector3(0.0f));  // the sequence's delay holds both
    first.Pause();                                // refused: the sequence drives it
    EXPECT_EQ(log.Count("follows its sequence"), 1);
    EXPECT_TRUE(first.IsPlaying());
    seq.Pause();
    // A placed tween reports the state of its sequence, not one of its own.
    EXPECT_FALSE(first.IsPlaying());
    Step(4, kQuarterSecond);
    EXPECT_EQ(t.localPosition(), Vector3(0.0f));
    seq.Play();
    // The 0.75 s since Play finish the first move, 0.5 s long, and take the second halfway from
    // (1,0,0) to (1,2,0). The second spent in pause does not count.
    Step(3, kQuarterSecond);
    // The second move starts where the first one ended.
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 1.0f, 0.0f));
    Step(1, kQuarterSecond);
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenSequence, LoopsReplayTheTimeline) {
    struct Case {
        LoopType type;
        int loops;
        double seconds;
        float value;
        // Calls passed and tween completions up to `seconds`. Playing a tween backwards to its
        // start passes calls but is not a completion.
        int calls, tweenCompletions;
        bool completed;
    };
    // A round lasts 1 s with calls at 0 and 0.5. Endless Restart at 10.25 has ten full rounds of
    // two calls plus the first call of the eleventh: 21. Endless Yoyo at 4.25 has passed calls at
    // 0, 0.5, 1.5, 2, 2.5, 3.5 and 4: seven, with the tween completed at 0.5 and 2.5.
    const Case cases[] = {
        // Each start of a Restart round passes the first call again.
        {LoopType::Restart, 2, 1.25, 0.5f, 3, 1, false},
        {LoopType::Restart, 2, 2.0, 1.0f, 4, 2, true},
        {LoopType::Restart, -1, 10.25, 0.5f, 21, 10, false},
        // A Yoyo round plays back: the tween is reached last, the calls in reverse, and the
        // turn at either end passes no call twice.
        {LoopType::Yoyo, 2, 1.25, 1.0f, 2, 1, false},
        {LoopType::Yoyo, 2, 1.75, 0.5f, 3, 1, false},
        {LoopType::Yoyo, 2, 2.0, 0.0f, 4, 1, true},
        {LoopType::Yoyo, -1, 4.25, 0.5f, 7, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ")
                                        << c.loops << " at " << c.seconds);
        TweenBox box;
        int calls = 0, completions = 0;
        // A round: a call at the start, the tween over the first half, a call at its end.
        Sequence seq = Tweens::CreateSequence()
                           .AppendCallback([&] { ++calls; })
                           .Append(box.To(1.0f, 0.5f).SetEase(Ease::Linear))
                           .AppendCallback([&] { ++calls; })
                           .AppendInterval(0.5f)
                           .SetLoops(c.loops, c.type)
                           .OnComplete([&] { ++completions; });
        StepSeconds(c.seconds, kQuarterSecond);
        EXPECT_EQ(box.value, c.value);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(box.completions, c.tweenCompletions);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(seq.IsActive(), !c.completed);
        // Endless and unfinished cases would otherwise run on into the next one, with callbacks
        // that refer to this round's dead locals.
        Tweens::KillAll();
    }
}

TEST_F(TweenSequence, ARestartRoundPutsItsTweensBackToTheStartTheyRead) {
    Transform& t = GameObject::Create("mover").transform();
    t.SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    // Two moves of the same transform: the later one must not undo the earlier one's reset.
    Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .Append(Tweens::MoveLocal(t, Vector3(3.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocal(t, Vector3(5.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    // Exactly one round of 1.5 s: the end value still stands, and the rewind shows with the next
    // step.
    Step(6, kQuarterSecond);
    EXPECT_EQ(t.localPosition().x, 5.0f);
    t.SetLocalPosition(Vector3(-5.0f));  // the replay does not read its starts again
    Step(1, kQuarterSecond);
    // x is the 1 the first move read in round one: not the -5 just set, nor the 3 the second move
    // started from.
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 0.0f, 0.0f));
    // The second round's interval ended at 2.0, so at 2.25 the first move is halfway from 1 to 3.
    Step(2, kQuarterSecond);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    Step(3, kQuarterSecond);
    EXPECT_EQ(t.localPosition().x, 5.0f);
}

TEST_F(TweenSequence, NestedSequencesReplayWithTheirParent) {
    TweenBox box;
    Journal calls;
    Sequence inner = Tweens::CreateSequence()
                         .AppendCallback([&] { calls.push_back(At("start")); })
                         .Append(box.To(1.0f, 0.5f).SetEase(Ease::Linear))
                         .AppendCallback([&] { calls.push_back(At("end")); });
    bool done = false;
    // A parent round is 0.25 + 0.5 = 0.75 s, so the inner sequence starts at 0.25 and again at
    // 1.0.
    Tweens::CreateSequence().AppendInterval(0.25f).Append(inner).SetLoops(2).OnComplete(
        [&] { done = true; });
    Step(2, kQuarterSecond);
    EXPECT_EQ(box.value, 0.5f);
    StepSeconds(1.0, kQuarterSecond);
    // Rewinding for the second round passes no call; the replay passes them all again.
    EXPECT_EQ(calls, (Journal{"start@0.25", "end@0.75", "start@1.00", "end@1.50"}));
    EXPECT_EQ(box.completions, 2);
    EXPECT_TRUE(done);
}

TEST_F(TweenSequence, KillingASequenceStopsWhatIsInItUnlessAskedToComplete) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(testing::Message() << "complete " << complete);
        journal.clear();
        // Fresh boxes for both rounds, since the first leaves a value half done.
        TweenBox a, b;
        Tweens::CreateSequence()
            .Append(a.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] {
                journal.push_back("a");
            }))
            .AppendCallback([this] { journal.push_back("call"); })
            .Append(b.To(1.0f, 1.0f).OnComplete([this] { journal.push_back("b"); }))
            .SetId("cutscene")
            .OnComplete([this] { journal.push_back("seq"); });
        Step(2, kQuarterSecond);
        // The count is 1 because the sequence counts as a single item; its tweens are not counted
        // separately.
        EXPECT_EQ(Tweens::Kill("cutscene", complete), 1);
        EXPECT_EQ(a.value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(b.value, complete ? 1.0f : 0.0f);
        // Completing runs what lies ahead in timeline order and the sequence's own callback last.
        // A plain kill runs none of it.
        EXPECT_EQ(journal, complete ? (Journal{"a", "call", "b", "seq"}) : Journal());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        // Two more seconds, enough for the whole timeline: nothing may resume or fire a second
        // time.
        Step(8, kQuarterSecond);
        EXPECT_EQ(a.value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(journal.size(), complete ? 4u : 0u);
    }
}

TEST_F(TweenSequence, ATweenWhoseTargetDiesDropsOutAndTheRestPlaysOn) {
    GameObject& doomed = GameObject::Create("doomed");
    TweenBox box;
    bool done = false;
    Tweens::CreateSequence()
        .Append(Tweens::MoveLocal(doomed.transform(), Vector3(1.0f), 1.0f))
        .Append(box.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .OnComplete([&] { done = true; });
    // One step lets the move begin, so its target dies in the middle of it.
    Step(1, kQuarterSecond);
    Object::Destroy(doomed);
    // Game time 1.5. The dead tween's second stays on the timeline, so the box began at 1.0 and is
    // halfway, not further on.
    StepSeconds(1.25, kQuarterSecond);
    EXPECT_EQ(box.value, 0.5f);
    StepSeconds(0.5, kQuarterSecond);
    EXPECT_EQ(box.completions, 1);
    EXPECT_TRUE(done);
}

TEST_F(TweenSequence, WhatCannotBePlacedIsRefused) {
    TweenBox box, forever;
    const Tween tween = box.To(1.0f, 1.0f);
    Sequence outer = Tweens::CreateSequence();
    // The tween now belongs to `inner`, which is what makes appending it to `outer` below a
    // refusal.
    Sequence inner = Tweens::CreateSequence().Append(tween);
    outer.Append(inner);
    outer.Append(tween);  // already in a sequence
    inner.Append(outer);  // would contain itself
    EXPECT_EQ(log.Count("could not be placed"), 2);
    // A default-constructed handle stands for no tween and gets a message of its own.
    outer.Append(Tween());
    EXPECT_EQ(log.Count("inactive tween"), 1);

    // One that loops forever plays once; a sequence cannot change from its own calls.
    outer.Append(forever.To(1.0f, 1.0f).SetLoops(-1));
    EXPECT_EQ(log.Count("loops forever"), 1);
    // The callback sits at the very end and runs while the sequence is playing, when a change is
    // refused and logged.
    outer.AppendCallback([&] { outer.AppendInterval(5.0f); });
    // The inner second plus one play of the looping tween; the refused appends and the callback
    // add no length.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    StepSeconds(2.0, kQuarterSecond);
    EXPECT_EQ(log.Count("cannot be changed"), 1);
    // Placed for a single play, the endless tween completes once, and the sequence can end.
    EXPECT_EQ(forever.completions, 1);
    EXPECT_FALSE(outer.IsActive());
}

}  // namespace
}  // namespace hideout::test
