#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of an object, relative to its parent. Every object has exactly one,
// made with it. Children are kept in order.
class alignas(64) Transform final : public Component {
public:
    Transform() = default;

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // Kept until this transform or an ancestor moves.
    Vector3 position() const {
        if (!m_parent) return m_localPosition;
        TakeParentMoves();
        if (!m_positionKnown) WorkOutPosition();
        return m_position;
    }
    void SetPosition(const Vector3& p);
    // Kept until the rotation of this transform or an ancestor changes, or one is re-parented.
    Quaternion rotation() const {
        TakeParentMoves();
        if (!m_rotationKnown) WorkOutRotation();
        return m_rotation;
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    // Kept until this transform or an ancestor moves.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // Re-parents, keeping the world position, rotation and scale when asked (the default) or the
    // local ones. A parent inside this object's own subtree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    // Makes room for this many children in all, so that children joining up to then allocate nothing.
    void ReserveChildren(size_t count) { m_children.reserve(count); }
    bool ChildrenFull() const { return m_children.size() == m_children.capacity(); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // A child by name, or a path of names separated by '/' ("Body/Head"); null when missing.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name.
    Transform* FindDeep(std::string_view name) const;
    void DetachChildren();

    // Changes whenever this transform or an ancestor moves (for caches). Versions are stamps
    // from one counter for all transforms, so no two states of any transforms share one.
    uint64_t version() const {
        TakeParentMoves();
        return m_version;
    }
    // Changes whenever the rotation or scale of this transform or an ancestor changes or one of
    // them is re-parented (a stamp of the same counter, taken with version()): what depends only on
    // the world rotation and scale holds while it stays, however the transforms move.
    uint64_t shapeVersion() const {
        TakeParentMoves();
        return m_shapeVersion;
    }

private:
    friend class GameObject;
    friend class World;
    static uint64_t NextStamp();
    // Stamps this transform and the transforms with children below it; `shape`: their rotation or
    // scale changed too. A transform without children is stamped when it is next read (see
    // TakeParentMoves), so a move touches none of its leaves.
    void Invalidate(bool shape = false);
    // A new stamp that drops every kept world value (the world rotation too when `shape`).
    void Stamp(bool shape) const;
    // Stamps and versions only grow, and a transform with children is stamped after its parent
    // whenever the parent is: so a leaf whose parent holds a newer stamp than its own has not yet
    // taken the parent's last change, and takes it now (a change of shape when the parent's shape
    // stamp is newer than its own).
    void TakeParentMoves() const {
        if (!m_hasChildren && m_parent && m_parent->m_version > m_version) TakeParentChange();
    }
    void TakeParentChange() const;
    // The count of children with children of their own, which never falls below the true count
    // (a child destroyed away is not taken off it until the list is empty); it stays at
    // kManyBranches once it gets there.
    static constexpr uint16_t kManyBranches = UINT16_MAX;
    void AddBranch() {
        if (m_branches != kManyBranches) ++m_branches;
    }
    void RemoveBranch() {
        if (m_branches != kManyBranches && m_branches > 0) --m_branches;
    }
    // Brings m_rotated and m_scaled in line with the local rotation and scale.
    void NoteRotationAndScale();
    void RemoveChild(Transform* child);
    // Brings m_hasChildren (and the parent's count of children with children) in line with the
    // child list, after every change of its length; a leaf that gains a child takes its parent's
    // changes first, as from then on its parent stamps it along with itself.
    void NoteChildren();
    void WorkOutPosition() const;
    void WorkOutRotation() const;
    // The inverse of the local rotation, worked out when first needed after a rotation write.
    const Quaternion& InverseLocalRotation() const;
    // This transform and every ancestor sit at +0 with no rotation and unit scale (a holder at the
    // origin): a point is its own local position under it, bit for bit.
    bool IsPlainChain() const;
    // Brings m_plain and m_plainAbove in line with the chain.
    void NoteChain() const;

    // The fields are laid out by use, in 64-byte lines (the class is aligned to one): the first
    // holds what a read of the world position or a version and a stamp touch (the first fields
    // sit in the tail of Component's line), the first two all that a move (SetPosition,
    // SetLocalPosition) and a child's move under this transform read; the third the world matrix;
    // the fourth the rest of the local shape and the world rotation; the last the child list.
    // line 1
    Transform* m_parent = nullptr;
    mutable uint64_t m_version = NextStamp();
    mutable uint64_t m_shapeVersion = m_version;
    // The world position, while m_positionKnown.
    mutable Vector3 m_position;
    uint16_t m_branches = 0;
    // Kept values that hold until the next stamp (m_rotationKnown: the next stamp of shape).
    mutable bool m_worldDirty : 1 = true;
    mutable bool m_positionKnown : 1 = false;
    mutable bool m_rotationKnown : 1 = false;
    // Whether the chain is plain from here up, and from the parent up, while m_plainKnown.
    mutable bool m_plainKnown : 1 = false;
    mutable bool m_plain : 1 = false;
    mutable bool m_plainAbove : 1 = false;
    // Mirrors !m_children.empty(), so a stamp need not read the child list of a leaf.
    bool m_hasChildren : 1 = false;
    // The local rotation turns (has an axis part) / the local scale is not one: the steps
    // InverseTransformPoint cannot skip.
    bool m_rotated : 1 = false;
    bool m_scaled : 1 = false;
    mutable bool m_inverseRotationSet : 1 = false;
    // line 2
    // The last SetPosition: the world position asked for and the local position it came to, which
    // hold while the parent's version is still m_setUnder (0: none).
    uint64_t m_setUnder = 0;
    Vector3 m_localPosition;
    Vector3 m_setWorld;
    Vector3 m_setLocal;
    mutable Quaternion m_inverseRotation;
    // line 3
    alignas(64) mutable Matrix4x4 m_world;
    // line 4
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    // The world rotation, while m_rotationKnown.
    mutable Quaternion m_rotation;
    // line 5
    alignas(64) std::vector<Transform*> m_children;
};

} // namespace engine
