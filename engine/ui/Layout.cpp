/*
 * Measures UI objects and places children in rows, columns and grids. LayoutProperty reads one
 * size from an object's enabled layout components, LayoutUtility wraps it per axis, and the groups
 * combine those answers into totals that a parent group can read in turn. The horizontal input
 * call fills rectChildren_; the later calls reuse that list and the stored totals, so input for an
 * axis has to run before its placement. Axis 0 is x and width, axis 1 is y and height.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace tl {

namespace {

float At(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAt(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
Vec2 SizeOf(const Rect& r) { return {r.width, r.height}; }

// The highest priority wins, and equal priorities yield the larger value. A negative answer is
// skipped before its priority is recorded, so it does not hide a lower-priority component: -1 at
// priority 1 and 50 at priority 0 give 50, while 30 at priority 1 and 50 at priority 0 give 30.
// With no opinion at all, defaultValue comes back.
template <class Getter>
float LayoutProperty(const RectTransform* rect, Getter get, float defaultValue) {
    if (!rect) return 0;
    int best = INT_MIN;
    float result = defaultValue;
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->enabled()) continue;
        int prio = e->layoutPriority();
        if (prio < best) continue;
        float v = get(e);
        if (v < 0) continue;
        if (prio > best) {
            result = v;
            best = prio;
        } else if (v > result) {
            result = v;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement* e) { return e->minWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement* e) { return e->minHeight(); }, 0);
}

// Raised to the minimum because the two values may come from different components: a minimum of
// 120 and a preferred width of 80 give 120. Placement interpolates from min to preferred and
// relies on this order.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return std::max(LayoutProperty(rect, [](const ILayoutElement* e) { return e->minWidth(); }, 0),
                        LayoutProperty(rect, [](const ILayoutElement* e) { return e->preferredWidth(); }, 0));
    return std::max(LayoutProperty(rect, [](const ILayoutElement* e) { return e->minHeight(); }, 0),
                    LayoutProperty(rect, [](const ILayoutElement* e) { return e->preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement* e) { return e->flexibleWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}

// ---- LayoutGroup ----

void LayoutGroup::OnEnable() { ++UISystem::Get().layoutControllerCount; }
// Must pair with OnEnable. ContentSizeFitter shares the same counter, so an unmatched call skews
// the count for both kinds of controller.
void LayoutGroup::OnDisable() { --UISystem::Get().layoutControllerCount; }

// Rebuilds the list in sibling order, which becomes the arrangement order. Inactive children and
// those without a RectTransform are left out. ignoreLayout counts only while its LayoutElement is
// enabled, so disabling that component brings the child back into the layout.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const LayoutElement* le = go->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads the anchor's value as a 3 by 3 grid in row order and returns 0, 0.5 or 1. Value 5 gives 5
// % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Width 300, padding 10 on each side, content 200 and alignment 0.5 leave a surplus of 80 and
// start at 10 + 40 = 50. A negative surplus shifts the content back, so centred content overflows
// both ends equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = At(SizeOf(rectTransform()->rect()), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// pos runs from the parent's left or top edge to the child's near edge. Both anchors go to the
// top-left corner, where sizeDelta equals the real size and y grows upwards, hence the minus
// signs: pos 20, height 40 and pivot 0.5 give y = -20 - 20 = -40.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    if (!rect) return;
    if (!(rect->anchorMin() == Vec2{0, 1}) || !(rect->anchorMax() == Vec2{0, 1})) rect->SetAnchors({0, 1}, {0, 1});
    Vec2 ap = rect->anchoredPosition();
    float size = At(rect->sizeDelta(), axis);
    float want = axis == 0 ? pos + size * At(rect->pivot(), axis) : -pos - size * (1.0f - At(rect->pivot(), axis));
    if (At(ap, axis) != want) {
        SetAt(ap, axis, want);
        rect->SetAnchoredPosition(ap);
    }
}

// The size is written before the position, because the position formula places the pivot inside
// the new size.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (!rect) return;
    if (!(rect->anchorMin() == Vec2{0, 1}) || !(rect->anchorMax() == Vec2{0, 1})) rect->SetAnchors({0, 1}, {0, 1});
    Vec2 sd = rect->sizeDelta();
    if (At(sd, axis) != size) {
        SetAt(sd, axis, size);
        rect->SetSizeDelta(sd);
    }
    Vec2 ap = rect->anchoredPosition();
    float want = axis == 0 ? pos + size * At(rect->pivot(), axis) : -pos - size * (1.0f - At(rect->pivot(), axis));
    if (At(ap, axis) != want) {
        SetAt(ap, axis, want);
        rect->SetAnchoredPosition(ap);
    }
}

// ---- horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its present size as both min and preferred, so
    // shrinking the group cannot squeeze its cell.
    if (!controlSize) {
        min = At(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Along the main axis the children's sizes add up; across it the largest child decides. Three
// children with min 50, spacing 10 and padding 5 + 5 give 10 + 3 * 60 - 10 = 180, the last step
// dropping the trailing gap.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis crosses the group's direction: height for a horizontal group, width for a
    // vertical one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = At(SizeOf(rectTransform()->rect()), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const size_t n = rectChildren_.size();
    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With inner size 180, min 50 and preferred 120, a child without flexible weight gets
            // 120 and one with weight gets 180. A min above the inner size wins, and the child
            // overflows.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size, so the alignment is applied a second time, now within
                // its cell.
                float offsetInCell = (required - At(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With no flexible weight the spare space moves the whole row by the alignment; otherwise
        // it is shared out by weight, so a surplus of 90 over weights 1 and 2 adds 30 and 60. The
        // padding is subtracted because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // When space is short, children shrink together: total min 100, total preferred 300 and size
    // 200 give 0.5, so each lands halfway between its own min and preferred. Equal totals skip the
    // division by zero, and 0 is then as good as 1.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t k = 0; k < n; ++k) {
        RectTransform* child = rectChildren_[reverseArrangement ? n - 1 - k : k];
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - At(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// The one place where this group refreshes its child list; the vertical input and both placement
// calls work on the result.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

// ---- grid ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    const int count = static_cast<int>(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps an
        // exact quotient from being pushed up by rounding error.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // n columns have n - 1 gaps, so one spacing comes off: 3 cells of 100 with spacing 10 take
    // 320. The -1 means no opinion on flexible width.
    SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        float width = rectTransform()->rect().width;
        // Adding one spacing accounts for the last column having no gap after it: width 320, cell
        // 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from
        // rounding down to 2. This reads the current width, so horizontal placement has to come
        // first.
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; positions once both axes are known.
        for (RectTransform* child : rectChildren_) {
            if (!(child->anchorMin() == Vec2{0, 1}) || !(child->anchorMax() == Vec2{0, 1})) child->SetAnchors({0, 1}, {0, 1});
            if (!(child->sizeDelta() == cellSize)) child->SetSizeDelta(cellSize);
        }
        return;
    }
    Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A zero or negative step would make the division meaningless, so the count becomes
        // unlimited and is cut to the number of children below.
        cellCountX = cellSize.x + spacing.x <= 0 ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0 ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // Relies on the order of the Corner values: the remainder selects the right side, the quotient
    // the lower side.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    auto ceilDiv = [](int a, int b) { return static_cast<int>(std::ceil(static_cast<float>(a) / static_cast<float>(b))); };
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Aligning uses the cells really occupied: 2 children in a row with room for 5 make a
        // block 2 wide, which can then be centred.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, ceilDiv(count, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, ceilDiv(count, cellsPerMainAxis)));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                  static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index within the occupied block: with 3 columns, index 0 becomes 2, so
        // filling starts at the right.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* child = rectChildren_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

// ---- fitter ----

void ContentSizeFitter::OnEnable() { ++UISystem::Get().layoutControllerCount; }
void ContentSizeFitter::OnDisable() { --UISystem::Get().layoutControllerCount; }

// The size comes from the layout components on this same object, such as a group next to the
// fitter, so their input for the axis must already be calculated.
void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    Rect r = rt->rect();
    // The tolerance absorbs rounding, since a stretched rect gets its size back through a
    // subtraction and an addition. Without it, tiny differences would cause repeated writes.
    if (std::fabs((axis == 0 ? r.width : r.height) - size) > 1e-4f)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace tl
