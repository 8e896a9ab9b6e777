/*
 * Draws the biting fish: RandomFish pools the species found everywhere with those of each zone
 * around the reference point, picks one entry evenly and leaves its id and weight in fishTake.
 * When the pool is empty, fishTake keeps the previous draw.
 */
#include "fishing/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "fishing/FishZone.h"
#include "fishing/FishingHooks.h"
#include "fishing/FishingScript.h"

using namespace tl;

// The first that is available wins: the sonar's point while it is in hand, the lure point, then
// this object.
Vec3 LevelManager::ReferencePoint() const {
    const FishingHooks& hooks = FishingHooks::Current();
    if (hooks.SonarInHand() && hooks.sonarPoint) return hooks.sonarPoint();
    FishingScript* fishing = GameObject::FindObjectOfType<FishingScript>();
    if (fishing && fishing->lurePointContainer) return fishing->lurePointContainer->transform()->position();
    return transform()->position();
}

bool LevelManager::RandomFish() {
    // A species listed in several places is drawn that much more often.
    std::vector<const Fishes*> pool;
    for (const Fishes& f : normalFish) pool.push_back(&f);
    const Vec3 reference = ReferencePoint();
    for (const FishZones& zone : fishZones) {
        GameObject* zoneObject = zone.zoneObject.get();
        if (!zoneObject) continue;
        const FishZone* fz = zoneObject->GetComponent<FishZone>();
        // Without a FishZone component, the zone object's x scale serves as the radius.
        const float radius = fz ? fz->Radius : zoneObject->transform()->localScale().x;
        if (Vec3::Distance(reference, zoneObject->transform()->position()) < radius)
            for (const Fishes& f : zone.fish) pool.push_back(&f);
    }
    if (pool.empty()) return false;

    const Fishes& pick = *pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
    fishTake.fishID = pick.fishID;
    float weight = Random::Range(0.2f, pick.weight.y);
    // Takes up to half off the first roll, which favours lighter fish: a roll of 4.0 ends between
    // 2.0 and 4.0.
    weight -= Random::Range(0.0f, weight * 0.5f);
    if (weight <= 0.0f) weight = 0.2f;
    fishTake.weight = weight;
    return true;
}
