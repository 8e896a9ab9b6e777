/*
 * Carries a cast from aiming to lift-out, with Mode, isTrowFly and isFishingMode saying how far it
 * has come. Throw picks throwPoint under the pointer; ThrowRod sets a throwing mode, and a second
 * later SetIsThrow starts the flight that Throw then moves frame by frame. After landing, Fishing
 * compares the tackle's real distance with virtual_rope_lenght, the line let out, and drags the
 * tackle in when the distance is larger. Close to the rod, PulledRod lifts it out and schedules
 * SetToIdle, while heavy fish go through the landing net. Per-frame rope changes set isRopeUpdate,
 * and FixedUpdate does the rebuild.
 */
#include "fishing/FishingScript.h"

#include <cstdio>

#include "core/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"  // Slider.h needs it complete
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishManager.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingHooks.h"
#include "fishing/FishingRope.h"
#include "fishing/LineTensonBar.h"
#include "fishing/LureCamera.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Podbierak.h"
#include "fishing/SoundPlayer.h"
#include "fishing/SteeringWheel.h"
#include "fishing/WaterFxWave.h"

using namespace tl;

namespace {
constexpr float kShortCast = 10.0f;       // casts to targets nearer than this are side casts
constexpr float kPullOutDistance = 1.2f;  // tackle this close to the attach point comes out
constexpr float kNetWeight = 1.2f;        // fish this heavy or more need the landing net
constexpr float kRopeRunaway = 30.0f;     // m/s of the first rope link that means a blown-up simulation

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

void SetBoxEnabled(GameObject* g, bool enabled) {
    if (!g) return;
    if (BoxCollider* box = g->GetComponent<BoxCollider>()) box->SetEnabled(enabled);
}

bool PrimaryPointerHeld(Vec2& where) {
    if (Input::touchCount() > 0) {
        where = Input::GetTouch(0).position;
        return true;
    }
    where = Vec2(Input::mousePosition());
    return Input::GetMouseButton(0);
}

// Whether the primary pointer went down this frame on a button, slider or other selectable control.
bool PrimaryPressOnControl(bool& pressed) {
    int pointerId = -1;
    if (Input::touchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        pressed = touch.phase == TouchPhase::Began;
        pointerId = touch.fingerId;
    } else {
        pressed = Input::GetMouseButtonDown(0);
    }
    if (!pressed) return false;
    const PointerEventData* data = EventSystem::current().GetPointerData(pointerId);
    // The pressed object may be a child of the control, such as a button's label, so its parents
    // are searched too.
    for (Transform* t = data && data->pointerPress ? data->pointerPress->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<Selectable>()) return true;
    return false;
}
}  // namespace

// Returns a reference into the shared fishing flags, so assigning to isZaczep() changes the flag
// for everyone who reads it there.
bool& FishingScript::isZaczep() { return CurrentFishingFlags().isZaczep; }

// ---- engine hooks ----

void FishingScript::Awake() {
    if (GameManager* gm = GameManager::Instance())
        if (AudioSource* music = gm->GetComponent<AudioSource>()) music->Stop();
    if (GameObject* g = GameObject::Find("LinePoint")) linePoint = g;
    if (GameObject* g = GameObject::Find("Attach")) lineRodAttach = g;
    if (!lineBar) lineBar = GameObject::FindObjectOfType<LineTensonBar>(true);
    if (lineBar) lineBar->gameObject()->SetActive(false);
    Mode = FishingMode::Idle;
    FindParts();
    // These start values are what PulledRod, ResetLineLenght and the Restart methods put back, so
    // they are read before a cast changes the rope. Without a rope here they keep their initial
    // values.
    if (HasRope(rope)) {
        startLineLenght = RopeNodeLength(rope, 0);
        startLineSegments_1 = RopeNodeLinks(rope, 0);
        startLineSegments_2 = RopeNodeLinks(rope, 1);
        startLineDiameter = RopeDiameter(rope);
    }
    isZaczep() = false;
}

void FishingScript::FindParts() {
    // Called every frame from Update, so a part created after Awake is still picked up; a handle
    // that is already set costs no search.
    if (!HasRope(rope)) rope = FindLineRope();
    if (!fishManager) fishManager = GetComponent<FishManager>();
    if (!activeEqupment) activeEqupment = GetComponent<ActiveEqupment>();
}

void FishingScript::Update() {
    FindParts();
    Throw();
    AiRodBending();
}

void FishingScript::LateUpdate() { PlayerController(); }

void FishingScript::FixedUpdate() {
    // Limits these rebuilds to about one each 0.3 s however often isRopeUpdate is set. The timer
    // runs on up to 1, so after a quiet spell a request is served at the next fixed step.
    ropeUpdateTime = Mathf::MoveTowards(ropeUpdateTime, 1.0f, Time::deltaTime());
    if (isRopeUpdate && ropeUpdateTime > 0.3f) {
        RebuildRope();
        isRopeUpdate = false;
        ropeUpdateTime = 0.0f;
    }
}

void FishingScript::OnControllerColliderHit(const ControllerColliderHit& hit) {
    GameObject* other = hit.gameObject();
    if (!other) return;
    // Terrain contact records the last ground position; after water contact, Walking moves the
    // angler back toward it until terrain is touched again.
    if (other->CompareTag("Water")) {
        isPlayerCollide = true;
    } else if (other->name == "Terrain") {
        tempLastPosition = transform()->position();
        isPlayerCollide = false;
    }
}

// ---- aiming, casting, flight ----

void FishingScript::Throw() {
    // These early returns skip the flight code below as well, so a cast in the air stays put while
    // throwing is blocked or the equipment panel is open.
    if (FishManager::isCatch() || isBlockThrow) return;
    const EquipmentHooks& equipment = EquipmentHooks::Current();
    if (equipment.downPanelView && equipment.downPanelView()) {
        DestroyThrowUICurrsor();
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;

    Vec2 pointer;
    const bool held = PrimaryPointerHeld(pointer);
    bool pressed = false;
    const bool onControl = PrimaryPressOnControl(pressed);
    // Remembered for the whole hold: a drag that began on a slider must not start aiming once it
    // slides off the control.
    if (pressed) pressOnControl_ = onControl;
    if (!isTrowFly && Mode == FishingMode::Idle && held && !pressOnControl_) {
        RaycastHit hit;
        if (Physics::Raycast(cam->ScreenPointToRay(pointer), hit, throwMaxRange)) {
            GameObject* target = hit.gameObject();
            if (target && target->CompareTag("Water")) {
                DrawThrowUICurrsor(hit.point);
                throwPoint = hit.point;
            } else {
                DestroyThrowUICurrsor();
            }
        }
    }

    GameObject* fp = floatPointRope.get();
    if (isTrowFly && fp) {
        // Kinematic from the first flight frame, so gravity and the rope don't disturb the
        // positions set here. It stays so after landing, which is what Fishing tests before it
        // drags the tackle.
        SetFloatPointKinematic(true);
        Transform* t = fp->transform();
        const Vec3 pos = t->position();
        // h sets the speed as well as the phase: 20 m out the float point moves at 30 m/s, 5 m out
        // at 15. The added 10, or 5 in the drop, keeps it from creeping as h nears zero.
        const float h = Vec3::HorizontalDistance(pos, throwPoint);
        const float dt = Time::deltaTime();
        // Level flight until the last 4 m, then a straight drop onto the target.
        if (h > 4.0f) t->SetPosition(Vec3::MoveTowards(pos, {throwPoint.x, pos.y, throwPoint.z}, (h + 10.0f) * dt));
        else t->SetPosition(Vec3::MoveTowards(pos, throwPoint, (h + 5.0f) * dt));
        const float fromLinePoint = linePoint ? Vec3::Distance(linePoint->transform()->position(), t->position()) : 0.0f;
        RopeLength(0, fromLinePoint + 1.0f);

        // MoveTowards stops on the target instead of passing it, so this tiny tolerance is enough.
        // Clearing isTrowFly makes the landing steps run once per cast.
        if (Vec3::Distance(t->position(), throwPoint) < 1e-4f) {
            t->SetPosition(throwPoint);
            isTrowFly = false;
            isFishingMode = true;
            ShowHideJoystick(true);
            if (Method == FishingMethod::Float) {
                SetFloatBehaviour(4);
                SetCameraEnabled("FloatCamera", true);
            } else {
                SetCameraEnabled("LureCamera", true);
            }
            SetTackleCollidersEnabled(true);
            // The rope gets 0.4 m of slack, but virtual_rope_lenght stores the bare distance: 12 m
            // from the line point gives 12.4 and 12.
            const float length = (linePoint ? Vec3::Distance(linePoint->transform()->position(), t->position()) : 0.0f) + 0.4f;
            RopeLength(0, length);
            virtual_rope_lenght = length - 0.4f;
            AddWaterCircleFx(t->position(), 1.0f);
            if (SoundPlayer* sound = GetComponent<SoundPlayer>()) sound->PlaySplashLurePoint(2.0f, 0);
            if (activeEqupment) activeEqupment->SubCurrentPlayerItem("Line", 1);
        }
        SmoothLook(throwPoint);
        isRopeUpdate = true;
    }

    if (Mode == FishingMode::Fishing && RopeFirstLinkSpeed(rope) > kRopeRunaway) RebuildRope();
}

void FishingScript::ThrowRod() {
    if (isTrowFly) return;
    DestroyThrowUICurrsor();
    if (activeEqupment && activeEqupment->sonarHand && activeEqupment->sonarHand->activeSelf())
        FishingHooks::Current().HideSonar();
    const float d = Vec3::Distance(transform()->position(), throwPoint);
    // Local x tells the side: a target 6 m off with x = -2 gives ThrowingLeft, bend 20 and
    // direction -10. At 10 m or more the same x gives Throwing, 30 and -4.
    const float x = transform()->InverseTransformPoint(throwPoint).x;
    if (d < kShortCast) {
        Mode = x > 0.0f ? FishingMode::ThrowingRight : FishingMode::ThrowingLeft;
        rod_bend_by_throw = 20.0f;
        rod_bend_by_throw_dir = x * 5.0f;
    } else {
        Mode = FishingMode::Throwing;
        rod_bend_by_throw = 30.0f;
        rod_bend_by_throw_dir = x * 2.0f;
    }
    // Flight starts a second later. Mode has already left Idle, so aiming in Throw can't move
    // throwPoint in the meantime.
    Invoke(&FishingScript::SetIsThrow, 1.0f);
    const EquipmentHooks& equipment = EquipmentHooks::Current();
    if (equipment.adInGame) equipment.adInGame();
}

void FishingScript::SetIsThrow() {
    isTrowFly = true;
    if (fishManager) fishManager->DelayFishTake(5.0f);
    ShowHideJoystick(false);
}

// ---- per-frame control after all updates ----

void FishingScript::PlayerController() {
    // The throwing modes match neither branch, so joystick input moves nothing here during a cast.
    if (Mode == FishingMode::Idle || Mode == FishingMode::Walking) {
        if (!FishManager::isCatch()) Walking();
    } else if (Mode == FishingMode::Fishing) {
        Fishing();
    }
    if (lineBar) {
        const bool onWater = fishManager && fishManager->fishState == FishState::OnWater;
        lineBar->gameObject()->SetActive(onWater || isZaczep());
    }
}

void FishingScript::Walking() {
    const float dt = Time::deltaTime();
    SetFloatPointColliderEnabled(false);
    if (NetInUse()) podbierak->GetComponent<Podbierak>()->RemovePodbierak();

    Transform* t = transform();
    const Vec3 e = t->localEulerAngles();
    // SmoothLook can tilt the body toward a point above or below; this eases x and z back to
    // upright and keeps the heading.
    if (e.x != 0.0f || e.z != 0.0f)
        t->SetLocalRotation(Quat::Slerp(t->localRotation(), Quat::Euler(0.0f, e.y, 0.0f), 5.0f * dt));

    const Vec2 axes = joystic ? joystic->virtualAxes : Vec2{};
    RotationAngle = axes.x * dt * RotateSpeed;
    CharacterController* cc = GetComponent<CharacterController>();
    if (isPlayerCollide) {
        t->SetPosition(Vec3::MoveTowards(t->position(), tempLastPosition, 1.0f * dt));
    } else if (cc && cc->enabled()) {
        cc->Move(t->forward() * (dt * axes.y * WalkingSpeed));
    }
    if (!isBlockRotation) t->Rotate(Vec3::up(), RotationAngle * 90.0f, Space::Self);

    if (cc && cc->velocity().z != 0.0f) {
        Mode = FishingMode::Walking;
        DestroyThrowUICurrsor();
    } else {
        Mode = FishingMode::Idle;
    }
}

void FishingScript::Fishing() {
    const float dt = Time::deltaTime();
    GameObject* fp = floatPointRope.get();
    GameObject* attach = lineRodAttach.get();
    if (!fp || !attach) return;
    Transform* ft = fp->transform();
    const Vec3 attachPos = attach->transform()->position();

    const float D = Vec3::HorizontalDistance(ft->position(), attachPos);
    if (Text* text = DistanceObject.get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f m", static_cast<double>(D));
        text->text = buffer;
    }
    // In flight Throw moves the float point, so only the distance text is updated here.
    if (isTrowFly) return;

    SetFloatPointColliderEnabled(!NetShown());

    // Arm aiming with the joystick.
    if (joystic && joystic->isPointer) {
        rightLeftAngle = -joystic->virtualAxes.x * fishingHandSpeed;
        upDownAngle = -joystic->virtualAxes.y * fishingHandSpeed;
    } else {
        rightLeftAngle = Mathf::MoveTowards(rightLeftAngle, 0.0f, 120.0f * dt);
        upDownAngle = Mathf::MoveTowards(upDownAngle, 0.0f, 120.0f * dt);
    }
    rightLeftAngle = Mathf::Clamp(rightLeftAngle, -70.0f, 70.0f);
    upDownAngle = Mathf::Clamp(upDownAngle, -30.0f, 40.0f);
    if (Transform* arm = upperarmBone.get())
        arm->SetLocalEulerAngles({arm->localEulerAngles().x, upDownAngle, rightLeftAngle});

    if (FloatPointKinematic()) {
        const Vec3 away = Flat(ft->position() - attachPos);
        if (away.sqrMagnitude() > 1e-8f) ft->SetRotation(Quat::LookRotation(away));

        // Positive means the tackle lies farther out than the line allows: 12 m away with 11.5 m
        // let out gives 0.5, and it is pulled in. While isZaczep is set it isn't moved, though a
        // rope update is still requested.
        if (GetLineDiffrent() > 0.0f) {
            if (!isZaczep()) {
                const float drag = DragValue();
                const Vec3 pos = ft->position();
                // The target takes the tackle's own height, so the pull moves it level and never
                // up toward the rod.
                const Vec3 towards{attachPos.x, pos.y, attachPos.z};
                if (FishManager::isCatch()) {
                    const float L = Vec3::Distance(pos, attachPos);
                    if (L > virtual_rope_lenght && drag < 0.9f) {
                        // The reel gives line under the fish's pull.
                        RopeLength(0, L);
                        // Line slips faster the looser the drag: at 0.5 the length let out grows
                        // by 2.5 m a second, at 0.8 by 1, and from 0.9 not at all.
                        virtual_rope_lenght = Mathf::MoveTowards(virtual_rope_lenght, L, 5.0f * (1.0f - drag) * dt);
                        if (Slider* slider = breakSlider.get(); slider && slider->gameObject()->activeInHierarchy())
                            if (AudioSource* click = slider->GetComponent<AudioSource>(); click && !click->isPlaying())
                                click->Play();
                    }
                    // With a fish the added 0.5 keeps some pull even at zero drag: at drag 0.5 and
                    // line_strenght 1 this is 2 m/s, against 1 m/s without a fish.
                    ft->SetPosition(Vec3::MoveTowards(pos, towards, 2.0f * dt * line_strenght * (drag + 0.5f)));
                } else {
                    ft->SetPosition(Vec3::MoveTowards(pos, towards, 2.0f * dt * line_strenght * drag));
                }
            }
            if (Method == FishingMethod::Float) {
                SetFloatBehaviour(5);
                if (isRopeUpdate) AddWaterCircleFx(ft->position(), Random::Range(0.1f, 0.7f));
            }
            isRopeUpdate = true;
        } else if (Method == FishingMethod::Float && !FishManager::isTake() && !FishManager::isCatch()) {
            SetFloatBehaviour(0);
        }

        // Must follow the moves above, since it measures the new position; it adds 0.2 m of slack.
        if (linePoint) RopeLength(0, Vec3::Distance(linePoint->transform()->position(), ft->position()) + 0.2f);

        const float crank = CrankSpeed();
        if (crank > 0.0f) {
            // Reeling shortens only virtual_rope_lenght; the tackle follows through the pull
            // above. The 6 m limit stops the reel running ahead of tackle that doesn't follow: at
            // 20 m out, the value halts at about 14.
            if (GetLineDiffrent() <= 6.0f)
                virtual_rope_lenght = Mathf::MoveTowards(virtual_rope_lenght, 0.0f, crank * 15.0f * dt);
            if (Method == FishingMethod::Float && fishManager) fishManager->DelayFishTake(5.0f);
        }
        if (CrankHeld()) DrawRollCurrsor();
        else DestroyRollCurrsor();
    }

    if (isFishingMode && floatContainer) SmoothLook(floatContainer->transform()->position());

    if (D < kPullOutDistance && isFishingMode) {
        // A fish of 1.1 comes straight out, one of 1.2 goes to the net. isFishingMode stays set on
        // the net path, so PulledRodPodbierak is called again each frame while the tackle is this
        // close.
        if (!FishManager::isCatch() || !fishManager || fishManager->fish_weight < kNetWeight) PulledRod();
        else PulledRodPodbierak();
    }
    ShowHideUIreal(isFishingMode && !NetShown());
}

// ---- lifting out ----

void FishingScript::PulledRod() {
    if (lurePointContainer) lurePointContainer->transform()->SetLocalRotation(Quat::identity());
    SetFloatPointKinematic(false);
    RopeLength(0, startLineLenght);
    // Cleared so that Fishing doesn't lift out again in the second before SetToIdle changes Mode.
    isFishingMode = false;
    isZaczep() = false;
    SetCameraEnabled("FloatCamera", false);
    SetCameraEnabled("LureCamera", false);
    DestroyRollCurrsor();
    Invoke(&FishingScript::SetToIdle, 1.0f);
    ShowHideUIreal(false);
    if (Method == FishingMethod::Spinning)
        if (LureCamera* lureCamera = GameObject::FindObjectOfType<LureCamera>()) lureCamera->ResetTransformLure();
    SetTackleCollidersEnabled(false);
    if (FishManager::isCatch() && fishManager) {
        fishManager->fishState = FishState::OnHook;
        if (SoundPlayer* sound = GetComponent<SoundPlayer>(); sound && sound->splashSource) sound->splashSource->Play();
    }
    if (Method == FishingMethod::Float) SetFloatBehaviour(0);
    // Comes after the length was put back above, so the rebuild finds both the start length and
    // the start link counts.
    RestartRopeSegmentsLink();
}

void FishingScript::PulledRodPodbierak() {
    SetTackleCollidersEnabled(false);
    Podbierak* net = podbierak ? podbierak->GetComponent<Podbierak>() : nullptr;
    if (!net) return;
    // The first call only brings out the net; later calls compare the fish container with the
    // net's point and land the fish within 1.5 m. Until then the tackle is placed on that point.
    if (!net->isPodbierakInUse) {
        net->UsePodbierak();
        DestroyRollCurrsor();
        return;
    }
    GameObject* fishPoint = net->fishPoint.get();
    GameObject* container = fishManager ? fishManager->fishContainer.get() : nullptr;
    if (fishPoint && container &&
        Vec3::Distance(fishPoint->transform()->position(), container->transform()->position()) < 1.5f) {
        net->RemovePodbierak();
        fishManager->fishState = FishState::OnPodbierak;
        if (SoundPlayer* sound = GetComponent<SoundPlayer>(); sound && sound->splashSource) sound->splashSource->Play();
    } else if (fishPoint && floatPointRope) {
        floatPointRope->transform()->SetPosition(fishPoint->transform()->position());
    }
    isZaczep() = false;
}

void FishingScript::SetToIdle() {
    Mode = FishingMode::Idle;
    ResetHands();
    // Must come after ResetHands, which shows the joystick; with a caught fish it has to end up
    // hidden.
    if (FishManager::isCatch()) ShowHideJoystick(false);
}

void FishingScript::ResetHands() {
    if (lurePointContainer) lurePointContainer->transform()->SetLocalRotation(Quat::identity());
    RotationAngle = 0.0f;
    rightLeftAngle = 0.0f;
    upDownAngle = 0.0f;
    if (upperarmBone) upperarmBone->SetLocalRotation(Quat::identity());
    rod_bend_by_fish_dir = 0.0f;
    rod_bend_by_fish = 0.0f;
    line_strenght = 1.0f;
    virtual_rope_lenght = 0.0f;
    if (lineBar) lineBar->value = 0.0f;
    ResetBendRod();
    HideShowRightHand(true);
    ShowHideJoystick(true);
    isZaczep() = false;
}

// ---- screen controls ----

void FishingScript::ShowHideJoystick(bool show) {
    OriginJoystick* joystick = joystic.get();
    if (!joystick || joystick->gameObject()->activeSelf() == show) return;
    joystick->gameObject()->SetActive(show);
    // Zeroed on every switch, so a direction held when the joystick vanished doesn't carry on.
    joystick->virtualAxes = Vec2::zero();
}

void FishingScript::ShowHideUIreal(bool show) {
    GameObject* panel = realUI.get();
    if (!panel || panel->activeSelf() == show) return;
    if (breakSlider) breakSlider->gameObject()->SetActive(show);
    panel->SetActive(show);
}

void FishingScript::HideShowRightHand(bool show) {
    for (const Ref<Component>& renderer : HandRightRenderer)
        if (renderer) renderer->SetEnabled(show);
}

void FishingScript::DrawThrowUICurrsor(Vec3 point) {
    // Called each frame while the pointer is held on water, so the old cursor is replaced, not
    // joined by another. The throw button is moved to the same point in screen coordinates.
    if (currentThrowUiCurrsor) Object::Destroy(currentThrowUiCurrsor.get());
    currentThrowUiCurrsor = ThrowCurrsor ? Instantiate(*ThrowCurrsor, point, Quat::identity()) : nullptr;
    if (GameObject* button = throwButton.get()) {
        button->SetActive(true);
        if (Camera* cam = Camera::main()) {
            const Vec3 screen = cam->WorldToScreenPoint(point);
            button->transform()->SetPosition({screen.x, screen.y, 0.0f});
        }
    }
}

void FishingScript::DestroyThrowUICurrsor() {
    if (!currentThrowUiCurrsor) return;
    Object::Destroy(currentThrowUiCurrsor.get());
    currentThrowUiCurrsor = nullptr;
    if (throwButton) throwButton->SetActive(false);
}

void FishingScript::DrawRollCurrsor() {
    if (!floatPointRope) return;
    const Vec3 at = floatPointRope->transform()->position();
    if (currentRollCurrsor) currentRollCurrsor->transform()->SetPosition(at);
    else if (RollCurrsor) currentRollCurrsor = Instantiate(*RollCurrsor, at, Quat::identity());
}

void FishingScript::DestroyRollCurrsor() {
    if (!currentRollCurrsor) return;
    Object::Destroy(currentRollCurrsor.get());
    currentRollCurrsor = nullptr;
}

void FishingScript::SmoothLook(Vec3 point) {
    Transform* t = transform();
    const Vec3 dir = point - t->position();
    if (dir.sqrMagnitude() < 1e-8f) return;
    // Covers a share of the remaining turn each frame, 5% at 60 frames a second, so it slows near
    // the end. The full direction is used, so the body may tilt; Walking levels it.
    t->SetRotation(Quat::Slerp(t->rotation(), Quat::LookRotation(dir), 3.0f * Time::deltaTime()));
}

void FishingScript::AddWaterCircleFx(Vec3 position, float size) {
    if (!waterWaveFx) return;
    GameObject* water = GameObject::FindWithTag("Water");
    // Sits 1 cm above the water so that ring and surface don't share the same depth. Without a
    // tagged water object the given height is used.
    const float y = (water ? water->transform()->position().y : position.y) + 0.01f;
    GameObject* ring = Instantiate(*waterWaveFx);
    ring->transform()->SetPosition({position.x, y, position.z});
    if (WaterFxWave* wave = ring->GetComponent<WaterFxWave>()) wave->max_size = size;
}

bool FishingScript::AddWaterCircleFxOnce(Vec3 position, float size) {
    // Rings already marked for destruction don't count, so a new one may appear while an old one
    // is going. True is returned even when waterWaveFx is empty and nothing was made.
    for (WaterFxWave* wave : GameObject::FindObjectsOfType<WaterFxWave>())
        if (!wave->destroyPending() && !wave->gameObject()->destroyPending()) return false;
    AddWaterCircleFx(position, size);
    return true;
}

// ---- the line's shape ----

void FishingScript::SetRopeDiameter(float diameter) {
    if (!HasRope(rope) || RopeDiameter(rope) == diameter) return;
    SetRopeDiameterValue(rope, diameter);
    // Rebuilds 0.2 s later through RegenerateRope; an unchanged diameter returns first, so
    // repeating the same value starts no rebuild.
    Invoke(&FishingScript::RegenerateRope, 0.2f);
}

void FishingScript::RestartRopeDiameter() { SetRopeDiameter(startLineDiameter); }

void FishingScript::SetRopeSegmentsLink(int node1, int node2) {
    if (!HasRope(rope)) return;
    // Skips the rebuild when the counts already match. RestartRopeSegmentsLink has no such check,
    // and PulledRod needs its rebuild for the restored length too.
    if (RopeNodeLinks(rope, 0) == node1 && RopeNodeLinks(rope, 1) == node2) return;
    SetRopeNodeLinks(rope, 0, node1);
    SetRopeNodeLinks(rope, 1, node2);
    RebuildRope();
}

void FishingScript::RestartRopeSegmentsLink() {
    if (!HasRope(rope)) return;
    SetRopeNodeLinks(rope, 0, startLineSegments_1);
    SetRopeNodeLinks(rope, 1, startLineSegments_2);
    RebuildRope();
}

void FishingScript::ResetLineLenght() {
    RopeLength(0, startLineLenght);
    RebuildRope();
}

void FishingScript::RegenerateRope() { RebuildRope(); }

float FishingScript::GetLineDiffrent() const {
    // A missing part gives 0, which reads as no pull. Otherwise a negative result means spare
    // line: 10 m away with 12 m let out gives -2.
    if (!floatPointRope || !lineRodAttach) return 0.0f;
    return Vec3::Distance(floatPointRope->transform()->position(), lineRodAttach->transform()->position()) -
           virtual_rope_lenght;
}

float FishingScript::DragValue() const { return breakSlider ? breakSlider->value() : 0.0f; }

// ---- small helpers ----

void FishingScript::RopeLength(int node, float length) {
    // Stores the length only; a rebuild is asked for separately, through isRopeUpdate or
    // RebuildRope.
    SetRopeNodeLength(rope, node, length);
}

void FishingScript::RebuildRope() {
    RebuildLineRope(rope);
}

float FishingScript::CrankSpeed() const {
    const SteeringWheel* wheel = activeEqupment ? activeEqupment->wheel.get() : nullptr;
    if (!wheel) wheel = GameObject::FindObjectOfType<SteeringWheel>();
    return wheel ? wheel->velocity : 0.0f;
}

bool FishingScript::CrankHeld() const {
    const SteeringWheel* wheel = activeEqupment ? activeEqupment->wheel.get() : nullptr;
    if (!wheel) wheel = GameObject::FindObjectOfType<SteeringWheel>();
    return wheel && wheel->isHold;
}

void FishingScript::SetFloatBehaviour(int value) {
    if (floatContainer) AnimSetInteger(floatContainer.get(), "FloatBehaviour", value);
}

void FishingScript::SetCameraEnabled(const char* tag, bool enabled) {
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
        if (Camera* cam = g->GetComponent<Camera>()) cam->SetEnabled(enabled);
}

void FishingScript::SetTackleCollidersEnabled(bool enabled) {
    if (!activeEqupment) return;
    SetBoxEnabled(activeEqupment->currentFloat.get(), enabled);
    SetBoxEnabled(activeEqupment->currentBait.get(), enabled);
}

void FishingScript::SetFloatPointKinematic(bool kinematic) {
    if (!floatPointRope) return;
    if (Rigidbody* body = floatPointRope->GetComponent<Rigidbody>()) body->SetIsKinematic(kinematic);
}

bool FishingScript::FloatPointKinematic() const {
    if (!floatPointRope) return false;
    const Rigidbody* body = floatPointRope->GetComponent<Rigidbody>();
    return body && body->isKinematic();
}

void FishingScript::SetFloatPointColliderEnabled(bool enabled) { SetBoxEnabled(floatPointRope.get(), enabled); }

// Shown means the net object is active; NetInUse instead asks the net's own flag, which
// PulledRodPodbierak uses to tell the first call from later ones.
bool FishingScript::NetShown() const { return podbierak && podbierak->activeSelf(); }

bool FishingScript::NetInUse() const {
    if (!podbierak) return false;
    const Podbierak* net = podbierak->GetComponent<Podbierak>();
    return net && net->isPodbierakInUse;
}
