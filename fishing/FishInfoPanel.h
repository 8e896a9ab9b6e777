#pragma once
// The catch panel shown with a landed fish: its name and weight, a warning while the keep net has no
// room for it, and (authored on the panel) the keep and release buttons.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Text;
}

class FishManager;

class FishInfoPanel : public tl::Component {
public:
    tl::Ref<tl::Text> fishName;
    tl::Ref<tl::Text> fishWeight;
    tl::Ref<tl::Text> infoText;
    tl::Ref<FishManager> fishManager;

    void OnEnable() override;     // each time it is shown: finds the fish controller, names the fish
    void FixedUpdate() override;  // the net-full warning

    static constexpr const char* kNetFullCh = "渔笼满了,请放生不想要的鱼.";
    static constexpr const char* kNetFullEn =
        "There is no place in the net, free space in the net, or let the fish into the water.";
};
