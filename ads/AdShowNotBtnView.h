#pragma once
// A view without ad buttons: at its first frame it asks the service for its icon native ad.

#include "engine/core/Component.h"

class AdShowNotBtnView : public tl::Component {
public:
    void Start() override;
};
