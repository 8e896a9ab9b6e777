/*
 * Tests game time, real time, fixed steps, Invoke timers and coroutines by stepping a world with a
 * known frame length. The coroutines write marks into a Timer's log, so its contents show how far
 * each one got. Stepped totals are set slightly past the delay under test, so rounding in the
 * summed frame times can't decide the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

struct Timer : Component {
    std::vector<std::string> log;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Mark(std::string s) { log.push_back(std::move(s)); }
};

// Keeps a raw Timer pointer across its wait, so the Timer must still exist whenever the coroutine
// resumes.
Task GameWait(Timer* t) {
    t->Mark("begin");
    co_await WaitForSeconds(1.0f);
    t->Mark("after 1 game s");
}

Task RealWait(Timer* t) {
    co_await WaitForSecondsRealtime(0.5f);
    t->Mark("after 0.5 real s");
}

Task Inner(Timer* t) {
    co_await NextFrame();
    t->Mark("inner");
}

// Reads the flag through the pointer at each check, so the caller's variable must outlive the
// wait.
Task Outer(Timer* t, bool* flag) {
    co_await Inner(t);
    t->Mark("outer");
    co_await WaitUntil([flag] { return *flag; });
    t->Mark("flag");
}

TEST(Time, ScaleZeroStopsGameTimeButRealTimeWorkGoesOn) {
    TestWorld world(1, 0.1f);
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    t->StartCoroutine(GameWait(t));
    t->StartCoroutine(RealWait(t));
    bool invoked = false;
    t->Invoke([&] { invoked = true; }, 0.2f);
    Time::SetTimeScale(0.0f);
    world.Step(10);  // one real second
    EXPECT_EQ(t->fixedSteps, 0);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "after 0.5 real s"}));
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4);
    Time::SetTimeScale(1.0f);
    // Game time starts from 0 here: three frames give 0.3 s, past the 0.2 s call, and eight more
    // give 1.1 s, past the 1 s wait.
    world.Step(3);
    EXPECT_TRUE(invoked);
    world.Step(8);
    EXPECT_EQ(t->log.back(), "after 1 game s");
}

TEST(Time, FixedStepIsTwoHundredthsOfAGameSecond) {
    TestWorld world(1, 1.0f / 30.0f);
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    world.Step(30);
    // A frame of 1/30 s holds about 1.67 fixed steps of 0.02 s, so the remainder must carry over
    // between frames to reach 50. At half speed the next real second adds 25.
    EXPECT_EQ(t->fixedSteps, 50);
    Time::SetTimeScale(0.5f);
    world.Step(30);
    EXPECT_EQ(t->fixedSteps, 75);
}

TEST(Time, TimedCallsPileUpAndDieWithTheirComponent) {
    TestWorld world(1, 0.1f);
    auto* go = GameObject::Create("t");
    auto* t = go->AddComponent<Timer>();
    int calls = 0;
    t->Invoke([&] { ++calls; }, 0.3f);
    t->Invoke([&] { ++calls; }, 0.3f);
    t->Invoke([&] { ++calls; }, 5.0f);
    EXPECT_TRUE(t->IsInvoking());
    world.Step(4);
    EXPECT_EQ(calls, 2) << "several pending calls all fire";
    t->SetEnabled(false);
    Object::Destroy(t);
    // Six more seconds pass the 5 s mark. Disabling alone would not have cancelled the call, so
    // its silence comes from the destruction.
    world.Step(60);
    EXPECT_EQ(calls, 2) << "the last call died with its component";
}

TEST(Time, InvokeStillFiresWhenTheComponentIsDisabled) {
    TestWorld world(1, 0.1f);
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    bool fired = false;
    t->Invoke([&] { fired = true; }, 0.1f);
    t->SetEnabled(false);
    world.Step(2);
    EXPECT_TRUE(fired);
}

TEST(Time, NestedCoroutinesAndConditions) {
    TestWorld world;
    auto* t = GameObject::Create("t")->AddComponent<Timer>();
    bool flag = false;
    auto c = t->StartCoroutine(Outer(t, &flag));
    EXPECT_TRUE(t->log.empty()) << "runs to its first wait at once";
    world.Step();
    // Both marks land in one frame: when Inner finishes, Outer continues at once and runs on to
    // its WaitUntil.
    EXPECT_EQ(t->log, (std::vector<std::string>{"inner", "outer"}));
    world.Step(5);
    EXPECT_EQ(t->log.size(), 2u);
    EXPECT_TRUE(c.running());
    flag = true;
    world.Step();
    EXPECT_EQ(t->log.back(), "flag");
    EXPECT_FALSE(c.running());
}

TEST(Time, CoroutinesStopWithTheObjectsDeactivation) {
    TestWorld world(1, 0.1f);
    auto* go = GameObject::Create("t");
    auto* t = go->AddComponent<Timer>();
    auto c = t->StartCoroutine(GameWait(t));
    go->SetActive(false);
    // Two seconds would be enough for the 1 s wait to end, so the missing second mark shows the
    // coroutine was stopped, not just late.
    world.Step(20);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));
}

TEST(Time, MaximumDeltaTimeCapsALongFrame) {
    TestWorld world;
    world.engine().Step(5.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-5);
}

}  // namespace
