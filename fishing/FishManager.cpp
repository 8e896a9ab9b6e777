/*
 * Takes a fish from bite to keep or release. Each frame Update first draws a possible bite
 * (GetTakeFish), then advances the hooked fish by fishState (FishControler), then counts down the
 * bite window and looks for a strike. The draw leaves species, weight, bite kind and window in
 * random_fish_id, fish_weight, random_cast and time_to_cast; Strike turns a real bite into a model
 * through CreateFish, and FishBattles wears that fish down in the water. While currentCastFish is
 * set, no new bite or strike starts. ResetFish clears that reference together with the catch
 * values, which lets bites be drawn again.
 */
#include "fishing/FishManager.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "fishing/ActiveEqupment.h"
#include "fishing/EquipmentHooks.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingHooks.h"
#include "fishing/FishingScript.h"
#include "fishing/HandsOfFish.h"
#include "fishing/LevelManager.h"
#include "fishing/Lure.h"
#include "fishing/OriginJoystick.h"
#include "fishing/Podbierak.h"
#include "fishing/RaciczkiScript.h"

using namespace tl;

namespace {
constexpr float kStrikeFlick = 0.7f;     // joystick y rise over the bite's start that hooks
constexpr float kMinFightWeight = 0.4f;  // lighter fish come in without a fight
constexpr float kTiredStrength = 5.0f;   // stamina at which a fish stops running

// Indexed by k in FishBattles, so the order matters: 0 rests, 3 jumps.
const char* const kFightTriggers[] = {"Idle", "OnNear", "OnWater", "Jumping"};

void SetKinematic(GameObject* g, bool kinematic) {
    if (!g) return;
    if (Rigidbody* body = g->GetComponent<Rigidbody>()) body->SetIsKinematic(kinematic);
}

// A missing object or body reads as false; ResetFish relies on this before it dereferences the
// holder.
bool IsKinematic(GameObject* g) {
    const Rigidbody* body = g ? g->GetComponent<Rigidbody>() : nullptr;
    return body && body->isKinematic();
}

void Vibrate() {
    if (GameManager* gm = GameManager::Instance()) gm->Vibrate();
}
}  // namespace

// Returned by reference, so callers assign through the call, as in isTake() = false.
bool& FishManager::isTake() { return CurrentFishingFlags().isTake; }
bool& FishManager::isCatch() { return CurrentFishingFlags().isCatch; }

FishingScript* FishManager::Fishing() const { return GetComponent<FishingScript>(); }
ActiveEqupment* FishManager::Equipment() const { return GetComponent<ActiveEqupment>(); }

void FishManager::Awake() {
    // The object found by name replaces an authored reference; when none is found the authored one
    // stays.
    if (GameObject* g = GameObject::Find("FloatContainer")) floatContainer = g;
    if (fishContainer) fishContainerAnimator = AnimatorOf(fishContainer.get());
    fishState = FishState::OnIdle;
    if (!levelManager) levelManager = GameObject::FindObjectOfType<LevelManager>();
    if (!raciczkiScript) raciczkiScript = GameObject::FindObjectOfType<RaciczkiScript>();
    if (!water) water = GameObject::FindWithTag("Water");
    // The flags are kept outside this component, so a new instance has to clear what an earlier
    // one may have left set.
    isTake() = false;
    isCatch() = false;
    isFishForce = false;
}

void FishManager::Update() {
    // Repeated each frame until found, like the water below, so either object may appear after
    // Awake.
    if (!raciczkiScript) raciczkiScript = GameObject::FindObjectOfType<RaciczkiScript>();
    FishingScript* fishing = Fishing();
    // Drawn before the strike step, so a float bite opens its window in the same frame.
    if (fishing && fishing->isFishingMode) GetTakeFish();
    FishControler();
    // Any method other than Spinning, and a missing FishingScript, takes the float path.
    if (fishing && fishing->Method == FishingMethod::Spinning) FishTakeControlerSpinning();
    else FishTakeControler();
    if (!water) water = GameObject::FindWithTag("Water");
}

// ---- bites ----

void FishManager::DelayFishTake(float seconds) {
    // Replaces the remaining wait rather than adding to it.
    next_take_time = seconds;
    isTake() = false;
}

// An unknown bait or a missing GameManager counts as a refusal, so the draw brings no bite.
bool FishManager::CheckBaitForFish(int fish_id, int bait_id) {
    const GameManager* gm = GameManager::Instance();
    if (!gm || bait_id < 0 || static_cast<size_t>(bait_id) >= gm->game_baits.size()) return false;
    for (const FishIdBaits& entry : gm->game_baits[static_cast<size_t>(bait_id)].fishIdBaits)
        if (entry.id == fish_id) return true;
    return false;
}

// With base 2.0 and a bait draw of 1.2, w is 2.4; hook size 4 adds 2.4 / 8 = 0.3, giving 2.7. If
// the species maximum is 2.5, the result becomes 2.5 plus a draw of up to 0.35, so a capped fish
// can still weigh slightly more than the maximum. A larger hook size adds less, and a size of zero
// or below adds nothing, which also avoids dividing by zero.
float FishManager::FishWeight(float baseWeight, float baitWeightFactor, int hookSize, float speciesMax) {
    float w = baseWeight * Random::Range(1.0f, baitWeightFactor);
    if (hookSize > 0) w += w / static_cast<float>(hookSize * 2);
    if (w > speciesMax) w = speciesMax + Random::Range(0.0f, 0.35f);
    return Mathf::Round(w * 100.0f) / 100.0f;
}

void FishManager::GetTakeFish() {
    FishingScript* fishing = Fishing();
    // The wait does not run down while a fish is on or isZaczep() holds; it resumes where it
    // stopped.
    if (!fishing || currentCastFish || FishingScript::isZaczep()) return;
    next_take_time = Mathf::MoveTowards(next_take_time, 0.0f, Time::deltaTime());
    // The exact comparison works because MoveTowards stops on its target instead of stepping past
    // it. During an open bite the wait goes on running, but nothing is drawn.
    if (next_take_time != 0.0f || isTake()) return;

    const bool floatTackle = fishing->Method == FishingMethod::Float;
    // The next wait is set before the checks below, so a draw that fails, for example because the
    // float is too near, still costs the full 3 or 1.5 seconds.
    next_take_time = floatTackle ? 3.0f : 1.5f;
    if (!floatPointRope || !fishing->lineRodAttach) return;
    const float h = Vec3::HorizontalDistance(floatPointRope->transform()->position(),
                                             fishing->lineRodAttach->transform()->position());
    // No bites within 2 units of the rod's line attachment, measured horizontally, so the rod's
    // height does not count.
    if (h < 2.0f) return;
    if (!levelManager || !levelManager->RandomFish()) return;

    const GameManager* gm = GameManager::Instance();
    const ActiveEqupment* equipment = Equipment();
    if (!gm || !equipment) return;
    const int fishId = levelManager->fishTake.fishID;
    const int baitId = equipment->currentBaitId;
    const int hookId = equipment->currentHookId;
    // All three indices are checked before anything is stored, so a bad one leaves the previous
    // species and weight untouched.
    if (fishId < 0 || static_cast<size_t>(fishId) >= gm->game_fish.size() || baitId < 0 ||
        static_cast<size_t>(baitId) >= gm->game_baits.size() || hookId < 0 ||
        static_cast<size_t>(hookId) >= gm->game_hooks.size()) {
        Debug::LogError("FishManager: the drawn fish, the bait or the hook is not in the catalogue");
        return;
    }
    random_fish_id = fishId;
    fish_weight = FishWeight(levelManager->fishTake.weight, gm->game_baits[static_cast<size_t>(baitId)].weight_factor,
                             gm->game_hooks[static_cast<size_t>(hookId)].size,
                             gm->game_fish[static_cast<size_t>(fishId)].Weight.y);

    if (CheckBaitForFish(random_fish_id, baitId)) {
        // The integer Range excludes its upper bound, so this gives 1 or 2 with equal chance.
        random_cast = Random::Range(1, 3);
        time_to_cast = Random::Range(1.0f, 2.2f);
        // The tutorial gets a bite that can be hooked, with a window longer than the usual 2.2 s
        // at most.
        if (FishingHooks::Current().TutorialPresent()) {
            random_cast = 2;
            next_take_time = 0.5f;
            time_to_cast = 3.0f;
        }
        if (floatTackle) {
            // The float's animator receives the bite kind itself, 1 or 2; 0 is its resting value.
            // A window of 2 s gives a playback speed between 1.4 and 3.
            SetFloatBehaviour(random_cast);
            SetFloatSpeed(time_to_cast * Random::Range(0.7f, 1.5f));
        }
        // The strike is measured as a rise from this height, so a stick that is already held up
        // does not hook by itself. A bite that begins at y = -0.2 needs y above 0.5.
        joystick_startTake_position_y = JoystickY();
    } else if (floatTackle) {
        // A refused bait puts the float back to rest at normal speed, undoing the speed left by an
        // earlier bite.
        SetFloatSpeed(1.0f);
        SetFloatBehaviour(0);
    }
}

// Turns time_to_cast into the isTake flag for float tackle and checks for the strike. In the frame
// where the window reaches zero isTake is still true, so a strike then still counts; the next
// frame closes the bite.
void FishManager::FishTakeControler() {
    if (currentCastFish) return;
    if (time_to_cast > 0.0f) {
        time_to_cast = Mathf::MoveTowards(time_to_cast, 0.0f, Time::deltaTime());
        // Must come before isTake is set, so that a real bite vibrates once, at its start. A
        // nibble does not vibrate here.
        if (random_cast == 2 && !isTake()) Vibrate();
        isTake() = true;
    } else {
        // Only the frame that closes the bite resets the float, not every idle frame.
        if (isTake()) SetFloatBehaviour(0);
        isTake() = false;
    }
    if (isTake() && !isCatch() && JoystickY() - joystick_startTake_position_y > kStrikeFlick)
        Strike("FloatCamera", true);
}

// The lure's counterpart of FishTakeControler. The window runs down wherever the lure is, but the
// bite starts only once the lure reports its take region; having started, it lasts until the
// window ends, even if the lure leaves the region. Vibration here does not depend on random_cast,
// so a nibble is felt too.
void FishManager::FishTakeControlerSpinning() {
    if (!lure) lure = GameObject::FindObjectOfType<Lure>();
    if (currentCastFish || !lure) return;
    if (time_to_cast > 0.0f) {
        time_to_cast = Mathf::MoveTowards(time_to_cast, 0.0f, Time::deltaTime());
        if (lure->isTakeRegion) {
            if (!isTake()) Vibrate();
            isTake() = true;
            if (FishingScript* fishing = Fishing(); fishing && fishing->lineRodAttach && floatPointRope) {
                const float above = fishing->lineRodAttach->transform()->position().y -
                                    floatPointRope->transform()->position().y;
                // The bend follows the remaining window, 100 at 2 s and 0 at its end. The
                // direction is zero when the attachment is 1 unit above the float point, 4 when it
                // is 3 units above, and negative below 1 unit.
                fishing->rod_bend_by_throw = time_to_cast * 50.0f;
                fishing->rod_bend_by_throw_dir = (above - 1.0f) * 2.0f;
            }
        }
    } else {
        isTake() = false;
    }
    if (isTake() && !isCatch() && JoystickY() - joystick_startTake_position_y > kStrikeFlick)
        Strike("LureCamera", false);
}

// Ends the bite either way, but only a real one (2) yields a fish; a strike on a nibble plays the
// same arm movement and loses the bite.
void FishManager::Strike(const char* cameraTag, bool floatTackle) {
    if (random_cast == 2) {
        CreateFish(random_fish_id);
        // CreateFish can fail, for example on a missing model, so the catch is flagged only when a
        // fish really exists.
        if (currentCastFish) {
            isCatch() = true;
            SetCameraEnabled(cameraTag, false);
        }
    }
    isTake() = false;
    // Without this the take step would find the window still open after a failed strike and raise
    // isTake again in the next frame.
    time_to_cast = 0.0f;
    if (FishingScript* fishing = Fishing()) fishing->isCast = true;
    SetArmBool("isBlockFish", true);
    if (floatTackle) SetFloatBehaviour(0);
    // The arm block is lifted after half a second, while isCast stays set for a second longer.
    Invoke(&FishManager::SetToAnimationFishing, 0.5f);
    Invoke(&FishManager::ResetIsCast, 1.5f);
}

// ---- the hooked fish ----

void FishManager::CreateFish(int fish_id) {
    // Every failure returns with currentCastFish still null, which is how Strike learns that
    // nothing was hooked.
    const GameManager* gm = GameManager::Instance();
    if (!gm || fish_id < 0 || static_cast<size_t>(fish_id) >= gm->game_fish.size() || !fishContainer) return;
    const std::string& path = gm->game_fish[static_cast<size_t>(fish_id)].Model;
    std::shared_ptr<Prefab> model = Resources::LoadPrefab(path);
    if (!model) {
        Debug::LogError("FishManager: no fish model at \"" + path + "\"; the strike hooks nothing");
        return;
    }
    Transform* container = fishContainer->transform();
    GameObject* fish = Instantiate(*model, container->position(), Quat::identity(), container);
    currentCastFish = fish;
    fishState = FishState::OnWater;
    fish->transform()->SetLocalRotation(Quat::identity());
    // A 2 kg fish starts with 9. At 1 kg or less the value is at most 5, which is kTiredStrength,
    // so such a fish never makes a run.
    max_fish_stenght = fish_weight * 4.0f + 1.0f;
    // With a model scale of 0.01, a 2 kg fish gets 0.01 * 3.22 = 0.0322, and the upper limit is
    // reached at 4.78 kg.
    const float scale = Mathf::Clamp(fish->transform()->localScale().x * (fish_weight + 1.22f), 0.005f, 0.06f);
    fish->transform()->SetLocalScale({scale, scale, scale});
    FishingScript* fishing = Fishing();
    // Bait is used up only with float tackle, and only once the model exists.
    if (fishing && fishing->Method == FishingMethod::Float)
        if (ActiveEqupment* equipment = Equipment()) equipment->SubCurrentPlayerItem("Bait", 1);
}

// A triangle wave between 0 and max, advanced by one frame per call. At speed 6 and max 9 the
// climb takes 1.5 s. The direction turns only after a limit is reached, so the value can overshoot
// by one step; FishBattles clamps what it makes of it.
float FishManager::PingPongStrenghtFish(float speed, float max) {
    const float step = Time::deltaTime() * speed;
    if (ping_pong_up) {
        FishFightingTime += step;
        if (FishFightingTime >= max) ping_pong_up = false;
    } else {
        FishFightingTime -= step;
        if (FishFightingTime <= 0.0f) ping_pong_up = true;
    }
    return FishFightingTime;
}

void FishManager::FishBattles() {
    FishingScript* fishing = Fishing();
    // Done before the fight's own conditions, so even a fish too light to fight is kept at least
    // half a unit below the surface.
    if (lurePointContainer && water) {
        Transform* holder = lurePointContainer->transform();
        const float maxY = water->transform()->position().y - 0.5f;
        Vec3 p = holder->position();
        if (p.y > maxY) {
            p.y = maxY;
            holder->SetPosition(p);
        }
    }
    // Any missing condition also cancels a run in progress, so a stale destination is not resumed
    // later.
    if (!currentCastFish || !isCatch() || fish_weight < kMinFightWeight || FishingScript::isZaczep() || !fishing ||
        !fishContainer || !fishing->lineRodAttach || !floatPointRope) {
        isFishForce = false;
        return;
    }
    const Vec3 attachPos = fishing->lineRodAttach->transform()->position();
    const float d = Vec3::HorizontalDistance(fishContainer->transform()->position(), attachPos);
    if (d < 5.0f && NetShown()) {
        // Near the landing net the fish gives up.
        if (!AnimGetBool(fishContainer.get(), "Idle")) FireContainerTrigger("Idle");
        isFishForce = false;
        return;
    }

    const float dt = Time::deltaTime();
    int k = 0;
    TimeFishFightAnim = Mathf::MoveTowards(TimeFishFightAnim, 0.0f, dt);
    if (TimeFishFightAnim == 0.0f) {
        // Later tests override earlier ones. At stamina 9, a pull of 6 gives 3, a pull of 4 (below
        // 4.5) gives 1 or 2, and a pull of 2 (below 2.7) gives 0. A pull that has reached the
        // stamina also stays at 0.
        if (max_fish_stenght > fish_stenght) k = 3;
        if (fish_stenght < 0.5f * max_fish_stenght) k = Random::Range(1, 3);
        if (fish_stenght < 0.3f * max_fish_stenght) k = 0;
        FireContainerTrigger(kFightTriggers[k]);
        TimeFishFightAnim = 3.0f;
    }
    // Adding 1 after the oscillator lifts its zero to the lowest pull of 1. In frames that choose
    // no animation k is 0, so a 2 kg fish swings at 6 per second.
    fish_stenght = Mathf::Clamp(PingPongStrenghtFish(fish_weight * static_cast<float>(k + 3), max_fish_stenght) + 1.0f,
                                1.0f, 100.0f);

    Transform* fp = floatPointRope->transform();
    if (!isFishForce) {
        // Stamina falls only during runs, so a fish that has dropped to this level starts no
        // further ones.
        if (max_fish_stenght <= kTiredStrength) return;
        if (NetShown()) return;
        // A fish of w whole kilograms starts a run with chance w / 150 in each frame.
        const int n = Random::Range(0, 150);
        if (n >= static_cast<int>(fish_weight)) return;
        // Stamina 9 gives runs of up to 0.9 units, and from 10 upward the length stays at 1.
        const float c = Mathf::Clamp(max_fish_stenght * 0.1f, 0.2f, 1.0f);
        const Vec3 offsets[] = {{-c, 0, 0},         {c, 0, 0},  {0.5f * c, 0, -c}, {-0.5f * c, 0, -c},
                                {0, 0, -c},         {0, 0, c},  {0.5f * c, 0, c}};
        const Vec3 offset = offsets[Random::Range(0, 7)];
        DstFishFloatPoint = fp->position() + offset;
        Camera* cam = Camera::main();
        if (!cam) return;
        const Vec3 camPos = cam->transform()->position();
        const bool away = Vec3::Distance(DstFishFloatPoint, camPos) > Vec3::Distance(fp->position(), camPos);
        // A run starts only if it leads away from the camera and the ray meets nothing within 5.2
        // units. Otherwise the destination just stored goes unused, and a later frame draws
        // another.
        if (away && !Physics::Raycast(fp->position(), offset, 5.2f)) isFishForce = true;
        return;
    }

    // Moves at 1 unit per second, so a run of 0.9 units comes within the 0.2 tolerance after about
    // 0.7 s. From 25 units outward the fish is not moved here, yet it goes on tiring.
    if (d < 25.0f) fp->SetPosition(Vec3::MoveTowards(fp->position(), DstFishFloatPoint, 1.0f * dt));
    if (Vec3::Distance(fp->position(), DstFishFloatPoint) < 0.2f) isFishForce = false;
    if (max_fish_stenght > kTiredStrength) {
        // Holding the joystick up tires the fish faster.
        const ActiveEqupment* equipment = Equipment();
        const float lineTenson = equipment ? equipment->currentLineTenson : 0.0f;
        const float rodTenson = equipment ? equipment->currentRodTenson : 0.0f;
        max_fish_stenght -= (JoystickY() * lineTenson + rodTenson) * 15.0f * dt;
    }
    if (max_fish_stenght <= kTiredStrength) isFishForce = false;
}

// Performs one step of the current state. OnWater, OnHookView and OnPodbierak repeat each frame;
// OnHook and OnHands run once and move on to the next state themselves.
void FishManager::FishControler() {
    GameObject* fish = currentCastFish.get();
    if (!fish) return;
    FishingScript* fishing = Fishing();
    const bool floatTackle = !fishing || fishing->Method == FishingMethod::Float;
    GameObject* container = fishContainer.get();
    // Pitches the container to 90 degrees and clears its roll, keeping its yaw.
    auto upright = [](Transform* t) {
        t->SetLocalEulerAngles({90.0f, t->localEulerAngles().y, 0.0f});
    };

    switch (fishState) {
        case FishState::OnWater:
            // While the fish is in the water its holder is placed by code, not by physics.
            SetHolderKinematic(true);
            if (lurePointContainer) lurePointContainer->transform()->SetLocalRotation(Quat::identity());
            FishBattles();
            break;
        case FishState::OnHook:
            FireContainerTrigger("Idle");
            if (container) {
                container->transform()->SetLocalPosition(Vec3::zero());
                upright(container->transform());
            }
            SetHolderKinematic(false);
            // The view changes after 2 s and the panel opens after 4 s. Leaving OnHook in this
            // same pass keeps these calls and the half turn below from repeating.
            Invoke(&FishManager::SetToOnHookView, 4.0f);
            Invoke(&FishManager::SetAnimationToLookAtHook, 2.0f);
            fish->transform()->Rotate(Vec3::up(), 180.0f, Space::World);
            if (floatTackle) SetFloatBehaviour(0);
            if (fishing) fishing->RestartRopeSegmentsLink();
            fishState = FishState::OnHookView;
            break;
        case FishState::OnHookView:
            if (floatPointRope) {
                Transform* t = fish->transform();
                const Vec3 dir = t->position() - floatPointRope->transform()->position();
                // Turns the fish gradually to face away from the float point. The length test
                // skips the case where both points coincide and there is no direction to look in.
                if (dir.sqrMagnitude() > 1e-8f)
                    t->SetRotation(Quat::Slerp(t->rotation(), Quat::LookRotation(dir), 2.0f * Time::deltaTime()));
            }
            break;
        case FishState::OnPodbierak:
            if (container) {
                // Animation is off while the position is set from the net each frame; OnHands
                // turns it on again.
                AnimSetEnabled(container, false);
                container->transform()->SetPosition(NetFishPoint());
                upright(container->transform());
            }
            SetHolderKinematic(false);
            // The float point rides 0.2 units above the fish for as long as the net is shown.
            if (floatPointRope && container)
                floatPointRope->transform()->SetPosition(container->transform()->position() + Vec3(0.0f, 0.2f, 0.0f));
            if (fishing) fishing->isFishingMode = false;
            if (!NetShown()) fishState = FishState::OnHands;
            break;
        case FishState::OnHands: {
            if (fishing) fishing->HideShowRightHand(false);
            FireContainerTrigger("Idle");
            if (container) {
                AnimSetEnabled(container, true);
                container->transform()->SetLocalPosition(Vec3::zero());
                upright(container->transform());
            }
            GameObject* hands = fishing ? fishing->handsFishView.get() : nullptr;
            if (hands) hands->SetActive(true);
            HandsOfFish* view = hands ? hands->GetComponent<HandsOfFish>() : nullptr;
            if (view && view->FishCube) {
                fish->transform()->SetParent(view->FishCube->transform(), true);
                // Position and angles are relative to the parent, so they are set only after the
                // move to the hands. Without a hands view the fish stays in its container.
                fish->transform()->SetLocalPosition(Vec3::zero());
                fish->transform()->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
                view->CastFish = fish;
            }
            AnimSetTrigger(fish, "OnHands");
            SetFloatPointKinematic(false);
            if (floatTackle) SetFloatBehaviour(0);
            if (fishing) {
                fishing->ResetBendRod();
                fishing->ResetLineLenght();
                fishing->ShowHideJoystick(false);
            }
            // currentCastFish and isCatch remain set in OnIdle, so no bite is drawn until
            // ResetFish runs.
            fishState = FishState::OnIdle;
            if (FishInfoUI) FishInfoUI->SetActive(true);
            FishingHooks::Current().AdWin();
            break;
        }
        case FishState::OnIdle:
            break;
    }
}

// Ends a catch, hooked or landed. Weight and stamina are zeroed here, so whoever needs the weight
// must read it first; random_fish_id keeps its value.
void FishManager::ResetFish() {
    isCatch() = false;
    isTake() = false;
    time_to_cast = 0.0f;
    FishFightingTime = 0.0f;
    if (currentCastFish) Object::Destroy(currentCastFish.get());
    currentCastFish = nullptr;
    FishingScript* fishing = Fishing();
    if (fishing) {
        fishing->Mode = FishingMode::Idle;
        fishing->isFishingMode = false;
    }
    SetArmBool("isBlockFish", false);
    fish_stenght = 0.0f;
    max_fish_stenght = 0.0f;
    fish_weight = 0.0f;
    DstFishFloatPoint = Vec3::zero();
    isFishForce = false;
    fishState = FishState::OnIdle;
    if (fishing && fishing->handsFishView) fishing->handsFishView->SetActive(false);
    SetFloatPointKinematic(false);
    // True only when the holder exists and has a body, so the dereference below needs no null test
    // of its own.
    if (IsKinematic(lurePointContainer.get())) {
        SetHolderKinematic(false);
        lurePointContainer->transform()->SetLocalRotation(Quat::identity());
    }
    if (fishing) {
        fishing->RestartRopeSegmentsLink();
        fishing->ResetHands();
    }
    if (FishInfoUI) FishInfoUI->SetActive(false);
    const EquipmentHooks& equipment = EquipmentHooks::Current();
    // An unwired hook is an empty std::function, and calling one would throw.
    if (equipment.adInGame) equipment.adInGame();
}

// Runs 4 s after the fish comes up on the hook; the rope is regenerated a second after the segment
// change.
void FishManager::SetToOnHookView() {
    if (FishingScript* fishing = Fishing()) fishing->SetRopeSegmentsLink(10, 1);
    Invoke(&FishManager::RegenerateRope, 1.0f);
    if (FishInfoUI) FishInfoUI->SetActive(true);
    FishingHooks::Current().AdWin();
}

void FishManager::SetAnimationToLookAtHook() {
    if (FishingScript* fishing = Fishing()) fishing->Mode = FishingMode::FishViewHook;
}

// Lifts the arm block that Strike set.
void FishManager::SetToAnimationFishing() { SetArmBool("isBlockFish", false); }

void FishManager::ResetIsCast() {
    if (FishingScript* fishing = Fishing()) fishing->isCast = false;
}

// A member without parameters, so that Invoke can schedule it.
void FishManager::RegenerateRope() {
    if (FishingScript* fishing = Fishing()) fishing->RegenerateRope();
}

// ---- helpers ----

void FishManager::SetFloatBehaviour(int value) {
    if (floatContainer) AnimSetInteger(floatContainer.get(), "FloatBehaviour", value);
}

void FishManager::SetFloatSpeed(float speed) {
    if (floatContainer) AnimSetSpeed(floatContainer.get(), speed);
}

void FishManager::SetArmBool(const char* name, bool value) {
    if (raciczkiScript) AnimSetBool(raciczkiScript->gameObject(), name, value);
}

void FishManager::FireContainerTrigger(const char* name) {
    if (fishContainer) AnimSetTrigger(fishContainer.get(), name);
}

void FishManager::SetHolderKinematic(bool kinematic) { SetKinematic(lurePointContainer.get(), kinematic); }

void FishManager::SetFloatPointKinematic(bool kinematic) { SetKinematic(floatPointRope.get(), kinematic); }

// Switches the Camera component, not its object, on every object with the tag; those without a
// camera are passed over.
void FishManager::SetCameraEnabled(const char* tag, bool enabled) {
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
        if (Camera* cam = g->GetComponent<Camera>()) cam->SetEnabled(enabled);
}

// Without a joystick this reads 0, so there is no rise to strike with and the line adds nothing to
// tiring.
float FishManager::JoystickY() const {
    const FishingScript* fishing = Fishing();
    return fishing && fishing->joystic ? fishing->joystic->virtualAxes.y : 0.0f;
}

// Reads the net object's own active flag, whatever the state of its parents.
bool FishManager::NetShown() const {
    const FishingScript* fishing = Fishing();
    return fishing && fishing->podbierak && fishing->podbierak->activeSelf();
}

Vec3 FishManager::NetFishPoint() const {
    const FishingScript* fishing = Fishing();
    const Podbierak* net = fishing && fishing->podbierak ? fishing->podbierak->GetComponent<Podbierak>() : nullptr;
    // Without a net point the container's own position is returned, so OnPodbierak leaves the fish
    // where it is.
    if (net && net->fishPoint) return net->fishPoint->transform()->position();
    return fishContainer ? fishContainer->transform()->position() : Vec3::zero();
}
