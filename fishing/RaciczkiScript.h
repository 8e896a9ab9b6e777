#pragma once
// Drives the angler's arm animation from the fishing controller's mode: the booleans "isIdle",
// "isWalking", "isThrow", "isSmallThrowLeft", "isSmallThrowRight" and "isLookOnFish" of the arms'
// animation parameters (on this object), and the switch to Fishing 1 s after a cast starts.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FishingScript;

class RaciczkiScript : public tl::Component {
public:
    tl::Ref<FishingScript> fishingScript;   // found at creation when not set

    void Awake() override;
    void Update() override;

    void SetToFishing();

private:
    void SetBool(const char* name, bool value);
};
