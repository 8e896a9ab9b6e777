#pragma once
// The cover shown while the service prepares an ad; the service's "abMask" hides it.

#include "engine/core/Component.h"

class JADMask : public tl::Component {
public:
    static JADMask* Instance();  // the scene's mask, or null

    void Awake() override;
    void OnDestroy() override;
    void Hide();  // deactivates the mask's object
};
