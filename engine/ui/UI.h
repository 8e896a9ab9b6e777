#pragma once
// The whole interface toolkit, and small helpers for building interface objects in code.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISystem.h"

namespace tl::ui {

// An object with a RectTransform under `parent`.
RectTransform* CreateRect(const std::string& name, Transform* parent);
inline RectTransform* CreateRect(const std::string& name, RectTransform* parent) {
    return CreateRect(name, parent ? parent->transform() : nullptr);
}
// A root canvas with the default scaler (1024x576 reference).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);

}  // namespace tl::ui
