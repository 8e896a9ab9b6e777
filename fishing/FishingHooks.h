#pragma once
// Calls from the fishing controller into screens and services that live outside the fishing library
// (equipment screen, sonar, tutorial, advertising). The scene builder wires them; an unwired hook
// reads as "nothing there" (false / no call). One set per engine.

#include <functional>

#include "engine/core/Math.h"

struct FishingHooks {
    std::function<bool()> equipmentPanelOpen;  // the equipment screen's bottom panel is open
    std::function<bool()> tutorialPresent;     // the scene carries the tutorial controller
    std::function<bool()> sonarInHand;         // a sonar exists and is in the angler's hand
    std::function<tl::Vec3()> sonarPoint;      // the sonar's container position (read when in hand)
    std::function<void()> hideSonar;
    std::function<void()> adInGame;  // play resumes
    std::function<void()> adWin;     // a fish is landed

    static FishingHooks& Current();

    bool EquipmentPanelOpen() const { return equipmentPanelOpen && equipmentPanelOpen(); }
    bool TutorialPresent() const { return tutorialPresent && tutorialPresent(); }
    bool SonarInHand() const { return sonarInHand && sonarInHand(); }
    void HideSonar() const { if (hideSonar) hideSonar(); }
    void AdInGame() const { if (adInGame) adInGame(); }
    void AdWin() const { if (adWin) adWin(); }
};
