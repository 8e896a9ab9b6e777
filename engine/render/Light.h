#pragma once
// A directional light (the sun): shines along its transform's forward axis.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tl {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    // The brightest enabled light, or null (objects are then lit by the ambient colour only).
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tl
