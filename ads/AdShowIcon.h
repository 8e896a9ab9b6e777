#pragma once
// An ad icon of a scene: shown only when the channel settings allow ad icons (`showAdIcon`).

#include "engine/core/Component.h"

class AdShowIcon : public tl::Component {
public:
    void Start() override;  // asks for the channel settings, then shows or hides this object
};
