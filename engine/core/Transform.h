/*
 * Keeps an object's pose relative to its parent and offers the same pose in world space, together
 * with the links to parent and children. The local position, rotation and scale are the stored
 * state; a world matrix is cached beside them with a stale flag, and a version number lets other
 * code notice movement. The Euler, axis and direction helpers hold nothing of their own: they read
 * through the rotation or the world matrix and write through SetLocalRotation or SetRotation.
 */
#pragma once
// Position, rotation and scale of a game object, local to its parent, and the hierarchy itself.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tl {

enum class Space { World, Self };

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

    const Mat4& localToWorldMatrix() const;
    // Inverts the matrix anew on each call, so a loop that converts many points should keep the
    // result rather than call InverseTransformPoint repeatedly.
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    // Uses the rotation alone, so scale and position have no effect and a unit vector stays unit
    // length; TransformVector goes through the matrix instead.
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Quat::Inverse(rotation()) * d; }
    Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulers, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldPosition, Vec3 worldUp = Vec3::up());
    // The target must not be null, as its position is read at once; it is sampled a single time,
    // not followed.
    void LookAt(const Transform* target, Vec3 worldUp = Vec3::up()) { LookAt(target->position(), worldUp); }

    // Hierarchy. Children are owned by their parent's game object.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // "a/b/c" below this transform, inactive ones too
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // This is the live list, so copy it before reparenting or detaching inside a loop over it.
    const std::vector<Transform*>& children() const { return children_; }

    // Bumped whenever this transform or an ancestor moves; cheap change detection for renderers.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Mutable so that const readers such as localToWorldMatrix can refresh the cache.
    mutable Mat4 world_{};
    mutable bool worldDirty_ = true;
    uint64_t version_ = 0;
};

}  // namespace tl
