/*
 * Moves a content rectangle behind a viewport by rewriting its anchored position. UpdateBounds
 * measures both in the viewport's space, and CalculateOffset reads those cached bounds to tell how
 * far the content must move back to leave no gap, so they must be fresh before it is called. Drag
 * and wheel events set the position directly, while LateUpdate adds the spring, the glide and the
 * change callback. Velocity links the two: it is sampled while dragging and spent after release.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace tl {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return rectTransform();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the viewport's space.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Mat4 toView = view->transform()->worldToLocalMatrix();
    // Starting from inverted extremes, the first corner sets both limits; using all four corners
    // gives an axis-aligned box even for rotated content.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        Vec3 p = toView.MultiplyPoint3x4(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vec2 pivot = c->pivot();
    // Content smaller than the view behaves as if it filled the view, kept on its pivot side.
    Vec2 excess = viewBounds_.size() - size;
    // Example: a view from -50 to 50 holds content from 10 to 50 with pivot 1. The excess is 60,
    // the centre moves from 30 to 0 and the size becomes 100, so the bounds match the view and no
    // correction is due.
    for (int a = 0; a < 2; ++a)
        if (At(excess, a) > 0) {
            At(center, a) -= At(excess, a) * (At(pivot, a) - 0.5f);
            At(size, a) = At(viewBounds_.size(), a);
        }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Answers for the content moved by delta, without moving it. Example: with a view from 0 to 100
// and content that would span 10 to 210, minOffset is -10, so the content must go back 10 to the
// left. The 0.001 margin keeps rounding noise from counting as a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        float maxOffset = viewBounds_.max.x - mx.x, minOffset = viewBounds_.min.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewBounds_.max.y - mx.y, minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Compresses an overshoot so that it grows ever more slowly and stays below the view size: 100
// past the edge of a view of 100 gives (1 - 1 / 1.55) * 100, about 35.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (!(position == cur)) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActive() || !content) return;
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStartLocalCursor_);
    // OnDrag measures from this fixed start instead of adding up steps, so clamping along the way
    // causes no drift between pointer and content.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !IsActive() || !content) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
    UpdateBounds();
    Vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // The offset first pulls the position back to the limit; the elastic case then restores a
    // compressed part of the overshoot.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !content) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above: the content moves down
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Engine::Current().time.unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                float speed = At(velocity_, a);
                float smooth = elasticity;
                // The current velocity is the damper's starting speed, so a glide that passes the
                // edge runs on into the spring without a jerk.
                At(position, a) = Mathf::SmoothDamp(At(c->anchoredPosition(), a), At(c->anchoredPosition(), a) + At(offset, a),
                                                    speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: with
                // 0.135, two steps of half a second leave the same 13.5% as one full second.
                // Speeds under 1 are cut to zero so the glide ends.
                At(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
                At(position, a) += At(velocity_, a) * dt;
            } else {
                At(velocity_, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds the earlier position, so this must run before it is updated
        // below. The blend, 0.2 at a dt of 0.02, evens out jerky movement.
        Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, newVelocity, dt * 10);
    }
    Vec2 pos = c->anchoredPosition();
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) || !(pos == prevPosition_)) {
        // The first pass only records a baseline. The previous values are stored before the
        // callback, so content moved by a listener is noticed on the next pass.
        bool notify = hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = pos;
        hasPrev_ = true;
        if (notify) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

Vec2 ScrollRect::normalizedPosition() const {
    UpdateBounds();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float contentSize = At(contentBounds_.size(), a), viewSize = At(viewBounds_.size(), a);
        float cmin = At(contentBounds_.min, a), vmin = At(viewBounds_.min, a);
        // Content that fits leaves no range to divide by, so the answer is just 0 or 1. Otherwise
        // a view from 0 to 100 and content from -50 to 250 give 50 / 200 = 0.25; overdragging can
        // lead outside 0 to 1.
        if (contentSize <= viewSize + 0.001f) At(out, a) = vmin > cmin ? 1.0f : 0.0f;
        else At(out, a) = (vmin - cmin) / (contentSize - viewSize);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    // Inverse of normalizedPosition: a value of 0.25 with 200 hidden puts the content's lower edge
    // 50 below the view's.
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    float contentMin = At(viewBounds_.min, axis) - value * hidden;
    float shift = contentMin - At(contentBounds_.min, axis);
    if (std::fabs(shift) > 0.01f) {
        Vec2 ap = c->anchoredPosition();
        // The shift is in the viewport's space; content and viewport share scale in practice.
        At(ap, axis) += shift;
        c->SetAnchoredPosition(ap);
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace tl

