#pragma once
// Marks an object (with its children) for the outline glow drawn over the camera image.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tl {

class Outline : public Component {
public:
    Color color{1.0f, 0.85f, 0.25f, 1.0f};
    float width = 6.0f;      // glow reach in screen pixels
    float intensity = 1.5f;  // glow strength; the colour's alpha scales it too

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tl
