#pragma once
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
        if (m_positionAt != m_version) WorkOutPosition();
        return m_position;
    }
    void SetPosition(const Vector3& p);
    // Kept until the rotation of this transform or an ancestor changes, or one is re-parented.
    Quaternion rotation() const {
        if (m_rotationAt != m_shapeVersion) WorkOutRotation();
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
    uint64_t version() const { return m_version; }
    // Changes whenever the rotation or scale of this transform or an ancestor changes or one of
    // them is re-parented (a stamp of the same counter, taken with version()): what depends only on
    // the world rotation and scale holds while it stays, however the transforms move.
    uint64_t shapeVersion() const { return m_shapeVersion; }

private:
    friend class GameObject;
    friend class World;
    static uint64_t NextStamp();
    // Stamps this transform and its subtree; `shape`: their rotation or scale changed too.
    void Invalidate(bool shape = false);
    // Brings m_rotated and m_scaled in line with the local rotation and scale.
    void NoteRotationAndScale();
    void RemoveChild(Transform* child);
    // Brings m_hasChildren in line with the child list, after every change of its length.
    void NoteChildren() { m_hasChildren = !m_children.empty(); }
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
    // holds what a read of the world position and a stamp of a child touch, the first two all that
    // a move (SetPosition, SetLocalPosition) does; the third the world matrix; the fourth what
    // bringing a point under this transform reads; the last the rest. The first fields sit in the
    // tail of Component's line.
    // line 1
    mutable bool m_worldDirty = true;
    // Mirrors !m_children.empty(), so a stamp need not read the child list of a leaf.
    bool m_hasChildren = false;
    // The local rotation turns (has an axis part) / the local scale is not one: the steps
    // InverseTransformPoint cannot skip.
    bool m_rotated = false;
    bool m_scaled = false;
    // The world position at the version m_positionAt (0: not worked out).
    mutable Vector3 m_position;
    Transform* m_parent = nullptr;
    uint64_t m_version = NextStamp();
    mutable uint64_t m_positionAt = 0;
    // line 2
    // The last SetPosition: the world position asked for and the local position it came to, which
    // hold while the parent's version is still m_setUnder (0: none).
    uint64_t m_setUnder = 0;
    Vector3 m_localPosition;
    Vector3 m_setWorld;
    Vector3 m_setLocal;
    Quaternion m_localRotation;
    // line 3
    alignas(64) mutable Matrix4x4 m_world;
    // line 4
    // The world rotation at the shape version m_rotationAt (0: not worked out).
    mutable Quaternion m_rotation;
    mutable Quaternion m_inverseRotation;
    Vector3 m_localScale = Vector3::One();
    mutable uint64_t m_plainAt = 0;
    // At the version m_plainAt (0: not noted since): whether the chain is plain from here up, and
    // from the parent up.
    mutable bool m_plain = false;
    mutable bool m_plainAbove = false;
    mutable bool m_inverseRotationSet = false;
    // line 5
    uint64_t m_shapeVersion = m_version;
    mutable uint64_t m_rotationAt = 0;
    std::vector<Transform*> m_children;
};

} // namespace engine
