/*
 * Declares a selectable control that stores one number together with its range, a whole-number
 * option and a direction. Both value setters end in the private Set and differ only in its notify
 * flag. Pointer and drag events reach it through the overrides of the interfaces it inherits, and
 * the fill and handle rectangles are supplied through setters.
 */
#pragma once
// A value between minValue and maxValue set by dragging along the fill area or the handle area; the fill
// rectangle stretches to the value and the handle rectangle sits at it.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tl {


class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return fillRect_.get(); }
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    int axis() const;
    bool reverseValue() const;
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool MayDrag(const PointerEventData& e) const;

    float value_ = 0;
    // With these defaults a new slider rests at its minimum, since value_ also starts at 0.
    float min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    // Kept as Ref handles; the getters only lend out the raw pointer.
    Ref<RectTransform> fillRect_, handleRect_;
    Vec2 offset_{};
};

}  // namespace tl
