#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle by anchors, pivot, anchored
// position and size delta, in the familiar engine's manner. It sits next to the object's Transform and
// drives that Transform's local position; local rotation (Z) and scale stay the Transform's own. Under a
// screen-space canvas the Transform's world space is screen pixels (origin bottom-left). A new one starts with
// anchors and pivot at the centre, a 100 x 100 size and its pivot on the anchors.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tl {

class Transform;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const;
    Vec2 anchoredPosition() const;   // the pivot relative to the anchors' reference point
    Vec3 anchoredPosition3D() const;
    Vec2 offsetMin() const;          // lower-left corner relative to the lower-left anchor
    Vec2 offsetMax() const;          // upper-right corner relative to the upper-right anchor
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPosition3D(Vec3 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space (relative to the pivot), in the canvas's units.
    Rect rect() const;
    // Corners in local space and in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;
    Rect WorldRect() const;  // axis-aligned bounds of the world corners

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    void StretchToParent(float inset = 0.0f);  // anchors at the parent's corners, edges `inset` inside them

    RectTransform* parentRect() const;   // the parent's RectTransform (null at a root or under a plain object)
    uint64_t rectVersion() const { return rectVersion_; }  // bumped when the size or the pivot changes

    // Brings the layout up to date with the parents (done by every getter). RefreshSelf assumes the parent
    // is up to date already: interface passes walk top-down and call it once per object.
    void Refresh() const;
    void RefreshSelf() const;

private:
    void Apply();  // recomputes from the stored values and writes the Transform
    Rect ParentRectLocal() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchoredPosition_{};
    mutable Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    mutable Vec2 appliedLocal_{};         // what we last wrote into the Transform's local position
    mutable const Transform* seenParent_ = nullptr;
    mutable Ref<RectTransform> parentRt_;
    mutable uint64_t seenParentVersion_ = 0;
    mutable uint64_t rectVersion_ = 1;
    mutable bool initialized_ = false;
    mutable bool dirty_ = true;
};

struct RectTransformUtility {
    // Where a screen point falls on the rectangle's plane, in its local space; false if it cannot be found.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
};

}  // namespace tl
