#pragma once
// The location's fish: species everywhere on the water and species living in fish zones, and the
// draw of a biting species and its base weight. One per fishing scene.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

// A species living at the place; weight.y is its maximum weight here (kg); weight.x is not used.
struct Fishes {
    int fishID = 0;
    tl::Vec2 weight{};
};

// A zone of the water (its object carries a FishZone) with extra species.
struct FishZones {
    tl::Ref<tl::GameObject> zoneObject;
    std::vector<Fishes> fish;
};

// The last draw.
struct FishTake {
    int fishID = 0;
    float weight = 0.0f;
};

class FishingScript;

class LevelManager : public tl::Component {
public:
    std::vector<Fishes> normalFish;
    std::vector<FishZones> fishZones;
    FishTake fishTake;

    // Draws a species and a base weight into fishTake; false when no species lives here.
    bool RandomFish();

private:
    tl::Vec3 ReferencePoint() const;
};
