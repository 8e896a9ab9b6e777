#pragma once
// Bites, the species and weight of the biting fish, the strike, the hooked fish's fight and the
// landed fish's presentation until it is kept or released. On the angler object beside
// FishingScript and ActiveEqupment. Weights in kilograms, times in seconds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "fishing/FishingTypes.h"

namespace tl {
class GameObject;
}

class AnimationParameters;
class FishingScript;
class ActiveEqupment;
class LevelManager;
class RaciczkiScript;
class Lure;

class FishManager : public tl::Component {
public:
    tl::Ref<tl::GameObject> floatPointRope;      // the same float point as FishingScript's
    tl::Ref<tl::GameObject> lurePointContainer;  // holder of the hooked fish
    tl::Ref<tl::GameObject> fishContainer;       // where the fish model goes; triggers Idle/OnNear/OnWater/Jumping
    tl::Ref<tl::GameObject> currentCastFish;     // the hooked fish's model, from the hook until keep/release
    FishState fishState = FishState::OnIdle;
    tl::Ref<tl::GameObject> floatContainer;      // the object named "FloatContainer"; int "FloatBehaviour"
    int random_cast = 0;                         // running bite: 1 = nibble (cannot hook), 2 = real bite
    float time_to_cast = 0.0f;                   // remaining bite window
    float next_take_time = 2.0f;                 // time to the next bite check
    float joystick_startTake_position_y = 0.0f;  // joystick y when the bite began
    int random_fish_id = 0;                      // catalogue index of the biting or hooked species
    float fish_weight = 0.0f;                    // kg, two decimals
    float fish_stenght = 0.0f;                   // current pull, 1 to 100
    float max_fish_stenght = 1.0f;               // stamina; peak of the pull oscillation
    tl::Ref<AnimationParameters> fishContainerAnimator;
    tl::Ref<tl::GameObject> water;               // the object tagged "Water"
    tl::Vec3 DstFishFloatPoint{};                // destination of the current run
    bool isFishForce = false;                    // the fish is making a run
    tl::Ref<tl::GameObject> FishInfoUI;          // the catch panel with keep and release
    tl::Ref<RaciczkiScript> raciczkiScript;
    tl::Ref<LevelManager> levelManager;
    float TimeFishFightAnim = 3.0f;              // time to the next fight animation choice
    float FishFightingTime = 0.0f;               // the pull oscillator's value
    bool ping_pong_up = true;                    // oscillator direction
    tl::Ref<Lure> lure;

    // Per-engine static flags.
    static bool& isTake();   // a bite is under way and a strike can hook
    static bool& isCatch();  // a fish is hooked or landed and not yet kept or released

    void Awake() override;
    void Update() override;

    void DelayFishTake(float seconds);
    static bool CheckBaitForFish(int fish_id, int bait_id);
    void CreateFish(int fish_id);
    void ResetFish();
    void SetToOnHookView();
    void SetAnimationToLookAtHook();
    void SetToAnimationFishing();
    void ResetIsCast();
    void RegenerateRope();
    float PingPongStrenghtFish(float speed, float max);

    // Frame steps, public for tests.
    void GetTakeFish();
    void FishControler();
    void FishTakeControler();
    void FishTakeControlerSpinning();
    void FishBattles();

    // The weight of a drawn fish: base weight times the bait factor draw, plus the hook's share,
    // capped near the species maximum, rounded to hundredths (halves to even).
    static float FishWeight(float baseWeight, float baitWeightFactor, int hookSize, float speciesMax);

private:
    FishingScript* Fishing() const;
    ActiveEqupment* Equipment() const;
    void SetFloatBehaviour(int value);
    void SetFloatSpeed(float speed);
    void SetArmBool(const char* name, bool value);
    void FireContainerTrigger(const char* name);
    void SetHolderKinematic(bool kinematic);
    void SetFloatPointKinematic(bool kinematic);
    void SetCameraEnabled(const char* tag, bool enabled);
    void Strike(const char* cameraTag, bool floatTackle);
    float JoystickY() const;
    bool NetShown() const;
    tl::Vec3 NetFishPoint() const;
};
