/*
 * Covers the life of objects and components: which hooks run and when, how destruction and
 * deactivation spread through a hierarchy, lookups, and transform parenting. Recorder components
 * append "id.Hook" strings to the fixture's list through g_events, and tests compare that list
 * after each world.Step(), often clearing it first so that only the latest frame counts.
 * Destruction is requested at once but carried out at the end of the next stepped frame, so
 * several tests check both sides of that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace tl;
using tl::testing::TestWorld;

namespace {

// Points at the running fixture's list. Rec doesn't check it for null, so a Recorder may only
// receive hooks between SetUp and TearDown.
std::vector<std::string>* g_events = nullptr;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Rec(const std::string& e) { g_events->push_back(id + "." + e); }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

struct Idle : Component {};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs after the test body has ended and its TestWorld is gone, so a hook fired while that
    // world shuts down still finds the list.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
};

TEST_F(ObjectTest, HooksRunInTheEnginesOrder) {
    // A 0.02 s frame equals one fixed step, which is why exactly one FixedUpdate appears per Step.
    TestWorld world(1, 0.02f);
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    events.clear();
    Object::Destroy(go);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    world.Step();
    // Start is absent because it ran in the first frame. The doomed object still gets a whole
    // frame of updates before OnDisable and OnDestroy.
    EXPECT_EQ(events, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                "r.OnDestroy"}));
}

TEST_F(ObjectTest, BatchWakesComponentsOnceTheTreeExists) {
    TestWorld world;
    // Outside a batch, Awake and OnEnable run inside AddComponent. The batch holds them back until
    // EndBatch, then finishes both hooks on the parent's component before the child's.
    world.engine().BeginBatch();
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("b", a->transform());
    b->AddComponent<Recorder>("b");
    EXPECT_TRUE(events.empty());
    world.engine().EndBatch();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(ObjectTest, InactiveObjectsWakeWhenActivatedAndSkipFrames) {
    TestWorld world;
    auto* parent = GameObject::Create("p");
    // Only the parent's own flag changes. The child is created under it and counts as inactive
    // through the hierarchy, so its Awake waits for the first activation.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    // Takes effect immediately, unlike Destroy: OnDisable is recorded without a step.
    parent->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(ObjectTest, RefsReadNullAfterDestructionNotBefore) {
    TestWorld world;
    auto* go = GameObject::Create("fish");
    auto* child = GameObject::Create("fin", go->transform());
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> comp(go->AddComponent<Recorder>());
    // Only the parent is named, yet the child and the component must go with it, so all three refs
    // have to read null after the step.
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_EQ(GameObject::Find("fish"), nullptr);
}

TEST_F(ObjectTest, LookupsByNameTagAndType) {
    TestWorld world;
    auto* a = GameObject::Create("Angler");
    a->tag = "Player";
    auto* rod = GameObject::Create("Rod", a->transform());
    rod->AddComponent<Idle>();
    auto* hidden = GameObject::Create("Hidden");
    hidden->tag = "Player";
    // Carries the same tag as the active object, so the expected count of 1 shows that tag lookup
    // skips inactive objects too.
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Rod"), rod);
    EXPECT_EQ(GameObject::Find("Angler/Rod"), rod);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(GameObject::FindObjectOfType<Idle>(), rod->GetComponent<Idle>());
    EXPECT_EQ(a->GetComponentInChildren<Idle>(), rod->GetComponent<Idle>());
    EXPECT_EQ(a->transform()->Find("Rod"), rod->transform());
}

TEST_F(ObjectTest, OnlyComponentsWithPerFrameWorkAreVisited) {
    TestWorld world;
    auto* go = GameObject::Create("x");
    go->AddComponent<Idle>();
    go->AddComponent<Recorder>();
    world.Step();
    // Just a sanity check of the hook detection: Idle has none, Recorder has all three.
    EXPECT_EQ(detail::HookFlagsOf<Idle>(), 0u);
    // Exact equality matters: Recorder also overrides Awake, Start and others, and those must not
    // add bits to the mask.
    EXPECT_EQ(detail::HookFlagsOf<Recorder>(), kHookUpdate | kHookLateUpdate | kHookFixedUpdate);
}

TEST_F(ObjectTest, DestroyedComponentLeavesObjectRunning) {
    TestWorld world;
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>("gone");
    go->AddComponent<Recorder>("kept");
    world.Step();
    events.clear();
    Object::Destroy(r);
    world.Step();
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    // Clears again because the step that removes the component still records its last updates and
    // its OnDisable and OnDestroy.
    events.clear();
    world.Step();
    // rfind with start position 0 can only match at the front, which makes this a prefix test.
    for (auto& e : events) EXPECT_EQ(e.rfind("kept.", 0), 0u) << e;
}

TEST_F(ObjectTest, TransformHierarchyWorldAndLocal) {
    TestWorld world;
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    Vec3 wp = child->transform()->position();
    EXPECT_NEAR(wp.x, 12, 1e-4);  // forward of a 90-degree yaw is +X, scaled by 2
    EXPECT_NEAR(wp.z, 0, 1e-4);
    // Re-parenting keeps the world pose.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->position().x, 12, 1e-4);
    // Without a parent, the child's own rotation and scale must take over the yaw of 90 and the
    // scale of 2 it used to inherit.
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
    child->transform()->SetParent(parent->transform());
    // The world offset of 12 - 10 = 2 along the parent's forward, divided by its scale of 2, gives
    // back 1.
    EXPECT_NEAR(child->transform()->localPosition().z, 1, 1e-4);
}

}  // namespace
