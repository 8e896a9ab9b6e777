#pragma once
// The surface mark of a hooked fish: while the fish fights on the water the object sits on the
// surface above the fish container; its look is shown only then.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class GameObject;
}

class FishManager;

class WaterFishEffect : public tl::Component {
public:
    tl::Ref<tl::GameObject> water;    // the object tagged "Water"
    tl::Ref<tl::GameObject> fish;     // the object named "FishContainer"
    tl::Ref<FishManager> fishManager;
    tl::Ref<tl::GameObject> look;     // optional: the visible part, shown while the fish is on the water

    void Awake() override;
    void Update() override;

private:
    void FindParts();
};
