/*
 * Keeps each object's local position, rotation and scale and derives world values from the parent
 * chain. World setters convert into the parent's space and end in the local setters, which mark
 * the subtree dirty; the matrix is rebuilt only when next asked for. The hierarchy is recorded
 * twice, as raw pointers between transforms and as owning pointers in game objects or the engine's
 * root list, so reparenting and reordering must update both.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tl {

void Transform::MarkDirty() {
    worldDirty_ = true;
    ++version_;
    // Descendants cache matrices that include this one. Recursion does not stop at nodes already
    // dirty, so every version below rises on each change.
    for (Transform* c : children_) c->MarkDirty();
}

uint64_t Transform::version() const { return version_; }

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Renormalising stops drift from repeated products and keeps the unit length that
    // Quat::Inverse needs in SetRotation.
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // The parent refreshes itself first through the same call, so a clean node has only clean
        // ancestors. The parent goes on the left so that local values apply first.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a turned child under uneven
// scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // Solves parent * local = q for local, hence the inverse on the left.
    SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::World) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vec3 eulers, Space space) {
    Quat r = Quat::Euler(eulers);
    // Multiplying on the right turns about the object's own axes; on the left, about world axes.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 worldPosition, Vec3 worldUp) {
    Vec3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one name per level: "A/B" finds child A, then B among A's children. The first matching
// sibling wins with no backtracking, so a second A is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Counts the transform itself as its own child, which lets SetParent refuse self-parenting with
// the same test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    const auto& roots = Engine::Current().Roots(gameObject()->sceneHandle());
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

namespace {
// index is the final position, applied after removal: moving A to 2 in A,B,C,D leaves B,C,D and
// then gives B,C,A,D.
template <class V, class T>
void MoveTo(V& v, T item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    GameObject* pg = parent_->gameObject();
    MoveTo(parent_->children_, this, index);
    auto& owned = pg->children_;
    auto it = std::find_if(owned.begin(), owned.end(), [this](const auto& g) { return g.get() == gameObject(); });
    if (it != owned.end()) {
        // Ownership is taken out before the erase, which would otherwise destroy the game object.
        // The same clamp as in MoveTo keeps both lists in step.
        auto keep = std::move(*it);
        owned.erase(it);
        int i = std::clamp(index, 0, static_cast<int>(owned.size()));
        owned.insert(owned.begin() + i, std::move(keep));
    }
    ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    Engine& e = Engine::Current();
    // World values must be read before relinking, since they depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    GameObject* self = gameObject();

    std::unique_ptr<GameObject> owned;
    int scene = self->sceneHandle();
    if (parent_) {
        auto& kids = parent_->gameObject()->children_;
        auto it = std::find_if(kids.begin(), kids.end(), [self](const auto& k) { return k.get() == self; });
        owned = std::move(*it);
        kids.erase(it);
        parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
    } else {
        owned = e.ReleaseRoot(self);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        std::vector<GameObject*> all;
        owned->CollectSelfAndDescendants(all, true);
        // The whole subtree takes the new parent's scene, not just the moved object.
        for (GameObject* g : all) g->scene_ = newParent->gameObject()->sceneHandle();
        newParent->gameObject()->children_.push_back(std::move(owned));
    } else {
        // Something detached from a survivor moves to the active scene; anything else stays in its
        // own.
        e.AdoptRoot(std::move(owned), scene == Engine::kSurvivorScene ? e.activeSceneHandle() : scene);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // A zero parent scale keeps the world value instead of dividing: 6 over 2 gives 3, 6 over
        // 0 gives 6.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Needed when local values are kept, because no setter has then invalidated the matrices.
    MarkDirty();
    bool parentActive = newParent ? newParent->gameObject()->activeInHierarchy() : true;
    self->UpdateActiveInHierarchy(parentActive, true);
}

void Transform::DetachChildren() {
    // Iterates over a copy, as each SetParent call erases from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace tl
