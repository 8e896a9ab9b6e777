#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

TEST(Ease, EachFamilyAgainstItsClosedForm) {
    const float pi = 3.14159265f;
    struct Case {
        Ease ease;
        float t;
        float want;
    };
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
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 2e-3) << static_cast<int>(c.ease) << " at " << c.t;
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4) << e;
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : world(1, 0.1f) {}
    TestWorld world;
};

TEST_F(TweenTest, ValuesAtGivenTimesLoopsAndYoyo) {
    float v = 0;
    DOTween([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(3);
    EXPECT_NEAR(v, 3.0f, 1e-4);
    world.Step(10);
    EXPECT_NEAR(v, 10.0f, 1e-4) << "ends exactly at its end value";

    float y = 0;
    DOTween([&] { return y; }, [&](float x) { y = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    world.Step(15);
    EXPECT_NEAR(y, 0.5f, 1e-4) << "half way back in the second loop";
    world.Step(10);
    EXPECT_NEAR(y, 0.5f, 1e-4) << "third loop goes forward again";
    world.Step(10);
    EXPECT_NEAR(y, 1.0f, 1e-4);

    float r = 0;
    auto endless = DOTween([&] { return r; }, [&](float x) { r = x; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Restart);
    world.Step(32);
    EXPECT_NEAR(r, 0.2f, 1e-3);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    world.Step(2);
    EXPECT_NEAR(r, 0.2f, 1e-3);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float v = 0;
    DOTween([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.Step(3);
    v = 4;  // changed during the delay
    world.Step(2);
    world.Step(5);
    EXPECT_NEAR(v, 4 + 6 * 0.5f, 1e-3);
}

TEST_F(TweenTest, SequencesAppendJoinIntervalAndCallbacksOnce) {
    auto* go = GameObject::Create("body");
    Transform* t = go->transform();
    float fade = 0;
    std::vector<std::string> events;
    Sequence s = DOTweenSequence();
    s.Append(DOScale(t, 1.5f, 0.1f).SetEase(Ease::Linear))
        .Join(DOTween([&] { return fade; }, [&](float x) { fade = x; }, 1.0f, 0.3f).SetEase(Ease::Linear))
        .Append(DOScale(t, 0.8f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("shrunk"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback"); })
        .OnComplete([&] { events.push_back("done"); });
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-5) << "an append goes after the joined fade's end (0.3 s)";
    world.Step(1);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(fade, 1.0f / 3.0f, 1e-3) << "joined tweens run together";
    world.Step(3);
    EXPECT_NEAR(t->localScale().x, 1.5f + (0.8f - 1.5f) * 0.5f, 1e-3) << "the second scale starts from 1.5";
    world.Step(1);
    EXPECT_NEAR(t->localScale().x, 0.8f, 1e-4);
    EXPECT_EQ(events, (std::vector<std::string>{"shrunk"}));
    world.Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"shrunk", "callback", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    float game = 0, real = 0;
    DOTween([&] { return game; }, [&](float x) { game = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    DOTween([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    world.Step(5);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 1.0f, 1e-4);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    auto* go = GameObject::Create("float");
    bool completed = false;
    auto tw = DOLocalMove(go->transform(), {0, 5, 0}, 1.0f).OnComplete([&] { completed = true; });
    world.Step(2);
    Object::Destroy(go);
    world.Step(20);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(TweenManager::Of(world.engine()).activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndCompleteJumpToTheEnd) {
    auto* go = GameObject::Create("button");
    int done = 0;
    DOScale(go->transform(), 2.0f, 1.0f).OnComplete([&] { ++done; });
    world.Step(1);
    EXPECT_EQ(DOKill(go->transform(), true), 1);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5);
    EXPECT_EQ(done, 1);
    world.Step(20);
    EXPECT_EQ(done, 1) << "completion runs once";
    auto rot = DOLocalRotate(go->transform(), {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    world.Step(5);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 45.0f, 0.1f);
}

}  // namespace
