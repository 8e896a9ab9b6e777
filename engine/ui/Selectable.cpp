/*
 * Turns pointer events into a visual state and clicks into callbacks. The handlers record flags,
 * Evaluate ranks them together with the interactable check, and UpdateState applies the result as
 * a tint fade. Toggle and ToggleGroup depend on each other: an enabled toggle is listed in its
 * group, asks it before turning off and tells it after turning on, and the group then switches the
 * others off.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace tl {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

// The order is the priority: a control that is not interactable shows as disabled even while held,
// and a held one stays pressed after the pointer slides off it.
Selectable::SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateState(bool instant) {
    SelectionState s = Evaluate();
    if (hasState_ && s == state_ && !instant) return;
    state_ = s;
    hasState_ = true;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = graphic()) {
            Color c;
            switch (s) {
                case SelectionState::Highlighted: c = colors.highlightedColor; break;
                case SelectionState::Pressed: c = colors.pressedColor; break;
                case SelectionState::Selected: c = colors.selectedColor; break;
                case SelectionState::Disabled: c = colors.disabledColor; break;
                case SelectionState::Normal:
                default: c = colors.normalColor; break;
            }
            g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
        }
    }
    OnStateChanged(s);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) EventSystem::current().SetSelectedGameObject(gameObject());
    // Recorded even when the control is not interactable, so one that becomes interactable while
    // still held evaluates as pressed.
    pointerDown_ = true;
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateState(false);
}

void Selectable::OnEnable() {
    UISystem::Get().AddSelectable(this);
    pointerDown_ = pointerInside_ = false;
    UpdateState(true);
}

void Selectable::OnDisable() {
    UISystem::Get().RemoveSelectable(this);
    pointerDown_ = pointerInside_ = false;
    hasState_ = false;
    // Removes the tint at once, so the graphic does not keep the state colour of a control that is
    // no longer enabled.
    if (transition == Transition::ColorTint)
        if (Graphic* g = graphic()) g->CrossFadeColor(Color::white(), 0, true, true);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle ----

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    // A refused switch-off leaves the graphic and the listeners untouched. An inactive group has
    // no say.
    if (!on && g && g->isActiveAndEnabled() && !g->MayTurnOff(this)) return;
    isOn_ = on;
    // isOn_ is already set, so listeners of the other toggles see this one on. Example: with A on,
    // clicking B calls A's listener with false first, then B's with true.
    if (on && g && g->isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    // Here graphic is Toggle's own field, which hides the inherited method of that name that
    // Selectable uses for tinting.
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = g;
    // A disabled toggle only stores the group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->Register(this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
    Selectable::OnDisable();
}

void ToggleGroup::Register(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Works on a copy because listeners may register or unregister toggles during the loop. isOn_
    // is written directly, since Set would be refused while allowSwitchOff is false.
    for (const auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* other = r.get();
        if (!other || other == t || !other->isOn_) continue;
        other->isOn_ = false;
        other->UpdateGraphic();
        if (sendCallback) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::MayTurnOff(const Toggle*) const { return allowSwitchOff; }

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifted for the loop because Set asks MayTurnOff; the previous setting returns afterwards.
    allowSwitchOff = true;
    for (const auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

}  // namespace tl
