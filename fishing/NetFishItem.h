#pragma once
// One row of the keep-net list: a kept fish's picture, name and weight, and the control that lets it
// go again.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {
class Image;
class Text;
}  // namespace tl

class NetFishItem : public tl::Component {
public:
    int32_t fishIndex = 0;  // position of the fish in the keep net's list
    tl::Ref<tl::Image> fishImage;
    tl::Ref<tl::Text> fishName;
    tl::Ref<tl::Text> fishWeight;

    // Releases this row's fish from the net: the ring and the list follow, a splash plays, and the
    // row goes. Nothing happens when the net has no such fish.
    void RemoveFishBtn();
};
