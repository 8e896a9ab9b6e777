/*
 * Checks the easing curves against closed formulas, then drives tweens and sequences frame by
 * frame and compares the values they write with hand-worked ones. The curve test calls the easing
 * function directly; the rest go through a fixture whose world moves 0.1 s a frame, so step counts
 * read as tenths of a second. Tweens reach plain floats through getter and setter lambdas, or act
 * on transforms and interface components, which the test then reads back. Time adds up within a
 * test, so changing one step count shifts the later expectations. The lambdas capture locals by
 * reference, so the world must not be stepped once those locals are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// Table samples are held to 2e-3, while the loop afterwards holds both ends to 1e-4. That loop
// walks the enum's numeric values from 0 to InOutBounce, so an ease placed after InOutBounce would
// be missed.
TEST(Ease, EachFamilyAgainstItsClosedForm) {
    const float pi = 3.14159265f;
    struct Case {
        Ease ease;
        float t;
        float want;
    };
    // Four parabolas of equal steepness, split at about 0.364, 0.727 and 0.909. Past the first, t
    // is shifted to the arc's lowest point and that arc's floor is added: t = 0.5 becomes
    // -0.04545, giving 0.015625 + 0.75 = 0.765625. The OutBounce samples 0.2, 0.5, 0.8 and 0.95
    // land in one arc each.
    auto bounceOut = [](float t) {
        if (t < 1 / 2.75f) return 7.5625f * t * t;
        if (t < 2 / 2.75f) {
            t -= 1.5f / 2.75f;
            return 7.5625f * t * t + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            t -= 2.25f / 2.75f;
            return 7.5625f * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    };
    // Back in-out with the overshoot scaled by 1.525; elastic out with amplitude 1.70158 and period 0.3.
    auto backInOut = [](float t) {
        const float s = 1.70158f * 1.525f;
        // Only the first half of the curve is written here, so t must not exceed 0.5. The 0.75
        // sample uses the symmetry instead: 1 minus the value at 0.25.
        t *= 2;
        return 0.5f * t * t * ((s + 1) * t - s);
    };
    auto elasticOut = [pi](float t) {
        // The phase shift s makes the sine equal -1/a at t = 0, so the product is -1 and the added
        // 1 brings the curve to 0 there.
        const float a = 1.70158f, p = 0.3f, s = p / (2 * pi) * std::asin(1 / a);
        return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * pi / p) + 1;
    };
    // Gives exactly 1 at t = 1, but about 0.0007 at t = 0, because the 2^-10 factor is small and
    // not zero. The out version likewise ends near 1.0017, so the table gives those two ends as
    // literals.
    auto elasticIn = [pi](float t) {
        const float a = 1.70158f, p = 0.3f, s = p / (2 * pi) * std::asin(1 / a);
        return -(a * std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * pi / p));
    };
    // For the polynomial in-out eases, samples past the middle are 1 minus the mirrored first
    // half: InOutQuint at 0.75 is 1 - 16 * 0.25^5 = 0.984375. Back eases may leave the 0 to 1
    // range: InBack at 0.5 is about -0.088.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.3f, 0.09f},
        {Ease::OutQuad, 0.3f, 1 - 0.49f},
        {Ease::InOutQuad, 0.25f, 2 * 0.0625f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 1 - 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.3f, 1 - std::pow(0.7f, 5.0f)},
        {Ease::OutQuint, 0.9f, 1 - std::pow(0.1f, 5.0f)},
        {Ease::InOutQuint, 0.75f, 1 - 16 * std::pow(0.25f, 5.0f)},
        {Ease::InSine, 0.5f, 1 - std::cos(0.5f * pi / 2)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * pi / 2)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(1 - 0.25f)},
        {Ease::OutCirc, 0.5f, std::sqrt(1 - 0.25f)},
        {Ease::InBack, 0.5f, 0.125f * (2.70158f) - 0.25f * 1.70158f},
        {Ease::OutBounce, 0.2f, bounceOut(0.2f)},
        {Ease::OutBounce, 0.5f, bounceOut(0.5f)},
        {Ease::OutBounce, 0.8f, bounceOut(0.8f)},
        {Ease::OutBounce, 0.95f, bounceOut(0.95f)},
        {Ease::InBounce, 0.3f, 1 - bounceOut(0.7f)},
        {Ease::OutElastic, 1.0f, 1.0f},
        {Ease::InElastic, 0.0f, 0.0f},
        {Ease::OutQuart, 0.5f, 1 - 0.0625f},
        {Ease::InOutCubic, 0.25f, 4 * 0.015625f},
        {Ease::InOutCubic, 0.75f, 1 - 4 * 0.015625f},
        {Ease::InOutQuart, 0.25f, 8 * std::pow(0.25f, 4.0f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(0.25f * pi))},
        {Ease::InOutExpo, 0.25f, 0.5f * std::pow(2.0f, -5.0f)},
        {Ease::InOutExpo, 0.75f, 1 - 0.5f * std::pow(2.0f, -5.0f)},
        {Ease::InOutCirc, 0.25f, 0.5f * (1 - std::sqrt(1 - 0.25f))},
        {Ease::OutBack, 0.5f, 1 - 0.125f * 2.70158f + 0.25f * 1.70158f},
        {Ease::InOutBack, 0.25f, backInOut(0.25f)},
        {Ease::InOutBack, 0.75f, 1 - backInOut(0.25f)},
        {Ease::OutElastic, 0.25f, elasticOut(0.25f)},
        {Ease::OutElastic, 0.6f, elasticOut(0.6f)},
        {Ease::InElastic, 0.75f, elasticIn(0.75f)},
        {Ease::InOutBounce, 0.25f, 0.5f * (1 - bounceOut(0.5f))},
        {Ease::InOutBounce, 0.75f, 0.5f + 0.5f * bounceOut(0.5f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.want, 2e-3) << static_cast<int>(c.ease) << " at " << c.t;
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4) << e;
        // No jumps near the ends (elastic used to snap to 1 at 0.999).
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.999999f), 1.0f, 1e-2) << e;
    }
    // A custom overshoot for back.
    const float s = 3.0f;
    // With s = 3 this is 1 - 0.5 + 0.75 = 1.25, already beyond the end value at half time, so
    // ignoring the third argument would show clearly.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, s), 1 - 0.125f * (s + 1) + 0.25f * s, 1e-5);
}

// GoogleTest constructs a new fixture object for each test, so tweens are made against a world
// built for that test alone.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : world(1, 0.1f) {}
    TestWorld world;
};

TEST_F(TweenTest, ValuesAtGivenTimesLoopsAndYoyo) {
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(3);
    EXPECT_NEAR(v, 3.0f, 1e-4);
    // 1.3 s in total, past the 1 s duration, so the surplus time must be clamped and not carry the
    // value beyond 10.
    world.Step(10);
    EXPECT_NEAR(v, 10.0f, 1e-4) << "ends exactly at its end value";

    float y = 0;
    Tween::To([&] { return y; }, [&](float x) { y = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    world.Step(15);
    EXPECT_NEAR(y, 0.5f, 1e-4) << "half way back in the second loop";
    world.Step(10);
    EXPECT_NEAR(y, 0.5f, 1e-4) << "third loop goes forward again";
    // 3.5 s is past the end of all three loops. An odd number of yoyo loops finishes at the end
    // value; an even number would finish back at the start.
    world.Step(10);
    EXPECT_NEAR(y, 1.0f, 1e-4);

    float r = 0;
    auto endless = Tween::To([&] { return r; }, [&](float x) { r = x; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Restart);
    // A loop count of -1 repeats without end: 3.2 s is three whole loops and 0.2 into the fourth.
    // Killing the tween leaves r where it stood.
    world.Step(32);
    EXPECT_NEAR(r, 0.2f, 1e-3);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    world.Step(2);
    EXPECT_NEAR(r, 0.2f, 1e-3);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.Step(3);
    v = 4;  // changed during the delay
    world.Step(2);
    // 1.0 s in total, of which 0.5 s is after the delay: half way from 4 to 10 is 7. A start value
    // read at creation would give 5.
    world.Step(5);
    EXPECT_NEAR(v, 4 + 6 * 0.5f, 1e-3);
}

TEST_F(TweenTest, SequencesAppendJoinIntervalAndCallbacksOnce) {
    auto* go = GameObject::Create("body");
    Transform* t = go->transform();
    float fade = 0;
    std::vector<std::string> events;
    Sequence s = Sequence::Create();
    // The timeline comes out as first scale 0-0.1, fade 0-0.3, second scale 0.3-0.5, pause
    // 0.5-1.0, with the callback at 1.0. Join shares the start of the tween before it, while
    // Append goes after the latest end so far.
    s.Append(Tween::DOScale(t, 1.5f, 0.1f).SetEase(Ease::Linear))
        .Join(Tween::To([&] { return fade; }, [&](float x) { fade = x; }, 1.0f, 0.3f).SetEase(Ease::Linear))
        .Append(Tween::DOScale(t, 0.8f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("shrunk"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback"); })
        .OnComplete([&] { events.push_back("done"); });
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-5) << "an append goes after the joined fade's end (0.3 s)";
    world.Step(1);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(fade, 1.0f / 3.0f, 1e-3) << "joined tweens run together";
    // At 0.4 s the second scale is half done: 1.5 - 0.35 = 1.15. Its start is read when it begins,
    // since the scale was not yet 1.5 when the sequence was built.
    world.Step(3);
    EXPECT_NEAR(t->localScale().x, 1.5f + (0.8f - 1.5f) * 0.5f, 1e-3) << "the second scale starts from 1.5";
    world.Step(1);
    EXPECT_NEAR(t->localScale().x, 0.8f, 1e-4);
    EXPECT_EQ(events, (std::vector<std::string>{"shrunk"}));
    // 1.5 s overshoots the end in a single call. The callback sitting exactly on the end must
    // still run, and before the sequence's own completion.
    world.Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"shrunk", "callback", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    float game = 0, real = 0;
    Tween::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    // Set after both tweens exist, so the scale has to be applied frame by frame and not fixed at
    // creation. SetUpdate(true) is what exempts the second tween.
    Time::SetTimeScale(0);
    world.Step(5);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 1.0f, 1e-4);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    auto* go = GameObject::Create("float");
    bool completed = false;
    auto tw = Tween::DOLocalMove(go->transform(), {0, 5, 0}, 1.0f).OnComplete([&] { completed = true; });
    world.Step(2);
    Object::Destroy(go);
    // 2.2 s in total, well past the 1 s duration, so a tween that outlived its target would have
    // completed by now.
    world.Step(20);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndCompleteJumpToTheEnd) {
    auto* go = GameObject::Create("button");
    int done = 0;
    Tween::DOScale(go->transform(), 2.0f, 1.0f).OnComplete([&] { ++done; });
    world.Step(1);
    // The second argument completes before killing: the end value and the callback arrive inside
    // this call, with no step between. The return value is the number of tweens killed. Only the
    // end value is checked, so the ease left unset above does not matter.
    EXPECT_EQ(Tween::Kill(go->transform(), true), 1);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5);
    EXPECT_EQ(done, 1);
    world.Step(20);
    EXPECT_EQ(done, 1) << "completion runs once";
    auto rot = Tween::DOLocalRotate(go->transform(), {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    world.Step(5);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 45.0f, 0.1f);
}

TEST_F(TweenTest, RestartLoopsCountStepsAndIncrementalLoopsBuildUp) {
    float v = 0;
    int steps = 0, completes = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    world.Step(7);  // 0.7 s: a fifth... two fifths into the second loop
    EXPECT_NEAR(v, 0.4f, 1e-4);
    EXPECT_EQ(steps, 1);
    // 3.7 s is far past the 1.5 s that three loops take. The last loop counts as a step as well as
    // the completion, hence three steps and one completion.
    world.Step(30);
    EXPECT_NEAR(v, 1.0f, 1e-4);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);

    float w = 0;
    auto inc = Tween::To([&] { return w; }, [&](float x) { w = x; }, 2.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(3, LoopType::Incremental);
    world.Step(25);
    EXPECT_NEAR(w, 5.0f, 1e-3);  // two whole loops (+2 each) and half a third
    // Counts finished loops only; the half-done third is left out.
    EXPECT_EQ(inc.CompletedLoops(), 2);
}

TEST_F(TweenTest, SequenceLoopsReplayTheirChildrenAndCallbacks) {
    float a = 0, b = 0;
    int calls = 0, steps = 0;
    // One pass lasts 1.0 s: a runs 0-0.5, the callback sits at 0.5, b runs 0.5-1.0. In the second
    // pass the callback therefore falls due at 1.5 s, after the check at 1.2 s and before the one
    // at 1.7 s.
    Sequence s = Sequence::Create()
                     .Append(Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++calls; })
                     .Append(Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(2)
                     .OnStepComplete([&] { ++steps; });
    world.Step(12);  // 1.2 s: the second loop has rewound both and redone a to 0.4
    EXPECT_NEAR(a, 0.4f, 1e-3);
    EXPECT_NEAR(b, 0.0f, 1e-3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(steps, 1);
    world.Step(5);
    EXPECT_EQ(calls, 2);
    world.Step(10);
    EXPECT_NEAR(b, 1.0f, 1e-4);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());

    // Back and forth: the second loop plays the timeline backwards.
    float c = 0;
    Sequence::Create()
        .Append(Tween::To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // 0.3 s into the backward pass, so 1 - 0.3 = 0.7. Two yoyo loops finish at the start value, 0.
    world.Step(13);
    EXPECT_NEAR(c, 0.7f, 1e-3);
    world.Step(10);
    EXPECT_NEAR(c, 0.0f, 1e-4);
}

TEST_F(TweenTest, InsertPrependDelaysAndIntervalsPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0;
    // Capturing a reference parameter binds the caller's variable, so the lambdas stay valid after
    // tw returns, for as long as that variable lives.
    auto tw = [](float& v, float d) { return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, d).SetEase(Ease::Linear); };
    Sequence s = Sequence::Create();
    // Prepending shifts what is already placed. a starts at 0 and b at 0.5; c pushes them to 0.5
    // and 1.0; the interval then moves c to 0.5, a to 1.0 and b to 1.5.
    s.Append(tw(a, 1.0f)).Insert(0.5f, tw(b, 1.0f)).Prepend(tw(c, 0.5f)).PrependInterval(0.5f);
    s.Append(tw(a, 1.0f).SetDelay(0.5f));  // a nested delay waits on the timeline
    // c: 0.5-1.0, a: 1.0-2.0, b: 1.5-2.5, a again: 3.0-4.0.
    EXPECT_NEAR(s.Duration(), 4.0f, 1e-5);
    world.Step(7);
    EXPECT_NEAR(c, 0.4f, 1e-3);
    EXPECT_EQ(a, 0.0f);
    world.Step(10);
    EXPECT_NEAR(a, 0.7f, 1e-3);
    EXPECT_NEAR(b, 0.2f, 1e-3);
    world.Step(11);  // 2.8 s: a done, b done, the second a not yet begun
    EXPECT_NEAR(a, 1.0f, 1e-4);
    EXPECT_NEAR(b, 1.0f, 1e-4);
}

TEST_F(TweenTest, PauseRestartRewindGotoAndBackwards) {
    float v = 0;
    // Without SetAutoKill(false) the handle would die on completion, and the replay calls further
    // down would have nothing to act on.
    auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    world.Step(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    world.Step(5);
    EXPECT_NEAR(v, 2.0f, 1e-4);
    t.Play();
    world.Step(3);
    EXPECT_NEAR(v, 5.0f, 1e-4);
    // Runs back from the current position: 5 minus 0.2 s at 10 per second is 3. The ten steps
    // after that overshoot the start and must stop at 0.
    t.PlayBackwards();
    world.Step(2);
    EXPECT_NEAR(v, 3.0f, 1e-4);
    world.Step(10);
    EXPECT_NEAR(v, 0.0f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());  // rewound to the start: stops there
    t.PlayForward();
    world.Step(20);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off: it stays to be replayed
    // Restart, Goto and Rewind write the value within the call, which is why the checks follow
    // without a step. Goto also leaves the tween paused.
    t.Restart();
    EXPECT_NEAR(v, 0.0f, 1e-4);
    world.Step(4);
    EXPECT_NEAR(v, 4.0f, 1e-4);
    t.Goto(0.25f);
    EXPECT_NEAR(v, 2.5f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    t.Rewind();
    EXPECT_NEAR(v, 0.0f, 1e-4);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    t.Restart();  // a dead handle does nothing
    world.Step(3);
    EXPECT_NEAR(v, 0.0f, 1e-4);
}

TEST_F(TweenTest, FromRelativeAndGameTimeScale) {
    auto* go = GameObject::Create("coin");
    Transform* t = go->transform();
    t->SetLocalPosition({1, 0, 0});
    Tween::DOLocalMove(t, {0, 4, 0}, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t->localPosition(), Vec3(0, 4, 0));  // sent to the from value at once
    world.Step(5);
    EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4);
    // Finishes the from-tween at its original position, x = 1, which the relative move below takes
    // as its start: 1 + 2 = 3, so half way is x = 2.
    world.Step(5);

    Tween::DOLocalMoveX(t, 2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Time::SetTimeScale(0.5f);
    world.Step(10);  // one real second is half a game second
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-3);
    // Back to normal speed so that the step counts below are again tenths of a second. The x move
    // is only half done and goes on in the background, touching neither f, g nor the rotation.
    Time::SetTimeScale(1);

    // A from-tween can sit in a sequence; a Join goes with the last thing added, an Insert included.
    float f = 5, g = 0;
    Sequence::Create()
        .AppendInterval(0.5f)
        .Insert(0.2f, Tween::To([&] { return f; }, [&](float x) { f = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).From())
        .Join(Tween::To([&] { return g; }, [&](float x) { g = x; }, 1.0f, 0.5f).SetEase(Ease::Linear));
    // The from value is applied while the sequence is being built, before the timeline reaches the
    // tween at 0.2 s.
    EXPECT_EQ(f, 1.0f);
    world.Step(4);  // 0.2 s into both
    EXPECT_NEAR(f, 1 + 4 * 0.4f, 1e-3);
    EXPECT_NEAR(g, 0.4f, 1e-3);

    // A full turn in Euler angles, which the short way would never make.
    float seen = 0;
    // The turn ends where it began, so the final angle proves nothing; the largest angle seen on
    // the way does. At 36 degrees a frame, 0.9 s gives 324, above the 300 asked for.
    Tween::DOLocalRotate(t, {0, 0, 360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
        seen = std::max(seen, t->localEulerAngles().z);
    });
    world.Step(10);
    EXPECT_GT(seen, 300.0f);
}

TEST_F(TweenTest, InterfaceTweensMoveFadeAndColour) {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    RectTransform* panel = ui::CreateRect("Panel", canvas->rectTransform());
    Image* img = panel->gameObject()->AddComponent<Image>();
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // The expected halves rest on the components' starting values: position zero, opacity 1, white
    // colour and full fill.
    Tween::DOAnchorPos(panel, {100, -50}, 1.0f).SetEase(Ease::Linear);
    Tween::DOFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tween::DOColor(img, Color::red(), 1.0f).SetEase(Ease::Linear);
    Tween::DOFillAmount(img, 0.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(5);
    EXPECT_NEAR(panel->anchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(panel->anchoredPosition().y, -25, 1e-3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(img->color.g, 0.5f, 1e-4);
    EXPECT_NEAR(img->fillAmount, 0.5f, 1e-4);
    Tween::DOFade(img, 0.25f, 0.5f).SetEase(Ease::Linear);  // a second tween of the same colour: both write
    world.Step(5);
    // The colour tween ends on this same frame and writes alpha too, so the fade made after it
    // must have the last word.
    EXPECT_NEAR(img->color.a, 0.25f, 1e-4);
    EXPECT_EQ(img->color.r, 1.0f);
}

TEST_F(TweenTest, SequenceDiesSilentlyWhenAChildsTargetDoes) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    bool completed = false, killed = false;
    Sequence s = Sequence::Create()
                     .Append(Tween::DOScale(a->transform(), 2.0f, 0.5f))
                     .Append(Tween::DOScale(b->transform(), 2.0f, 0.5f))
                     .OnComplete([&] { completed = true; })
                     .OnKill([&] { killed = true; });
    world.Step(2);
    // b's tween has not begun at 0.2 s, yet losing its target ends the whole sequence within one
    // frame.
    Object::Destroy(b);
    world.Step(1);
    EXPECT_FALSE(s.IsActive());
    s.Complete();  // must not touch the dead object
    s.Kill(true);
    world.Step(20);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(killed);
    // a was still growing when the sequence died. Reaching 2 would mean that Complete, Kill(true)
    // or the later steps still drove it.
    EXPECT_LT(a->transform()->localScale().x, 2.0f);
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrameAndDelayedCallsUseRealTime) {
    float v = 0;
    int chained = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        Tween::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
    });
    world.Step(2);
    EXPECT_NEAR(v, 1.0f, 1e-4);
    world.Step(1);
    EXPECT_NEAR(v, 0.5f, 1e-4);  // the chained tween had no time in the frame it was made
    world.Step(5);
    EXPECT_EQ(chained, 1);

    int calls = 0;
    Time::SetTimeScale(0);
    // Left at its default, the last argument selects real time, so this call fires on the fourth
    // frame: 0.3 s is short of 0.35 and 0.4 s is past it.
    Tween::DelayedCall(0.35f, [&] { ++calls; });
    Tween::DelayedCall(0.35f, [&] { ++calls; }, false);  // on game time: never while it is stopped
    world.Step(3);
    EXPECT_EQ(calls, 0);
    world.Step(1);
    EXPECT_EQ(calls, 1);
    world.Step(20);
    EXPECT_EQ(calls, 1);
    // The game-time call still counts as playing although its clock stands still, and it is the
    // one that KillAll removes.
    EXPECT_EQ(Tween::TotalPlayingTweens(), 1);
    EXPECT_EQ(Tween::KillAll(), 1);
}

}  // namespace
