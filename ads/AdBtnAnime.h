#pragma once
// The rocking of an ad button: from its first frame it turns to 20 degrees about its depth axis and back,
// without end, on real time.

#include "engine/core/Component.h"

class AdBtnAnime : public tl::Component {
public:
    float fadeTime = 1.0f;  // seconds of one swing

    void Start() override;
};
