/*
 * Computes each UI rectangle from its parent's rectangle, anchors, pivot, size delta and anchored
 * position, and writes the resulting position to the Transform. Work is done on demand: getters
 * call Refresh, which brings the ancestors up to date before the object itself. Setters refresh,
 * change fields, then call Apply. rectVersion_ tells children that a parent's rectangle changed,
 * and appliedLocal_ reveals that the Transform was moved from outside. The utilities at the end
 * map screen points into a rectangle's local space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"

namespace tl {

// Adds a RectTransform when the object has none, so even this const call can change the object.
// The result is cached, and an empty cache triggers a new lookup.
RectTransform* UIBehaviour::rectTransform() const {
    if (RectTransform* cached = rect_.get()) return cached;
    GameObject* go = gameObject();
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rect_ = rt;
    return rt;
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// Uses the cached parent only while it matches the Transform's current parent. Otherwise it looks
// the component up without storing it; RefreshSelf updates the cache.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    if (!p) return nullptr;
    if (p != seenParent_ || !parentRt_) return p->gameObject()->GetComponent<RectTransform>();
    return parentRt_.get();
}

Rect RectTransform::ParentRectLocal() const {
    RectTransform* prt = parentRt_.get();
    return prt ? prt->rect_ : Rect{};
}

// Parents go first, because RefreshSelf reads the parent's rectangle and version as they stand.
void RectTransform::Refresh() const {
    if (RectTransform* p = parentRect()) p->Refresh();
    RefreshSelf();
}

void RectTransform::RefreshSelf() const {
    Transform* t = transform();
    const Transform* p = t->parent();
    if (p != seenParent_ || (p && !parentRt_)) {
        parentRt_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    }
    RectTransform* prt = parentRt_.get();
    Vec3 lp = t->localPosition();

    // A screen-space root canvas covers the screen, whatever it was set to.
    Canvas* rootCanvas = prt ? nullptr : gameObject()->GetComponent<Canvas>();
    // The rect is in canvas units and the scale turns it back into pixels: a 1920 by 1080 screen
    // at scale 2 gives a 960 by 540 rect starting at (-480, -270). This branch has no early exit,
    // so it compares before writing to avoid needless Transform changes.
    if (rootCanvas) {
        float s = rootCanvas->scaleFactor();
        Vec2 screen = rootCanvas->screenSize();
        Vec2 size = screen / s;
        Rect r{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        auto* self = const_cast<RectTransform*>(this);
        self->anchorMin_ = self->anchorMax_ = Vec2{0, 0};
        self->pivot_ = {0.5f, 0.5f};
        sizeDelta_ = size;
        anchoredPosition_ = screen * 0.5f;
        // Children are not updated here; they see the new version at their own next refresh.
        if (!(r == rect_)) {
            rect_ = r;
            ++rectVersion_;
        }
        Vec3 center{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
        if (!p) {
            if (!(lp == center)) t->SetLocalPosition(center);
            if (!(t->localScale() == Vec3(s, s, s))) t->SetLocalScale({s, s, s});
        } else {
            if (Vec3::Distance(t->position(), center) > 1e-4f) t->SetPosition(center);
            // Divides out the parent's scale so that the canvas ends up at world scale s: s = 2
            // under a parent scaled by 4 needs 0.5. A zero parent scale leaves s as it is.
            Vec3 ps = p->lossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            Vec3 want{div(s, ps.x), div(s, ps.y), div(s, ps.z)};
            if (!(t->localScale() == want)) t->SetLocalScale(want);
        }
        appliedLocal_ = Vec2(t->localPosition());
        seenParent_ = p;
        seenParentVersion_ = 0;
        initialized_ = true;
        dirty_ = false;
        return;
    }

    uint64_t pv = prt ? prt->rectVersion_ : 0;
    Vec2 local{lp.x, lp.y};
    // Nothing to do unless a setter ran, the parent or its rectangle changed, or the Transform was
    // moved since the last write.
    if (!dirty_ && initialized_ && p == seenParent_ && pv == seenParentVersion_ && local == appliedLocal_) return;

    Rect parent = ParentRectLocal();
    Vec2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
    // The point the anchored position is measured from, in the parent's space: the pivot's share
    // of the way between the anchors. A parent from -100 to 100 with anchors 0 and 1 and pivot 0.5
    // gives -100 + 200 * 0.5 = 0.
    Vec2 anchorRef = pmin + Mul(psize, anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
    if (!initialized_) {
        // A fresh object starts on its anchors; one that was already placed stays where it is.
        if (!(local == Vec2{})) anchoredPosition_ = local - anchorRef;
        initialized_ = true;
    } else if (!dirty_ && !(local == appliedLocal_)) {
        // Someone moved the Transform itself (a tween, SetParent keeping the world position): the Transform's
        // position is the truth and the anchored position follows it.
        anchoredPosition_ = local - anchorRef;
    }
    // sizeDelta is added to the span between the anchors: parent width 200, anchors 0 and 1 and
    // delta -20 give 180. With equal anchors it is the size itself.
    Vec2 size = Mul(psize, anchorMax_ - anchorMin_) + sizeDelta_;
    Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    bool changed = !(r == rect_);
    rect_ = r;
    Vec2 want = anchorRef + anchoredPosition_;
    if (!(want == local)) t->SetLocalPosition({want.x, want.y, lp.z});
    appliedLocal_ = want;
    seenParent_ = p;
    seenParentVersion_ = pv;
    dirty_ = false;
    if (changed) {
        // Raised before the loop, so the children find a version they have not seen and do not
        // take the early exit. Their parent is current by now, so RefreshSelf is enough.
        ++rectVersion_;
        for (Transform* c : t->children())
            if (RectTransform* crt = c->gameObject()->GetComponent<RectTransform>()) crt->RefreshSelf();
    }
}

// While dirty_ is set, the stored fields win over the Transform's position. That is why setters
// call Refresh first: a move made from outside is absorbed into anchoredPosition_ before the flag
// would make it be overwritten.
void RectTransform::Apply() {
    dirty_ = true;
    RefreshSelf();
}

Vec2 RectTransform::sizeDelta() const {
    Refresh();
    return sizeDelta_;
}

Vec2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchoredPosition_;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Refresh();
    return {anchoredPosition_.x, anchoredPosition_.y, transform()->localPosition().z};
}

// Distance of the rect's lower-left corner from the lower anchor: anchored position 0, delta -20
// and pivot 0.5 give 10, an inset of 10.
Vec2 RectTransform::offsetMin() const {
    Refresh();
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    Refresh();
    return anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

Rect RectTransform::rect() const {
    Refresh();
    return rect_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Refresh();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Refresh();
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Refresh();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    Refresh();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Refresh();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Refresh();
    anchoredPosition_ = v;
    Apply();
}

// Depth takes no part in the rectangle, so z is written separately, after x and y have settled.
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    SetAnchoredPosition({v.x, v.y});
    Vec3 lp = transform()->localPosition();
    if (lp.z != v.z) transform()->SetLocalPosition({lp.x, lp.y, v.z});
}

// Moves the lower-left corner and keeps the upper-right one. With delta 100, position 0 and pivot
// 0.5 the offsets are -50 and 50; setting -30 makes the delta 80 and the position 10, so the upper
// offset stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Refresh();
    Vec2 offset = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vec2{1, 1} - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Refresh();
    Vec2 offset = v - (anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    Apply();
}

// Solves the size formula for the delta: to reach 150 in a parent 200 wide with anchors 0 and 1,
// the delta becomes -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Refresh();
    int a = static_cast<int>(axis);
    Rect parent = ParentRectLocal();
    Vec2 psize{parent.width, parent.height};
    At(sizeDelta_, a) = size - At(psize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    Apply();
}

// Pins both anchors of this axis to the edge and leaves the other axis alone. Right edge, inset
// 10, size 50 and pivot 0.5 give -10 - 25 = -35.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Refresh();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    At(anchoredPosition_, axis) = end ? -inset - size * (1.0f - At(pivot_, axis)) : inset + size * At(pivot_, axis);
    Apply();
}

// The pivot term keeps the margins equal for any pivot: inset 10 gives delta -20 and position 0 at
// pivot 0.5, or position 10 at pivot 0.
void RectTransform::StretchToParent(float inset) {
    Refresh();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-2 * inset, -2 * inset};
    anchoredPosition_ = Vec2{inset, inset} + Mul(sizeDelta_, pivot_);
    Apply();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    const Mat4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

// The axis-aligned bounds of the four corners, so a rotated rect yields a box larger than itself.
Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2& local) {
    if (!rect) return false;
    rect->Refresh();
    const Transform* t = rect->transform();
    Vec3 s = t->lossyScale();
    if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;  // collapsed: nothing can be inside
    Vec3 n = t->rotation() * Vec3::forward();
    if (std::fabs(n.z) < 1e-6f) return false;  // seen edge-on
    Vec3 p0 = t->position();
    // Screen coordinates serve as world x and y. This solves the rect's plane equation for z at
    // that point, so tilted rects are hit where they appear; without tilt it is simply p0.z.
    float z = p0.z - (n.x * (screen.x - p0.x) + n.y * (screen.y - p0.y)) / n.z;
    Vec3 l = t->InverseTransformPoint({screen.x, screen.y, z});
    local = {l.x, l.y};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

// The local point and rect() both have the pivot as origin, so they compare directly.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace tl
