#pragma once
// On a splash template: the engine's particles ignore their object's scale, so at its start the splash
// sizes its particle systems by its uniform scale (sizes and spread with the scale, launch speeds with
// its square root, so a splash twice as wide rises about twice as high), then removes itself after
// `lifeSeconds`.

#include "engine/core/Component.h"

class SplashFx : public tl::Component {
public:
    float lifeSeconds = 1.5f;

    void Start() override;
};
