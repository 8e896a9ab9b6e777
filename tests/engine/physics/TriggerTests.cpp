/*
 * Checks which objects hear about overlaps and contacts, in what order and at which step.
 * Recorders on different objects write into one shared log, so the test can compare the order of
 * callbacks across objects as plain text; ContactRecorder counts solid contacts and keeps the
 * latest one. Tests usually let a few steps pass, move or switch something, step again and
 * compare.
 */
#include "engine/physics/Collision.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace tl::testing {
namespace {

// Writes "<label> enter|stay|exit <other object>" for each callback, collapsing runs of stays.
class Recorder : public Component {
public:
    // The log is borrowed, not owned. Several recorders may share it, and the label tells their
    // lines apart.
    explicit Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    // Each call is counted in `stays`, but a line is written once per run of stays. The search
    // goes back over all trailing stay lines, not just the last, because several recorders take
    // turns: with zone, zone2 and stone in one log, the last line is usually someone else's. An
    // enter or exit line ends the run, so a later stay is written again.
    void OnTriggerStay(Collider* other) override {
        std::string line = label_ + " stay " + other->gameObject()->name;
        ++stays;
        for (auto it = log_->rbegin(); it != log_->rend() && it->find(" stay ") != std::string::npos; ++it)
            if (*it == line) return;
        log_->push_back(line);
    }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }
    int stays = 0;

private:
    void Add(const char* what, Collider* other) { log_->push_back(label_ + " " + what + " " + other->gameObject()->name); }
    std::vector<std::string>* log_;
    std::string label_;
};

// Keeps a copy of the latest collision, so the contacts can be inspected after the step has
// returned. An exit leaves that copy as it was.
class ContactRecorder : public Component, public CollisionReceiver {
public:
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        last = c;
    }
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        last = c;
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
    int enters = 0, stays = 0, exits = 0;
    Collision last;
};

using TriggerTest = PhysicsTest;

TEST_F(TriggerTest, BodyFallingThroughATriggerReportsEnterStayExitToEveryComponent) {
    std::vector<std::string> log;
    // The zone spans y = 4 to 6, and the stone starts above it at 9. With the log collapsing
    // stays, the whole fall gives exactly three lines per recorder, however many steps it spends
    // inside.
    GameObject* zone = Box("Zone", {0, 5, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log, "zone");
    zone->AddComponent<Recorder>(&log, "zone2");
    GameObject* stone = Ball("Stone", {0, 9, 0}, 0.2f);
    Body(stone);
    stone->AddComponent<Recorder>(&log, "stone");
    world.StepSeconds(3.0f);

    const std::vector<std::string> want = {
        "zone enter Stone", "zone2 enter Stone", "stone enter Zone",  // the trigger's object first (created first)
        "zone stay Stone",  "zone2 stay Stone",  "stone stay Zone",
        "zone exit Stone",  "zone2 exit Stone",  "stone exit Zone",
    };
    EXPECT_EQ(log, want);
    EXPECT_GT(stone->GetComponent<Recorder>()->stays, 3) << "a stay every step while inside";
    EXPECT_LT(stone->transform()->position().y, 0.0f) << "triggers never block";
}

TEST_F(TriggerTest, KinematicBodyMovedByItsTransformEntersAndLeaves) {
    std::vector<std::string> log;
    GameObject* water = Box("Water", {0, 0, 0}, {10, 1, 10});
    water->GetComponent<BoxCollider>()->SetIsTrigger(true);
    water->AddComponent<Recorder>(&log, "water");
    GameObject* boat = Box("Boat", {20, 0, 0}, {1, 1, 1});
    Body(boat)->SetIsKinematic(true);
    Steps(3);
    EXPECT_TRUE(log.empty());

    // The water reaches x = 5, so this puts the boat inside in one jump. The body is moved through
    // its transform, and the next step has to notice the overlap.
    boat->transform()->SetPosition({4, 0, 0});
    Steps(1);
    ASSERT_EQ(log, std::vector<std::string>{"water enter Boat"}) << "the step after the move";
    Steps(2);
    boat->transform()->SetPosition({20, 0, 0});
    Steps(1);
    EXPECT_EQ(log.back(), "water exit Boat");
}

TEST_F(TriggerTest, TriggerRidingOnAKinematicBodyMeetsStaticSolidsAndTellsTheBodyObject) {
    std::vector<std::string> log;
    // The rock is a plain solid with neither body nor trigger. The overlap is reported because the
    // sensor belongs to the kinematic body on its parent.
    Box("Rock", {0, 0, 0}, {2, 2, 2});
    GameObject* tackle = GameObject::Create("Tackle");
    tackle->transform()->SetPosition({10, 0, 0});
    Body(tackle)->SetIsKinematic(true);
    tackle->AddComponent<Recorder>(&log, "tackle");
    GameObject* sensor = Box("Sensor", {10, 0, 0}, {0.5f, 0.5f, 0.5f}, tackle->transform());
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    sensor->AddComponent<Recorder>(&log, "sensor");
    Steps(2);
    // The sensor rides along as a child and now spans x = 0.25 to 0.75, inside the rock's -1 to 1.
    tackle->transform()->SetPosition({0.5f, 0, 0});
    Steps(2);
    // Stay lines may follow, so the test asks for at least two entries and then checks the first
    // two by position.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "sensor enter Rock");
    EXPECT_EQ(log[1], "tackle enter Rock") << "the body's object hears its child trigger";
}

// All three boxes overlap, but none has a body, so five steps must leave the log empty.
TEST_F(TriggerTest, StaticCollidersDoNotTriggerEachOther) {
    std::vector<std::string> log;
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log, "zone");
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject* other = Box("OtherZone", {1, 0, 0}, {1, 1, 1});
    other->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DisablingLeavesSilentlyAndReEnablingEntersAgain) {
    std::vector<std::string> log;
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log, "zone");
    GameObject* buoy = Ball("Buoy", {0, 0, 0}, 0.3f);
    // Without gravity the buoy stays at the zone's centre, so any change in the log comes from
    // switching its collider.
    Body(buoy)->SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(log, std::vector<std::string>({"zone enter Buoy", "zone stay Buoy"}));
    buoy->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(3);
    // Enters and exits are therefore not always paired: after switching back on, the zone hears a
    // second enter without an exit between. Code that counts objects inside a zone has to allow
    // for that.
    EXPECT_EQ(log.back(), "zone stay Buoy") << "no exit for a collider switched off";
    buoy->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log.back(), "zone enter Buoy");
}

TEST_F(TriggerTest, ABodySleepingInsideATriggerStaysInside) {
    std::vector<std::string> log;
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* rec = zone->AddComponent<Recorder>(&log, "zone");
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = Body(crate);
    world.StepSeconds(5.0f);
    ASSERT_TRUE(rb->IsSleeping());
    // Counting starts once the crate is asleep, so the ten further stays must come from steps in
    // which it does not move.
    int before = rec->stays;
    Steps(10);
    EXPECT_EQ(rec->stays, before + 10);
    EXPECT_EQ(log, std::vector<std::string>({"zone enter Crate", "zone stay Crate"}));
}

TEST_F(TriggerTest, KinematicBodyTouchingStaticGroundReportsContacts) {
    GameObject* ground = Box("Terrain", {0, -0.5f, 0}, {10, 1, 10});
    ground->tag = "Terain";
    GameObject* boat = Box("Boat", {0, 3, 0}, {2, 1, 4});
    Body(boat)->SetIsKinematic(true);
    auto* rec = boat->AddComponent<ContactRecorder>();
    Steps(2);
    EXPECT_EQ(rec->enters, 0);
    boat->transform()->SetPosition({0, 0.45f, 0});  // 5 cm into the ground
    // The first step reports the enter and the second a stay, which is why both counts are 1
    // below.
    Steps(2);
    ASSERT_EQ(rec->enters, 1);
    EXPECT_EQ(rec->stays, 1);
    EXPECT_EQ(rec->last.gameObject(), ground);
    EXPECT_TRUE(rec->last.collider->CompareTag("Terain"));
    // An empty contact list would let the loop below pass without checking anything.
    ASSERT_FALSE(rec->last.contacts.empty());
    for (const ContactPoint& cp : rec->last.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "normal points from the ground to the boat";
        // The overlap runs from y = -0.05 to 0, so a contact point anywhere within it passes.
        EXPECT_NEAR(cp.point.y, 0.0f, 0.06f);
        EXPECT_EQ(cp.otherCollider->gameObject()->name, "Terrain");
    }
    boat->transform()->SetPosition({0, 3, 0});
    Steps(2);
    EXPECT_EQ(rec->exits, 1);
}

}  // namespace
}  // namespace tl::testing
