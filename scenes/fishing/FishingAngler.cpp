/*
 * Builds the first-person angler with camera, arms, tackle, line and sounds, and connects it to
 * the lake and the HUD. The helpers make sound sources, the landing net and templates for markers,
 * rings and splashes; BuildAngler creates the objects first, then the controllers that are given
 * pointers to them, and the button handlers last. That order matters, as the rope needs the rod
 * container and float point, and the controllers need the finished tackle. FishingScript,
 * FishManager and ActiveEqupment share the same float container, and through such shared objects
 * they work on one set of tackle.
 */
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Skybox.h"
#include "engine/render/LineRenderer.h"  // Rope.h needs the full type
#include "engine/rope/Rope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/BindCircleForImage.h"
#include "fishing/LevelManager.h"
#include "fishing/LineTensonBar.h"
#include "fishing/FishInfoPanel.h"
#include "fishing/FishManager.h"
#include "fishing/FishingKeys.h"
#include "fishing/FishingScript.h"
#include "fishing/FloatCamera.h"
#include "fishing/FloatPointCollision.h"
#include "fishing/HandsOfFish.h"
#include "fishing/InfoBoxUI.h"
#include "fishing/LureCamera.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Podbierak.h"
#include "fishing/RaciczkiScript.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SteeringWheel.h"
#include "fishing/WaterFxWave.h"
#include "scenes/fishing/FishingMotions.h"
#include "scenes/fishing/FishingSceneParts.h"
#include "scenes/fishing/MeshKit.h"
#include "scenes/fishing/ModelParts.h"

using namespace tl;

namespace {

constexpr float kBodyHeight = 1.8f;         // the angler's capsule, metres
// Measured from the middle of the capsule, so the eyes are 0.9 + 0.72 = 1.62 m above its foot.
constexpr float kEyeAboveCentre = 0.72f;
const Color kSkin = Color::FromRGBA8(224, 172, 140);
const Color kSleeve = Color::FromRGBA8(60, 80, 60);

// The shoulder's frame: local x to the camera's back, y to its right, z down. The controller turns the
// upper arm about y (up and down) and z (left and right), so joystick up lifts the rod and right
// swings it right.
const Quat kShoulderFrame = Quat::LookRotation(Vec3::down(), Vec3::right());

// A place given in the camera's space, as seen from inside the shoulder frame.
Vec3 InShoulder(Vec3 cameraSpace) { return Quat::Inverse(kShoulderFrame) * cameraSpace; }
// The same for a rotation: the shoulder frame times this result gives back the camera-space
// rotation, as long as the upper arm itself is not turned.
Quat InShoulder(Quat cameraSpace) { return Quat::Inverse(kShoulderFrame) * cameraSpace; }

std::shared_ptr<AudioClip> Clip(const char* path) { return Resources::Load<AudioClip>(path); }

// A child object per sound lets the sources differ in clip and looping and play at the same time.
// With playOnAwake off they stay silent until a script starts them.
AudioSource* Source(GameObject& owner, const char* name, const char* clip, bool loop) {
    GameObject* go = GameObject::Create(name, owner.transform());
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->clip = Clip(clip);
    return s;
}

// Returns a recipe, not an object: the function inside runs for an instance's root and makes a
// fresh material there, so recolouring one marker leaves the others alone.
std::shared_ptr<Prefab> MarkerTemplate(const char* name, Color color, float radius, bool post) {
    return std::make_shared<Prefab>(Prefab{name, [color, radius, post](GameObject& root) {
        // The mesh name holds the radius in hundredths but not `post`, so markers with different
        // shapes need different radii. The ones made here, 0.45, 0.25 and 1.2, keep apart.
        auto ring = meshkit::Cached(std::string("Marker") + std::to_string(static_cast<int>(radius * 100)), [&] {
            meshkit::Kit kit("Marker");
            // The mesh is white so that the tint comes from the material's colour.
            kit.Add(*Primitives::Torus(radius, radius * 0.08f, 28, 6), Mat4::Identity(), Color::white());
            if (post) kit.Add(*meshkit::Tube(0.9f, 0.015f, 0.004f, 6), Mat4::Identity(), Color::white());
            return kit.Done();
        });
        auto material = Material::Make(color, false);
        material->vertexColors = true;
        // Raised 3 cm so that the ring does not lie in the same plane as the surface the marker is
        // set on.
        ModelPart(root, "Look", ring, {0, 0.03f, 0}, {}, material);
    }});
}

// The mesh is shared through the cache, while the material is made anew for each ring, so one ring
// can change its look without touching the rest.
std::shared_ptr<Prefab> RingTemplate() {
    return std::make_shared<Prefab>(Prefab{"WaterRing", [](GameObject& root) {
        root.AddComponent<WaterFxWave>();
        auto mesh = meshkit::Cached("WaterRing", [] { return Primitives::Torus(0.5f, 0.025f, 32, 4); });
        auto material = Material::Make({0.9f, 0.95f, 1.0f, 0.7f}, false);
        GameObject* look = ModelPart(root, "Look", mesh, {}, {}, material);
        look->AddComponent<RingSpread>();
    }});
}

std::shared_ptr<Prefab> SplashTemplate() {
    return std::make_shared<Prefab>(Prefab{"Splash", [](GameObject& root) {
        GameObject* fx = GameObject::Create("Spray", root.transform());
        // Turns local +Z straight up, so the cone sprays out of the water and not along it.
        fx->transform()->SetLocalEulerAngles({-90, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 1.0f;
        // No steady stream: the 40 drops of the burst leave together at time 0.
        ps->emissionRate = 0;
        ps->bursts.push_back({0.0f, 40});
        ps->startSpeed = 2.4f;
        ps->coneAngle = 25;
        ps->startLifetime = 0.8f;
        ps->startSize = 0.07f;
        ps->gravityModifier = 0.6f;
        ps->startColor = {0.9f, 0.95f, 1.0f, 0.9f};
        ps->endColor = {0.9f, 0.95f, 1.0f, 0.0f};
        ps->maxParticles = 80;
        // The drops live 0.8 s from time 0, so at 1.5 s the spray is over and the object can go.
        root.AddComponent<TimedRemove>()->seconds = 1.5f;
    }});
}

// The landing net: a long pole swung down from the angler's side, a hoop and a bag of mesh.
GameObject* BuildNet(GameObject& angler) {
    GameObject* net = GameObject::Create("Podbierak", angler.transform());
    net->transform()->SetLocalPosition({0.45f, 0.35f, 0.2f});
    // Pole, bag and fish point hang on this pivot, so they turn as one while the net's root stays
    // at the angler's side.
    GameObject* pivot = ModelPoint(*net, "Pole");
    const float pole = 3.0f;
    auto mesh = meshkit::Cached("LandingNet", [&] {
        meshkit::Kit kit("LandingNet");
        // The tube stands along +Y; pitched by 90 degrees it lies along +Z, with its far end at z
        // = 3.
        kit.Add(*meshkit::Tube(pole, 0.02f, 0.014f, 8), meshkit::At({}, {90, 0, 0}), Color::FromRGBA8(40, 40, 44));
        // Centred one hoop radius beyond the pole, at 3.3, so the rim meets the tip.
        kit.Add(*Primitives::Torus(0.3f, 0.012f, 24, 5), meshkit::At({0, 0, pole + 0.3f}), Color::FromRGBA8(60, 60, 66));
        return kit.Done();
    });
    ModelPart(*pivot, "PoleAndHoop", mesh);
    auto bag = meshkit::Cached("LandingNetBag", [] {
        // From the closed bottom 0.45 below up to an open rim of 0.3, the radius of the hoop it
        // hangs from.
        return meshkit::Lathe({{0.0f, -0.45f}, {0.12f, -0.42f}, {0.24f, -0.25f}, {0.3f, 0.0f}}, 16);
    });
    auto mesh2 = Material::Make({0.2f, 0.25f, 0.2f, 0.55f}, true);
    // The bag is an open shell, and without this its inner wall would not be drawn when one looks
    // into it.
    mesh2->doubleSided = true;
    ModelPart(*pivot, "Bag", bag, {0, 0, pole + 0.3f}, {}, mesh2);
    auto* p = net->AddComponent<Podbierak>();
    p->netHandle = pivot;
    p->fishPoint = ModelPoint(*pivot, "FishPoint", {0, -0.05f, pole + 0.3f});
    // Reaches to the middle of the hoop, not to the end of the pole, to match the z of the fish
    // point.
    p->poleLength = pole + 0.3f;
    // Starts hidden; FishingScript is handed it as `podbierak`.
    net->SetActive(false);
    return net;
}

}  // namespace

// Camera, arms and net are children of the angler and move along. The float point, the line and
// the two small cameras are created without a parent, so they do not follow the angler's steps.
GameObject* BuildAngler(const LocationDescription& location, const LakeParts& lake, const HudParts& hud) {
    GameObject* angler = GameObject::Create("Player");
    angler->tag = "Player";
    // The position is the middle of the capsule: half its height above the ground, plus 5 cm so
    // that it does not start inside the terrain.
    angler->transform()->SetPosition(lake.anglerPosition + Vec3{0, kBodyHeight * 0.5f + 0.05f, 0});
    angler->transform()->SetEulerAngles({0, lake.anglerHeading, 0});
    auto* cc = angler->AddComponent<CharacterController>();
    cc->SetHeight(kBodyHeight);
    cc->SetRadius(0.35f);
    angler->AddComponent<GroundFollow>();
    auto* ambience = angler->AddComponent<AudioSource>();
    // Held back for now, as there is no clip yet; it is turned on further down once the clips are
    // loaded.
    ambience->playOnAwake = false;
    ambience->loop = true;

    // First-person camera behind the arms.
    GameObject* camObj = GameObject::Create("Main Camera", angler->transform());
    camObj->tag = "MainCamera";
    camObj->transform()->SetLocalPosition({0, kEyeAboveCentre, 0});
    camObj->transform()->SetLocalEulerAngles({12, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // The elbow is just 0.2 m in front of the camera, so a more distant near plane would cut the
    // arm open.
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 600;
    camObj->AddComponent<Skybox>()->sky = static_cast<int>(SkyType::BrightClouds);

    // Arms: the rig the arm poses move, the shoulder, the upper arm the controller aims, the right hand
    // holding the rod.
    GameObject* arms = GameObject::Create("Arms", camObj->transform());
    // In camera space, like the hand and elbow positions below.
    const Vec3 shoulderAt{0.24f, -0.34f, 0.02f};
    GameObject* rig = ModelPoint(*arms, "ArmsRig", shoulderAt);
    auto* pose = arms->AddComponent<ArmPose>();
    pose->rig = rig->transform();
    // Must be the point the rig was placed at, or the arms would rest somewhere else than they
    // were built.
    pose->restPosition = shoulderAt;
    GameObject* shoulder = GameObject::Create("Shoulder", rig->transform());
    shoulder->transform()->SetLocalRotation(kShoulderFrame);
    GameObject* upperArm = GameObject::Create("UpperArm", shoulder->transform());
    // Hand and elbow are taken relative to the shoulder, the origin of the upper arm: the hand
    // ends up at (-0.05, 0.14, 0.48).
    const Vec3 hand = Vec3{0.19f, -0.2f, 0.5f} - shoulderAt;
    const Vec3 elbow = Vec3{0.26f, -0.46f, 0.2f} - shoulderAt;
    auto forearm = meshkit::Cached("Forearm", [&] {
        meshkit::Kit kit("Forearm");
        // The tube is exactly as long as the way from elbow to hand, about 0.40 m, so it meets the
        // hand without a gap.
        kit.Add(*meshkit::Tube((hand - elbow).magnitude(), 0.055f, 0.042f, 10), meshkit::Between(elbow, hand), kSleeve);
        return kit.Done();
    });
    // The forearm was modelled along the camera's axes; the inverse cancels the shoulder's frame,
    // which would otherwise turn it.
    ModelPart(*upperArm, "Forearm", forearm, {}, {}, nullptr)->transform()->SetLocalRotation(Quat::Inverse(kShoulderFrame));
    // Tips the rod 22 degrees up and 10 degrees to the right of the view.
    const Quat rodAim = Quat::Euler(-22, 10, 0);
    GameObject* rightHand = ModelPart(*upperArm, "RightHand", HandMesh(false, kSkin, kSleeve), InShoulder(hand));
    rightHand->transform()->SetLocalRotation(InShoulder(rodAim));
    // Has the hand's place and aim but is not its child, so hiding the hand does not hide the rod.
    GameObject* rodContainer = ModelPoint(*upperArm, "RodContainer", InShoulder(hand));
    rodContainer->transform()->SetLocalRotation(InShoulder(rodAim));
    // Hand and rod container go to the pose together; bending just one would pull the rod out of
    // the grip.
    pose->wrist = {rightHand->transform(), rodContainer->transform()};
    auto* raciczki = arms->AddComponent<RaciczkiScript>();

    GameObject* sonarHand = ModelPoint(*camObj, "SonarHand", {-0.2f, -0.25f, 0.4f});
    sonarHand->SetActive(false);

    // The fish held in both hands.
    GameObject* handsView = ModelPoint(*camObj, "HandsOfFish", {0, -0.3f, 0.75f}, {-10, 0, 0});
    GameObject* leftHand = ModelPart(*handsView, "LeftHand", HandMesh(true, kSkin, kSleeve), {-0.1f, -0.03f, 0}, {0, 0, -80});
    GameObject* rightHold = ModelPart(*handsView, "RightHand", HandMesh(false, kSkin, kSleeve), {0.1f, -0.03f, 0}, {0, 0, 80});
    GameObject* fishCube = ModelPoint(*handsView, "FishCube");
    // What is hung in here appears at a tenth of its size, with local offsets shrunk to match.
    fishCube->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    auto* hands = handsView->AddComponent<HandsOfFish>();
    hands->LeftHand = leftHand;
    hands->RightHand = rightHold;
    hands->FishCube = fishCube;
    // Switched off after the wiring, so the view stays out of sight until a fish is to be shown.
    handsView->SetActive(false);

    GameObject* net = BuildNet(*angler);

    // The end of the line: the float point with the float, the holder of hook, bait and hooked fish.
    GameObject* floatPoint = GameObject::Create("FloatPoint");
    // Uses the angler's position and heading, so it must come after both are set. The float starts
    // 2.2 m ahead and 0.3 m to the right.
    floatPoint->transform()->SetPosition(angler->transform()->TransformPoint({0.3f, 0.5f, 2.2f}));
    auto* body = floatPoint->AddComponent<Rigidbody>();
    body->SetMass(0.05f);
    body->SetDrag(2.0f);
    // Contacts would otherwise roll the point over and swing the hook holder hanging below it.
    body->SetFreezeRotation(true);
    ModelBox(*floatPoint, {0.3f, 0.3f, 0.3f});
    floatPoint->AddComponent<FloatPointCollision>();
    GameObject* floatContainer = ModelPoint(*floatPoint, "FloatContainer");
    floatContainer->AddComponent<FloatBob>();
    GameObject* holder = ModelPoint(*floatPoint, "LurePointContainer", {0, -0.35f, 0});
    auto* holderBody = holder->AddComponent<Rigidbody>();
    // The holder is a child of a moving body but has a body of its own. Kinematic and without
    // gravity, it goes where its transform is put and does not fall away from the float.
    holderBody->SetIsKinematic(true);
    holderBody->SetUseGravity(false);
    holder->AddComponent<HangFromParent>();
    auto* splash = holder->AddComponent<AudioSource>();
    splash->playOnAwake = false;
    GameObject* hookContainer = ModelPoint(*holder, "HookContainer");
    // A few millimetres off the hook, so that the two models do not share one spot.
    GameObject* baitContainer = ModelPoint(*holder, "BaitContainer", {0.004f, -0.012f, 0});
    GameObject* fishContainer = ModelPoint(*holder, "FishContainer");
    fishContainer->AddComponent<FishContainerMotion>();

    // The line from the rod tip through the float point to the hook.
    GameObject* lineObject = GameObject::Create("FishingLine");
    auto* rope = lineObject->AddComponent<Rope>();
    rope->diameter = 0.006f;
    rope->collideWithWater = true;
    // Must be this location's level, as it is the height at which the line meets the water.
    rope->waterLevel = location.waterLevel;
    // The nodes have to exist before they are filled in by index below.
    rope->nodes.resize(2);
    rope->nodes[0].transform = rodContainer->transform();
    // 1.22 m in 12 links and 0.3 m in 3 links both make links of about 10 cm; change length and
    // count together to keep the line evenly fine.
    rope->nodes[0].length = 1.22f;
    rope->nodes[0].linkCount = 12;
    rope->nodes[1].transform = floatPoint->transform();
    rope->nodes[1].length = 0.3f;
    rope->nodes[1].linkCount = 3;

    // Small views of the float and the lure.
    auto smallView = [&](const char* name, const char* tag, GameObject* frame) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        auto* c = go->AddComponent<Camera>();
        // Drawn after cameras of lower depth, so it lies over the main picture. Float and lure
        // view take the same rectangle, hence one at a time should be on.
        c->depth = 1;
        c->rect = hud.floatView;
        c->fieldOfView = 40;
        // The lure is watched from very close, so its near plane is 5 mm; its range can be shorter
        // in return.
        c->nearClipPlane = std::string(tag) == "LureCamera" ? 0.005f : 0.02f;
        c->farClipPlane = std::string(tag) == "LureCamera" ? 10.0f : 30.0f;
        c->outlines = false;
        // A close look at the tackle: no ground (its layer) and a plain sky keep the second view cheap.
        c->cullingMask = ~(1u << static_cast<unsigned>(lake.terrain ? lake.terrain->layer : 8));
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = {0.62f, 0.74f, 0.86f, 1};
        // Off from the start, so a view costs nothing until it is wanted.
        c->SetEnabled(false);
        // The frame is optional: without one, or without an Image on it, the second value is null.
        return std::pair<GameObject*, Image*>{go, frame ? frame->GetComponent<Image>() : nullptr};
    };
    auto [floatCamObj, floatFrame] = smallView("FloatCamera", "FloatCamera", hud.floatFrame);
    auto* floatCam = floatCamObj->AddComponent<FloatCamera>();
    floatCam->imgFrame = floatFrame;
    floatCam->target = floatContainer;
    auto [lureCamObj, lureFrame] = smallView("LureCamera", "LureCamera", hud.lureFrame);
    lureCamObj->AddComponent<LureCamera>()->imgFrame = lureFrame;

    // The controller, the fish, the equipment and the sounds, side by side on the angler.
    auto* fishing = angler->AddComponent<FishingScript>();
    fishing->joystic = hud.joystick;
    fishing->realUI = hud.reelPanel;
    fishing->RotateSpeed = 1.0f;
    fishing->WalkingSpeed = 2.2f;
    fishing->fishingHandSpeed = 40.0f;
    fishing->upperarmBone = upperArm->transform();
    fishing->floatPointRope = floatPoint;
    fishing->lurePointContainer = holder;
    fishing->ThrowCurrsor = MarkerTemplate("ThrowCurrsor", {1.0f, 0.85f, 0.2f, 1}, 0.45f, true);
    fishing->RollCurrsor = MarkerTemplate("RollCurrsor", {0.4f, 0.9f, 1.0f, 1}, 0.25f, false);
    fishing->throwButton = hud.throwButton;
    fishing->floatContainer = floatContainer;
    fishing->waterFishFx = SplashTemplate();
    fishing->waterWaveFx = RingTemplate();
    fishing->podbierak = net;
    fishing->handsFishView = handsView;
    // Collects the renderers of the bare arm so that they can be handled together: first the hand,
    // then the forearm.
    for (auto* r : rightHand->GetComponentsInChildren<MeshRenderer>(true)) fishing->HandRightRenderer.push_back(r);
    // The upper arm also holds the hand, already in the list, and the rod container, which does
    // not belong there. The filter goes by object name, so renaming the forearm part above would
    // drop it.
    for (auto* r : upperArm->GetComponentsInChildren<MeshRenderer>(true))
        if (r->gameObject()->name == "Forearm") fishing->HandRightRenderer.push_back(r);
    fishing->lineBar = hud.tensionBar;
    fishing->DistanceObject = hud.distance;
    fishing->breakSlider = hud.dragSlider;
    fishing->rope = rope;
    // The HUD may come without a drag slider; the click sound then has nowhere to sit and is left
    // out.
    if (hud.dragSlider) {
        auto* click = hud.dragSlider->gameObject()->AddComponent<AudioSource>();
        click->playOnAwake = false;
        click->clip = Clip("Sounds/Reel");
    }

    auto* fish = angler->AddComponent<FishManager>();
    fish->floatPointRope = floatPoint;
    fish->lurePointContainer = holder;
    fish->fishContainer = fishContainer;
    fish->floatContainer = floatContainer;
    fish->FishInfoUI = hud.catchPanel;
    fish->raciczkiScript = raciczki;
    // Level manager and water are read from `lake` at this moment, so the lake has to be built
    // before the angler.
    fish->levelManager = lake.levelManager;
    fish->water = lake.water;

    auto* equipment = angler->AddComponent<ActiveEqupment>();
    equipment->joystick = hud.joystick;
    equipment->wheel = hud.wheel;
    // The containers hold no rod, float, bait or hook model at this point; they are just the
    // places where such models go.
    equipment->rodContainer = rodContainer;
    equipment->floatContainer = floatContainer;
    equipment->baitContainer = baitContainer;
    equipment->hookContainer = hookContainer;
    equipment->sonarHand = sonarHand;
    equipment->fishNetButton = hud.netButton;
    equipment->fishNetPanel = hud.netPanel;
    equipment->fishNetItemsContainer = hud.netRows;
    equipment->fishItemPrefab = hud.netRowTemplate;
    equipment->reachFishRecordPrefab = hud.recordTemplate;
    equipment->lineBtnProgress = hud.lineRing;
    equipment->hookBtnProgress = hud.hookRing;
    equipment->floatBtnProgress = hud.floatRing;
    equipment->baitBtnProgress = hud.baitRing;
    equipment->subItemBlinkPrefab = hud.lostItemBadge;
    equipment->addFishNetBlinkPrefab = hud.keptFishBadge;
    equipment->BoatSetPointer = MarkerTemplate("BoatSetPointer", {0.3f, 0.8f, 1.0f, 1}, 1.2f, true);

    auto* sound = angler->AddComponent<SoundPlayer>();
    // Walking and reeling loop for as long as they last; strike, rod and splash play through once.
    sound->walkingSource = Source(*angler, "WalkingSound", "Sounds/Walking", true);
    sound->reelSource = Source(*angler, "ReelSound", "Sounds/Reel", true);
    sound->reelSource2 = Source(*angler, "StrikeSound", "Sounds/Strike", false);
    sound->rodSource = Source(*angler, "RodSound", "Sounds/RodSwish", false);
    sound->splashSource = Source(*angler, "SplashSound", "Sounds/FallingSplash", false);
    // 0 tackle splash, 1 falling splash, 2-4 ambience by weather (clear, overcast, rain), 5 thunder, 6 storm wind.
    for (const char* clip : {"Sounds/TackleSplash", "Sounds/FallingSplash", "Sounds/AmbientDay", "Sounds/AmbientDay",
                             "Sounds/AmbientRain", "Sounds/Thunder", "Sounds/AmbientStorm"})
        sound->Clips.push_back(Clip(clip));
    // Slot 2 is the clear-weather ambience, so this must follow the loop that fills the list, and
    // the order of the list must not change.
    ambience->clip = sound->Clips.size() > 2 ? sound->Clips[2] : nullptr;
    ambience->volume = 0.5f;
    ambience->playOnAwake = true;

    // Screen controls that talk to the angler.
    if (hud.infoBox) {
        // The box is optional, and the component goes on the HUD's own object, not on the angler.
        auto* box = hud.infoBox->AddComponent<InfoBoxUI>();
        box->fishEscapedInfo = Resources::LoadPrefab("UI/FishEscaped");
        box->lineBrokenInfo = Resources::LoadPrefab("UI/LineBroken");
    }
    // The buttons belong to the HUD and may outlast the angler, so the handlers hold a Ref and
    // test it before the call instead of keeping a bare pointer.
    Ref<FishingScript> fs(fishing);
    Ref<ActiveEqupment> eq(equipment);
    auto onClick = [](GameObject* button, std::function<void()> fn) {
        // A missing button, or an object without a Button on it, is passed over, so a HUD may
        // leave out controls.
        if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->onClick.AddListener(button, std::move(fn));
    };
    onClick(hud.throwButton, [fs] { if (fs) fs->ThrowRod(); });
    // The line can be cut while fishing but not while the tackle is still in the air after a
    // throw.
    onClick(hud.cutLineButton, [fs] { if (fs && fs->Mode == FishingMode::Fishing && !fs->isTrowFly) fs->CutLineManual(); });
    onClick(hud.keepButton, [eq] { if (eq) eq->KeepFishBtn(); });
    onClick(hud.releaseButton, [eq] { if (eq) eq->ReleaseFishBtn(); });
    // Float and bait change in Idle mode alone, so that the tackle is not swapped with the line
    // out.
    onClick(hud.floatButton, [eq, fs] { if (eq && fs && fs->Mode == FishingMode::Idle) eq->NextFloat(); });
    onClick(hud.baitButton, [eq, fs] { if (eq && fs && fs->Mode == FishingMode::Idle) eq->NextBait(); });
    onClick(hud.netButton, [eq] { if (eq) eq->ShowFishNet(); });
    if (GameObject* panel = hud.netPanel)
        onClick(hud.netCloseButton, [panel = Ref<GameObject>(panel)] { if (panel) panel->SetActive(false); });
    // The panel's texts are found by child name, so these strings must match the names the HUD
    // gives them. A child that is not found leaves its field unset.
    if (hud.catchPanel) {
        auto* view = hud.catchPanel->AddComponent<FishInfoPanel>();
        view->fishManager = fish;
        Transform* p = hud.catchPanel->transform();
        if (Transform* t = p->Find("Name")) view->fishName = t->gameObject()->GetComponent<Text>();
        if (Transform* t = p->Find("Weight")) view->fishWeight = t->gameObject()->GetComponent<Text>();
        if (Transform* t = p->Find("Info")) view->infoText = t->gameObject()->GetComponent<Text>();
    }

    // Gets the same widgets as the scripts above, so keys and screen controls work on one state.
    auto* keys = angler->AddComponent<FishingKeys>();
    keys->joystick = hud.joystick;
    keys->wheel = hud.wheel;
    keys->dragSlider = hud.dragSlider;
    keys->catchPanel = hud.catchPanel;
    keys->cutLineButton = hud.cutLineButton;
    return angler;
}
