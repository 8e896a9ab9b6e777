#pragma once
// A radial fill ring whose fill and colour follow `value` (0 to 1): the tackle rings on the fishing
// screen's buttons and the keep-net ring.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {
class Image;
}

class BindCircleForImage : public tl::Component {
public:
    tl::Ref<tl::Image> CircleImage;
    tl::Color start{0.9f, 0.25f, 0.2f, 1.0f};   // colour at 0
    tl::Color end{0.3f, 0.85f, 0.35f, 1.0f};    // colour at 1
    tl::Color current{};
    float value = 1.0f;

    void Start() override;
    void Update() override;
};
