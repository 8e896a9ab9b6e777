/*
 * Defines the contract between objects that report sizes and objects that assign them. A
 * LayoutGroup is both: its Calculate calls store totals gathered from the children, its size
 * getters hand those totals to an outer group, and its SetLayout calls divide the actual rectangle
 * using the same totals. For a group the horizontal input call comes first, because it also
 * gathers the children that the other calls use. ContentSizeFitter instead asks LayoutUtility
 * about its own object and resizes that.
 */
#pragma once
// Automatic layout in the familiar engine's manner: elements report min/preferred/flexible sizes, groups
// arrange their children (horizontal, vertical, grid), fitters size an object to its content. The passes
// run each frame before input and before drawing: sizes bottom-up, then placement top-down, width first.

#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UIBehaviour.h"

namespace tl {

class RectTransform;

// Sizes an object asks for. Negative values mean "no opinion"; the highest layoutPriority wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A 0 here is a real answer that takes part in the priority contest, unlike the -1 of the
    // flexible sizes, which is passed over.
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Sets sizes and positions: its own (fitters) or its children's (groups).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool controlsSelf() const { return false; }
};

// Overrides sizes by hand. Its default priority of 1 beats the interface's default of 0, but value
// by value: setting only the preferred width leaves the other sizes at -1, so those still come
// from the object's other components.
class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;  // groups leave this object alone
    // The setters just store the value; it takes effect when a later layout pass reads it.
    void SetMinWidth(float v) { min_[0] = v; }
    void SetMinHeight(float v) { min_[1] = v; }
    void SetPreferredWidth(float v) { preferred_[0] = v; }
    void SetPreferredHeight(float v) { preferred_[1] = v; }
    void SetFlexibleWidth(float v) { flexible_[0] = v; }
    void SetFlexibleHeight(float v) { flexible_[1] = v; }
    void SetLayoutPriority(int p) { priority_ = p; }
    float minWidth() const override { return min_[0]; }
    float minHeight() const override { return min_[1]; }
    float preferredWidth() const override { return preferred_[0]; }
    float preferredHeight() const override { return preferred_[1]; }
    float flexibleWidth() const override { return flexible_[0]; }
    float flexibleHeight() const override { return flexible_[1]; }
    int layoutPriority() const override { return priority_; }

private:
    float min_[2] = {-1, -1}, preferred_[2] = {-1, -1}, flexible_[2] = {-1, -1};
    int priority_ = 1;
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // These getters return what the last Calculate call stored, padding included, and 0 before the
    // first one. They do not measure anything themselves.
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void CollectChildren();  // active children that take part in layout
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // The required space is passed without padding, which is added inside; passing a total that
    // includes it would count it twice.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // This form moves the child and keeps its size; the one below also sets the size.
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);

    // Non-owning pointers, valid as of the last CollectChildren. Children added or removed later
    // are not noticed until the next horizontal input call.
    std::vector<RectTransform*> rectChildren_;
    // Index 0 holds the width, index 1 the height.
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Gives each child a flexible weight of at least 1, so spare space is spread over the cells
    // even when no child asks for it.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // When off, the group only positions the child at its own width. With force expand still on,
    // the cell grows and the child is aligned inside it.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Affects the main axis alone; positions across it do not depend on the order.
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    // The order of the values matters: SetCellsAlongAxis derives the right and lower sides from
    // them by remainder and division by 2.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    // Imposed on each collected child; their own min and preferred sizes are not consulted.
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    // Columns or rows, depending on the constraint, and ignored when that is Flexible.
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Sets only anchors and sizes; the vertical call places the cells on both axes, so both calls
    // are needed.
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
};

class ContentSizeFitter : public UIBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool controlsSelf() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

// Per-axis queries over an object's enabled layout components. A null rect yields 0, and the
// preferred size is never below the min size.
struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
};

struct LayoutRebuilder {
    // Runs the layout passes over `root` and everything below it, now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace tl
