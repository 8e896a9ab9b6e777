#pragma once
// A billboard: each frame its object turns about the vertical only, to face away from the main camera.

#include "engine/core/Component.h"

class RotateToCamera : public tl::Component {
public:
    void Update() override;
};
