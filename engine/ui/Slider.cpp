/*
 * Maps a value in a range to anchors: the fill and the handle are placed by fractions of their
 * parents' rectangles, so they follow a resize without new anchors. Pointer events take the
 * opposite path, from screen point to fraction to value. Set joins the two: it clamps, and redraws
 * and notifies only when the value really changes.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tl {

namespace {
// Null when there is no parent rectangle to anchor in; UpdateVisuals then leaves the part alone
// and UpdateDrag tries the next candidate.
RectTransform* ParentRect(RectTransform* r) {
    if (!r || !r->transform()->parent()) return nullptr;
    return r->transform()->parent()->gameObject()->GetComponent<RectTransform>();
}
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Slider::axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
bool Slider::reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, min_, max_);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

float Slider::normalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its fraction may have changed: with a
    // minimum of 0, raising the maximum from 10 to 20 takes a value of 5 from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    if (value_ == c) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(c);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float nv = normalizedValue();
    if (RectTransform* fill = fillRect_.get(); fill && ParentRect(fill)) {
        Vec2 amin{0, 0}, amax{1, 1};
        Image* img = fill->gameObject()->GetComponent<Image>();
        // A filled image keeps full anchors and is cut by fillAmount. Otherwise, at 0.25, a normal
        // fill spans 0 to 0.25 and a reversed one 0.75 to 1, growing from the far end.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = nv;
        } else if (reverseValue()) {
            At(amin, a) = 1 - nv;
        } else {
            At(amax, a) = nv;
        }
        if (!(fill->anchorMin() == amin) || !(fill->anchorMax() == amax)) fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect_.get(); handle && ParentRect(handle)) {
        Vec2 amin{0, 0}, amax{1, 1};
        // Equal anchors on the sliding axis pin the handle to a point; across that axis it
        // stretches with its parent.
        At(amin, a) = At(amax, a) = reverseValue() ? 1 - nv : nv;
        if (!(handle->anchorMin() == amin) || !(handle->anchorMax() == amax)) handle->SetAnchors(amin, amax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* clickRect = ParentRect(handleRect_.get());
    if (!clickRect) clickRect = ParentRect(fillRect_.get());
    if (!clickRect) clickRect = rectTransform();
    const int a = axis();
    Rect r = clickRect->rect();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, e.position, local)) return;
    // Local points are relative to the pivot, so the corner is subtracted: in a rectangle 200 wide
    // with a centred pivot, 50 becomes 150, a fraction of 0.75.
    local -= Vec2{r.x, r.y};
    float v = Mathf::Clamp01((At(local, a) - At(offset_, a)) / size);
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    offset_ = {};
    RectTransform* handle = handleRect_.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.position)) {
        // Grabbing the handle keeps it under the finger instead of jumping its centre there.
        Vec2 local;
        // Stores the grab point relative to the handle's pivot for UpdateDrag to subtract; the
        // press alone leaves the value as it is.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, local)) offset_ = local;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Written directly rather than through Set, so enabling does not call onValueChanged.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace tl
