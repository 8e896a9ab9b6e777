#pragma once
// Small builders for the ad views' default layouts (what their templates would hold): rectangles,
// pictures, labels and buttons under a parent, in canvas units.

#include <string>

#include "engine/core/Math.h"

namespace tl {
class Button;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
class Transform;
}  // namespace tl

namespace adui {

// An object whose rectangle is anchored at `anchor` (also its pivot), placed at `position`, sized `size`.
tl::RectTransform* Rect(tl::Transform* parent, const std::string& name, tl::Vec2 anchor, tl::Vec2 position,
                        tl::Vec2 size);
tl::RectTransform* Stretch(tl::Transform* parent, const std::string& name);  // fills the parent
tl::Image* Panel(tl::RectTransform* rect, tl::Color color);
tl::RawImage* Picture(tl::RectTransform* rect);
tl::Text* Label(tl::RectTransform* rect, const std::string& text, float fontSize, tl::Color color);
// A button with a plain background and a centred label (empty label: none).
tl::Button* MakeButton(tl::RectTransform* rect, tl::Color background, const std::string& label, float fontSize);

}  // namespace adui
