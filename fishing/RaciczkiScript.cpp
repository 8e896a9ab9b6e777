/*
 * Copies the fishing controller's mode into animation booleans on each Update. The one write back
 * to the controller is SetToFishing, which the throw branches schedule; the Fishing branch then
 * clears the throw booleans.
 */
#include "fishing/RaciczkiScript.h"

#include "engine/core/GameObject.h"
#include "fishing/FishingAnim.h"
#include "fishing/FishingScript.h"

void RaciczkiScript::Awake() {
    if (!fishingScript) fishingScript = tl::GameObject::FindObjectOfType<FishingScript>(true);
}

void RaciczkiScript::SetBool(const char* name, bool value) { AnimSetBool(gameObject(), name, value); }

void RaciczkiScript::SetToFishing() {
    if (fishingScript) fishingScript->Mode = FishingMode::Fishing;
}

void RaciczkiScript::Update() {
    // Tried again until a controller is found, in case none existed when Awake ran.
    if (!fishingScript) fishingScript = tl::GameObject::FindObjectOfType<FishingScript>(true);
    if (!fishingScript) return;
    const FishingMode mode = fishingScript->Mode;
    if (mode == FishingMode::Fishing) {
        SetBool("isThrow", false);
        SetBool("isSmallThrowLeft", false);
        SetBool("isSmallThrowRight", false);
    }
    if (mode == FishingMode::FishViewHook) {
        SetBool("isLookOnFish", true);
        SetBool("isIdle", false);
    }
    // Written for both outcomes, so leaving Walking clears it without a branch of its own.
    SetBool("isWalking", mode == FishingMode::Walking);
    if (mode == FishingMode::Throwing) {
        SetBool("isThrow", true);
        SetBool("isIdle", false);
        Invoke(&RaciczkiScript::SetToFishing, 1.0f);
    }
    if (mode == FishingMode::ThrowingLeft) {
        SetBool("isIdle", false);
        SetBool("isSmallThrowLeft", true);
        Invoke(&RaciczkiScript::SetToFishing, 1.0f);
    }
    if (mode == FishingMode::ThrowingRight) {
        SetBool("isIdle", false);
        SetBool("isSmallThrowRight", true);
        Invoke(&RaciczkiScript::SetToFishing, 1.0f);
    }
    // Idle is the one mode that sets isIdle to true and isLookOnFish to false; the others leave
    // the fish view on.
    if (mode == FishingMode::Idle) {
        SetBool("isIdle", true);
        SetBool("isLookOnFish", false);
    }
}
