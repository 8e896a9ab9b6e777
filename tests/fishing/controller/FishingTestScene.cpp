/*
 * Builds a small fishing place with angler, tackle, screen and landing net, and turns what happens
 * there into named events that tests can compare. The constructor registers plain models, starts
 * the game manager, creates and wires the objects and runs a first frame, in that order. Tests
 * then act through calls such as Aim, Cast, Flick and Crank, while Step advances the world, counts
 * the frame and calls Record. Record compares the live state with seen_ and appends to events,
 * which EventNames and FrameOf read. PressCast and Crank advance no frame themselves, so a Step
 * must follow them.
 */
#include "tests/fishing/controller/FishingTestScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/FishManager.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingScript.h"
#include "fishing/FloatPointCollision.h"
#include "fishing/HandsOfFish.h"
#include "fishing/InfoBoxUI.h"
#include "fishing/LineTensonBar.h"
#include "fishing/Lure.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Podbierak.h"
#include "fishing/RaciczkiScript.h"
#include "fishing/Rod.h"
#include "fishing/RodBend.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SteeringWheel.h"
#include "fishing/WaterFxWave.h"

using namespace tl;

namespace fishing_test {

namespace {

// The position is relative to the parent, or to the world when there is none.
GameObject* Make(const std::string& name, Transform* parent = nullptr, Vec3 localPosition = {}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(localPosition);
    return g;
}

GameObject* MakeUI(const std::string& name, Transform* parent, Vec2 size = {100, 100}) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->SetSizeDelta(size);
    return g;
}

// Returns the collider so that the caller can adjust it further, as the water does with its
// centre.
BoxCollider* AddBox(GameObject* g, Vec3 size) {
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// A prefab here is a name and a function that fills in the root of a new instance. The function
// runs later, when the model is instantiated, so it captures name and scale by value.
Prefab SimpleModel(const std::string& name, float scale = 1.0f) {
    return {name, [name, scale](GameObject& root) {
                root.name = name;
                root.transform()->SetLocalScale({scale, scale, scale});
                AddBox(&root, {0.05f, 0.05f, 0.05f});
            }};
}

// A rod with the parts that the game looks up: bones to bend, a place for the reel, and two tagged
// points for the line. Both points lie 2 along the rod, as far out as the last bone.
Prefab RodModel() {
    return {"Rod", [](GameObject& root) {
                root.name = "Rod";
                AddBox(&root, {0.05f, 0.05f, 2.0f});
                root.AddComponent<Rod>()->rod_line_lenght = 1.22f;
                auto* bend = root.AddComponent<RodBend>();
                bend->bend_factor = 0.25f;
                Transform* parent = root.transform();
                for (int i = 0; i < 5; ++i) {
                    // Each bone is the child of the one before it, so turning one carries the rest
                    // of the rod along. The first sits at the root and the other four add 0.5
                    // each, which puts the last at 2.0.
                    GameObject* bone = Make("Bone" + std::to_string(i), parent, {0, 0, i == 0 ? 0.0f : 0.5f});
                    bend->Bones.push_back(bone->transform());
                    parent = bone->transform();
                }
                GameObject* reel = Make("ReelContainer", root.transform(), {0, -0.05f, 0.2f});
                root.GetComponent<Rod>()->reelContainer = reel;
                GameObject* tip = Make("Tip", root.transform(), {0, 0.5f, 2.0f});
                tip->tag = "LinePoint";
                GameObject* attach = Make("AttachPoint", root.transform(), {0, 0.5f, 2.0f});
                attach->tag = "AttachLinePoint";
            }};
}

Prefab PopUp(const std::string& name) {
    return {name, [name](GameObject& root) {
                root.name = name;
                Object::Destroy(&root, 1.5f);  // the pop-up removes itself
            }};
}

Prefab Ring() {
    return {"Ring", [](GameObject& root) {
                root.name = "Ring";
                root.AddComponent<WaterFxWave>()->lifeSeconds = 2.0f;
            }};
}

}  // namespace

void RegisterTestModels() {
    const Catalogue& c = GameCatalogue();
    for (const auto& r : c.game_rods) Resources::AddPrefab(r.Model, RodModel());
    for (const auto& r : c.game_reels) Resources::AddPrefab(r.Model, SimpleModel("Reel"));
    for (const auto& f : c.game_floats) Resources::AddPrefab(f.Model, SimpleModel("Float"));
    for (const auto& h : c.game_hooks) Resources::AddPrefab(h.Model, SimpleModel("Hook"));
    for (const auto& b : c.game_baits) {
        // Ordinary baits need nothing but a shape. Spinning baits fall through to a model with a
        // Lure component, whose depth band decides whether fish take it.
        if (!b.isSpinningMethod) {
            Resources::AddPrefab(b.Model, SimpleModel("Bait"));
            continue;
        }
        Resources::AddPrefab(b.Model, {"Lure", [](GameObject& root) {
                                           root.name = "Lure";
                                           root.tag = "Lure";
                                           AddBox(&root, {0.05f, 0.05f, 0.05f});
                                           GameObject* child = Make("LureChild", root.transform());
                                           auto* lure = root.AddComponent<Lure>();
                                           lure->lureChild = child;
                                           lure->lureTakeRegion = {-1.0f, 1.0f};  // always at taking depth
                                       }});
    }
    for (const auto& f : c.game_fish) Resources::AddPrefab(f.Model, {"Fish", [](GameObject& root) {
                                                                   root.name = "Fish";
                                                                   root.transform()->SetLocalScale({0.02f, 0.02f, 0.02f});
                                                               }});
}

// The order matters: models first, then the manager and its player data, then the objects and
// their wiring, and last the frame in which the components start.
FishingTestScene::FishingTestScene(testing::TestWorld& w, SceneOptions options) : world(w) {
    RegisterTestModels();
    gm = CreateGameManagerObject();
    // This calls the world directly because the scene's own Step would run Record, which reads
    // fishing, net and hands before they are set. The frame is therefore not counted in frame_.
    world.Step();  // the manager loads the player data

    Engine& engine = world.engine();
    // The batch stays open until the last field is wired, and no frame runs in between, so
    // components do not meet half-filled references when they start.
    engine.BeginBatch();

    GameObject* terrain = Make("Terrain", nullptr, {0, -0.25f, -9});
    // The ground reaches from z = -22 to z = 4 with its top at y = 0. The water starts at z = 0,
    // so open water begins at z = 4, and the tests' casts of 12 to 15 ahead land well beyond the
    // shore.
    AddBox(terrain, {60, 0.5f, 26});
    GameObject* water = Make("Water", nullptr, {0, kWaterY, 50});  // the object stands at the surface
    water->tag = "Water";
    // The box is 0.1 high, and lowering its centre by 0.05 brings its top level with the object,
    // at kWaterY.
    AddBox(water, {200, 0.1f, 100})->SetCenter({0, -0.05f, 0});

    // The angler, with the first-person camera.
    angler = Make("Angler", nullptr, {0, 1.0f, 0});
    angler->layer = Physics::kIgnoreRaycastLayer;  // the camera's aiming ray passes the angler's own body
    auto* cc = angler->AddComponent<CharacterController>();
    cc->SetRadius(0.3f);
    cc->SetHeight(1.8f);
    GameObject* camObject = Make("Main Camera", angler->transform(), {0, 0.8f, -0.5f});
    camObject->tag = "MainCamera";
    camObject->transform()->SetLocalEulerAngles({10, 0, 0});
    mainCamera = camObject->AddComponent<Camera>();
    GameObject* rodContainer = Make("RodContainer", angler->transform(), {0.3f, 0.8f, 0.3f});
    GameObject* arms = Make("Arms", angler->transform(), {0, 0.7f, 0});
    GameObject* upperArm = Make("UpperArm", arms->transform(), {0.2f, 0, 0});
    GameObject* rightHand = Make("RightHand", arms->transform(), {0.3f, 0, 0.3f});
    GameObject* sonarHand = Make("SonarHand", arms->transform());
    sonarHand->SetActive(false);

    // The end of the line: float point, hooked-fish holder, tackle holders.
    floatPoint = Make("FloatPoint", nullptr, {0.3f, 1.08f, 2.3f});
    auto* fpBody = floatPoint->AddComponent<Rigidbody>();
    fpBody->SetUseGravity(false);  // no rope holds it here
    AddBox(floatPoint, {0.05f, 0.05f, 0.05f});
    floatPoint->AddComponent<FloatPointCollision>();
    // A child of the float point with a body of its own. The fish container hangs below it, so the
    // hooked fish goes where the holder goes.
    holder = Make("LurePointContainer", floatPoint->transform(), {0, -0.3f, 0});
    holder->AddComponent<Rigidbody>()->SetUseGravity(false);
    fishContainer = Make("FishContainer", holder->transform());
    floatContainer = Make("FloatContainer", floatPoint->transform());
    GameObject* baitContainer = Make("BaitContainer", floatPoint->transform(), {0, -0.2f, 0});
    GameObject* hookContainer = Make("HookContainer", floatPoint->transform(), {0, -0.2f, 0});

    // Picture-in-picture cameras, off until the tackle lands.
    GameObject* floatCamObject = Make("FloatCam");
    floatCamObject->tag = "FloatCamera";
    floatCamera = floatCamObject->AddComponent<Camera>();
    floatCamera->SetEnabled(false);
    GameObject* lureCamObject = Make("LureCam");
    lureCamObject->tag = "LureCamera";
    lureCamera = lureCamObject->AddComponent<Camera>();
    lureCamera->SetEnabled(false);

    // Landing net, hands view.
    GameObject* netObject = Make("Podbierak", angler->transform(), {0.3f, -1.4f, 1.8f});
    GameObject* netHandle = Make("NetHandle", netObject->transform());
    GameObject* fishPoint = Make("FishPoint", netObject->transform(), {0, -0.1f, 0.2f});
    net = netObject->AddComponent<Podbierak>();
    net->fishPoint = fishPoint;
    net->netHandle = netHandle;
    // Starts hidden, as do the hands and the catch panel. Record reports the moment when each of
    // them becomes active, so one left visible here would be reported on the first frame.
    netObject->SetActive(false);
    hands = Make("HandsOfFish", angler->transform(), {0, 0.5f, 0.6f});
    auto* handsView = hands->AddComponent<HandsOfFish>();
    handsView->LeftHand = Make("LeftHand", hands->transform(), {-0.1f, 0, 0});
    handsView->RightHand = Make("RightHand", hands->transform(), {0.1f, 0, 0});
    handsView->FishCube = Make("FishCube", hands->transform());
    hands->SetActive(false);

    // The fishing screen.
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* knob = MakeUI("Joystick", canvas->transform());
    joystick = knob->AddComponent<OriginJoystick>();
    realUI = MakeUI("ReelPanel", canvas->transform());
    GameObject* crank = MakeUI("Crank", realUI->transform(), {200, 200});
    auto* crankImage = crank->AddComponent<Image>();
    wheel = crank->AddComponent<SteeringWheel>();
    wheel->steeringWheel = crankImage;
    GameObject* sliderObject = MakeUI("DragSlider", canvas->transform(), {300, 40});
    drag = sliderObject->AddComponent<Slider>();
    // Set before the first frame, so the components start with the drag that the test asked for.
    drag->SetValue(options.drag);
    sliderObject->AddComponent<AudioSource>();
    GameObject* distance = MakeUI("Distance", canvas->transform());
    distanceText = distance->AddComponent<Text>();
    throwButton = MakeUI("ThrowButton", canvas->transform());
    throwButton->SetActive(false);
    GameObject* barObject = MakeUI("TensionBar", canvas->transform());
    barObject->AddComponent<Image>();
    bar = barObject->AddComponent<LineTensonBar>();
    for (int i = 0; i < 10; ++i) bar->frames.push_back(std::make_shared<Sprite>());
    GameObject* infoObject = MakeUI("InfoBox", canvas->transform());
    info = infoObject->AddComponent<InfoBoxUI>();
    info->fishEscapedInfo = std::make_shared<Prefab>(PopUp("FishEscaped"));
    info->lineBrokenInfo = std::make_shared<Prefab>(PopUp("LineBroken"));
    catchPanel = MakeUI("FishInfoPanel", canvas->transform());
    catchPanel->SetActive(false);

    // The rope is optional, which is why the code at the end of the constructor tests line before
    // using it.
    if (options.rope) {
        // Anchored at the rod container until the rod is built, then at the rod tip.
        line = Make("FishingLine")->AddComponent<Rope>();
        line->nodes.resize(2);
        line->nodes[0].transform = rodContainer->transform();
        // The same 1.22 as the rod's rod_line_lenght. With 12 links here and 3 on the 0.3 below,
        // both parts have links about 0.1 long.
        line->nodes[0].length = 1.22f;
        line->nodes[0].linkCount = 12;
        line->nodes[1].transform = floatPoint->transform();
        line->nodes[1].length = 0.3f;
        line->nodes[1].linkCount = 3;
        line->diameter = 0.004f;
    }

    level = Make("LevelManager")->AddComponent<LevelManager>();
    // The scene creates no fish zone, so these species are the whole pool unless a test adds more.
    level->normalFish = options.normalFish;

    // The angler's components, wired as the scene would be.
    fishing = angler->AddComponent<FishingScript>();
    fish = angler->AddComponent<FishManager>();
    equipment = angler->AddComponent<ActiveEqupment>();
    angler->AddComponent<SoundPlayer>();
    // The arms script sits on the object named Arms, which is also where the strike test reads the
    // isBlockFish flag.
    arms->AddComponent<RaciczkiScript>()->fishingScript = fishing;

    fishing->joystic = joystick;
    fishing->realUI = realUI;
    fishing->upperarmBone = upperArm->transform();
    fishing->floatPointRope = floatPoint;
    fishing->lurePointContainer = holder;
    fishing->throwButton = throwButton;
    fishing->floatContainer = floatContainer;
    fishing->ThrowCurrsor = std::make_shared<Prefab>(SimpleModel("ThrowCursor"));
    fishing->RollCurrsor = std::make_shared<Prefab>(SimpleModel("RollCursor"));
    fishing->waterWaveFx = std::make_shared<Prefab>(Ring());
    fishing->podbierak = netObject;
    fishing->handsFishView = hands;
    fishing->HandRightRenderer.push_back(rightHand->AddComponent<MeshRenderer>());
    fishing->lineBar = bar;
    fishing->DistanceObject = distanceText;
    fishing->breakSlider = drag;

    // FishManager gets the same float point and holder as FishingScript above. Both work on one
    // end of the line, so the two sets of references must stay the same.
    fish->floatPointRope = floatPoint;
    fish->lurePointContainer = holder;
    fish->fishContainer = fishContainer;
    fish->FishInfoUI = catchPanel;

    equipment->joystick = joystick;
    equipment->wheel = wheel;
    equipment->rodContainer = rodContainer;
    equipment->floatContainer = floatContainer;
    equipment->baitContainer = baitContainer;
    equipment->hookContainer = hookContainer;
    equipment->sonarHand = sonarHand;

    engine.EndBatch();
    // The first frame through the scene's own Step, possible now that the pointers read by Record
    // are set.
    Step();  // starts: the tackle is built
    // The rod tip exists only once the rod has been built in the frame above, so the rope's first
    // node moves from the container to the tip here, and Rebuild follows to lay the rope out
    // between the new ends.
    if (line && fishing->linePoint) {
        line->nodes[0].transform = fishing->linePoint->transform();
        line->Rebuild();
    }
}

// Looks the rod up on each call and does not store it, so the answer fits the rod now in use. Null
// when no rod is built.
RodBend* FishingTestScene::rodBend() const {
    GameObject* rod = equipment->currentRod.get();
    return rod ? rod->GetComponent<RodBend>() : nullptr;
}

GameObject* FishingTestScene::attach() const { return fishing->lineRodAttach.get(); }

// The offsets run along the world's z and x axes, not along the angler's view. From the starting
// place, WaterPoint(15, 2) is (2, kWaterY, 15).
Vec3 FishingTestScene::WaterPoint(float forward, float sideways) const {
    const Vec3 p = angler->transform()->position();
    return {p.x + sideways, kWaterY, p.z + forward};
}

// Clicks where the camera shows the point, so the game's own aiming finds the water. Press and
// release fall in separate frames, which lets the game see both; the call takes two frames.
void FishingTestScene::Aim(Vec3 waterPoint) {
    const Vec3 screen = mainCamera->WorldToScreenPoint(waterPoint);
    world.PointerDown({screen.x, screen.y});
    Step();
    world.PointerUp({screen.x, screen.y});
    Step();
}

// Calls the cast itself and does not click the button, so a test that cares about the button has
// to check it separately.
void FishingTestScene::PressCast() { fishing->ThrowRod(); }

// False means that the tackle was not out on the water within 600 frames, or 20 s.
bool FishingTestScene::Cast(Vec3 waterPoint) {
    Aim(waterPoint);
    PressCast();
    return StepUntil([&] { return fishing->isFishingMode; }, 600);
}

// Holds the joystick up for one frame and lets go without stepping again. The caller can thus
// check the strike on the very frame it happened, and the game sees the release on the next one.
void FishingTestScene::Flick() {
    joystick->virtualAxes = {0, 1};
    Step();
    joystick->virtualAxes = {0, 0};
}

void FishingTestScene::Crank(float degreesPerFrame) { wheel->TurnBy(degreesPerFrame); }

// Records after each single frame, not once at the end, so a state that lasts one frame in the
// middle of a long wait still makes its event. Stepping the world directly would bypass both the
// frame count and the events.
void FishingTestScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step();
        ++frame_;
        Record();
    }
}

// The condition is tested before each frame and once more after the last, so it costs no frame if
// already true, and a change on the final frame still counts.
bool FishingTestScene::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

// Both parts are needed: isTake says that a bite is going on now, and random_cast says which kind.
// A bite of the other kind is simply waited out.
bool FishingTestScene::WaitForBite(int kind, int maxFrames) {
    return StepUntil([&] { return FishManager::isTake() && fish->random_cast == kind; }, maxFrames);
}

// The stock goes into the player data before the Change calls, so each item is owned by the time
// it is put on.
void FishingTestScene::GiveTackle(int lineId, int lineStock, int hookId, int hookStock, int floatId, int floatStock,
                                  int baitId, int baitStock) {
    PlayerData& pd = gm->PlayerData_;
    pd.AddSubItem(lineId, "Line", lineStock);
    pd.AddSubItem(hookId, "Hook", hookStock);
    pd.AddSubItem(floatId, "Float", floatStock);
    pd.AddSubItem(baitId, "Bait", baitStock);
    equipment->ChangeLine(lineId);
    equipment->ChangeFloat(floatId);
    equipment->ChangeBait(baitId);
    equipment->ChangeHook(hookId);
}

int FishingTestScene::Stock(const std::string& type, int id) const { return equipment->GetAmountPlayerItem(type, id); }

// Reads the integer that drives the float's animation; 0 is the float at rest.
int FishingTestScene::FloatBehaviour() const { return AnimGetInteger(floatContainer, "FloatBehaviour"); }

// Names in the order they happened, with repeats kept.
std::vector<std::string> FishingTestScene::EventNames() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.what);
    return names;
}

// Finds the first occurrence only. In a run with several bites the frame is that of the earliest,
// and -1 means that the event did not happen.
int FishingTestScene::FrameOf(const std::string& what) const {
    for (const Event& e : events)
        if (e.what == what) return e.frame;
    return -1;
}

// Turns states into events by noting a change since the previous frame, so a flag that stays on is
// reported once. Events of the same frame enter the list in the order of the checks below, which
// is why a strike that hooks at once gives strike before hooked.
void FishingTestScene::Record() {
    auto note = [&](const std::string& what) { events.push_back({frame_, what}); };
    const FishingMode mode = fishing->Mode;
    // The three throwing modes share the name cast. A change to a mode not listed here adds
    // nothing.
    if (mode != seen_.mode) {
        if (mode == FishingMode::Throwing || mode == FishingMode::ThrowingLeft || mode == FishingMode::ThrowingRight)
            note("cast");
        else if (mode == FishingMode::Idle) note("idle");
        else if (mode == FishingMode::FishViewHook) note("look at fish");
    }
    if (fishing->isTrowFly && !seen_.flying) note("flight");
    if (fishing->isFishingMode && !seen_.fishingMode) note("landing");
    // The kind is read on the frame the bite begins, and a kind other than 2 counts as a nibble.
    if (FishManager::isTake() && !seen_.take) note(fish->random_cast == 2 ? "bite" : "nibble");
    if (fishing->isCast && !seen_.cast) note("strike");
    if (FishManager::isCatch() && !seen_.caught) note("hooked");
    // The one flag that is also reported when it goes off, whatever cleared it.
    if (!FishManager::isCatch() && seen_.caught) note("reset");
    if (fish->fishState != seen_.state) {
        if (fish->fishState == FishState::OnWater) note("fight");
        // The event belongs to OnHookView, the state after OnHook. OnHook itself adds no event, so
        // times measured from lift-out start with the fish already hanging on the hook.
        if (fish->fishState == FishState::OnHookView) note("lift-out");
        if (fish->fishState == FishState::OnPodbierak) note("netted");
    }
    const bool netShown = net->gameObject()->activeSelf();
    if (netShown && !seen_.netShown) note("landing net");
    if (hands->activeSelf() && !seen_.handsShown) note("in hands");
    if (catchPanel->activeSelf() && !seen_.panelShown) note("catch panel");
    if (FishingScript::isZaczep() && !seen_.snag) note("snag");

    // Updated last, after the comparisons. A new check above needs its own line here too, or its
    // event would repeat on each frame while the state holds.
    seen_.mode = mode;
    seen_.flying = fishing->isTrowFly;
    seen_.fishingMode = fishing->isFishingMode;
    seen_.take = FishManager::isTake();
    seen_.cast = fishing->isCast;
    seen_.caught = FishManager::isCatch();
    seen_.state = fish->fishState;
    seen_.netShown = netShown;
    seen_.handsShown = hands->activeSelf();
    seen_.panelShown = catchPanel->activeSelf();
    seen_.snag = FishingScript::isZaczep();
}

}  // namespace fishing_test
