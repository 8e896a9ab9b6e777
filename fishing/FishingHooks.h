#pragma once
// Calls from the fishing controller and the fish into parts that live outside the fishing library
// (sonar, tutorial, advertising). The scene builder wires them; an unwired hook reads as "nothing
// there" (false, no call). One set per engine. The equipment screen's panel state and the in-game
// advert come through EquipmentHooks.

#include <functional>

#include "engine/core/Math.h"

struct FishingHooks {
    std::function<bool()> tutorialPresent;  // the scene carries the tutorial controller
    std::function<bool()> sonarInHand;      // a sonar exists and is in the angler's hand
    std::function<tl::Vec3()> sonarPoint;   // the sonar's container position (read while in hand)
    std::function<void()> hideSonar;
    std::function<void()> adWin;            // a fish is landed

    static FishingHooks& Current();

    bool TutorialPresent() const { return tutorialPresent && tutorialPresent(); }
    bool SonarInHand() const { return sonarInHand && sonarInHand(); }
    void HideSonar() const { if (hideSonar) hideSonar(); }
    void AdWin() const { if (adWin) adWin(); }
};
