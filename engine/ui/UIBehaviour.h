#pragma once
// Base of the interface components: each lives on an object with a RectTransform (added on first use).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tl {

class RectTransform;

class UIBehaviour : public Component {
public:
    bool IsActive() const { return isActiveAndEnabled(); }
    RectTransform* rectTransform() const;  // this object's, added if missing

private:
    mutable Ref<RectTransform> rect_;
};

}  // namespace tl
