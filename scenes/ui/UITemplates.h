#pragma once
// The interface templates of the panel manager: the canvas "UI/Canvas" and one template per panel.

namespace tl {
class RectTransform;
class Text;
}  // namespace tl

void RegisterUITemplates();

namespace ui_build {
// Stretches a rectangle over its parent, with an inset in canvas units.
void Stretch(tl::RectTransform* r, float inset = 0.0f);
// A text under `parent`, centred in a rectangle of the given size.
tl::Text* Label(tl::RectTransform* parent, const char* name, const char* text, float size, float width, float height);
}  // namespace ui_build
