/*
 * Keeps a tree of local positions, rotations and scales, and works out world values from it when
 * they are read. A write stores the local value and then stamps this transform and its descendants
 * that have children, which drops their kept world values; a childless transform compares stamps
 * with its parent on its next read instead. World reads recurse towards the root and keep most
 * results, and world writes are turned into local ones through the parent. Changes of the child
 * list go through NoteChildren, because both the stamping and the lazy reads rely on its flag and
 * count.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/SameBits.h"

namespace engine {

namespace {
Vector3 SafeInverse(const Vector3& s) {
    // A zero axis inverts to 0 instead of infinity, so scale (2, 0, 4) gives (0.5, 0, 0.25) and a
    // flattened axis maps back to 0.
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

uint64_t Transform::NextStamp() {
    static uint64_t stamp = 0;
    // The first stamp handed out is 1, which leaves 0 free to mean "none" in m_setUnder.
    return ++stamp;
}

void Transform::Stamp(bool shape) const {
    m_version = NextStamp();
    m_worldDirty = true;
    m_positionKnown = false;
    m_plainKnown = false;
    if (shape) {
        m_shapeVersion = m_version;
        m_rotationKnown = false;
    }
}

void Transform::TakeParentChange() const { Stamp(m_parent->m_shapeVersion > m_shapeVersion); }

void Transform::Invalidate(bool shape) {
    // A leaf's own stamp would hide a change of shape above it that it has not taken yet.
    if (!m_hasChildren && m_parent && m_parent->m_shapeVersion > m_shapeVersion) shape = true;
    Stamp(shape);
    // Stamped depth first, parents before their children; leaves are left to take the change
    // when read, so a holder of leaves (most objects) reads no child.
    if (m_branches == 0) return;
    for (Transform* c : m_children)
        if (c->m_hasChildren) c->Invalidate(shape);
}

void Transform::NoteChildren() {
    const bool has = !m_children.empty();
    if (has == m_hasChildren) return;
    // Must run while m_hasChildren is still false, since TakeParentMoves does nothing for a
    // transform with children and a pending parent change would be lost.
    if (has) TakeParentMoves();
    m_hasChildren = has;
    // An empty list is the one point where the count is known exactly, so any excess or saturation
    // is cleared here.
    if (!has) m_branches = 0;
    if (m_parent) {
        if (has) m_parent->AddBranch();
        else m_parent->RemoveBranch();
    }
}

void Transform::NoteRotationAndScale() {
    m_inverseRotationSet = false;
    // The w part is not looked at: with x, y and z all zero, a unit quaternion turns nothing
    // whether w is 1 or -1.
    m_rotated = m_localRotation.x != 0.0f || m_localRotation.y != 0.0f || m_localRotation.z != 0.0f;
    m_scaled = m_localScale != Vector3::One();
}

// A write that leaves the value as it is moves nothing, so nothing kept is stale.
void Transform::SetLocalPosition(const Vector3& p) {
    if (SameBits(p, m_localPosition)) return;
    m_localPosition = p;
    // Not a change of shape, so the kept world rotations here and below survive a plain move.
    Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    if (SameBits(q, m_localRotation)) return;
    m_localRotation = q;
    NoteRotationAndScale();
    Invalidate(true);
}
void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(s, m_localScale)) return;
    m_localScale = s;
    NoteRotationAndScale();
    Invalidate(true);
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    TakeParentMoves();
    if (m_worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        // The parent's matrix goes on the left, so a point passes through the local step first.
        // The reference returned is to the kept matrix, whose contents change when it is next
        // worked out after a move.
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::WorkOutPosition() const {
    // Needs a parent; position() answers for a root before it gets here.
    m_position = m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition);
    m_positionKnown = true;
}

const Quaternion& Transform::InverseLocalRotation() const {
    // Depends on the local rotation alone, so stamps leave it and only NoteRotationAndScale clears
    // it.
    if (!m_inverseRotationSet) {
        m_inverseRotation = Quaternion::Inverse(m_localRotation);
        m_inverseRotationSet = true;
    }
    return m_inverseRotation;
}

bool Transform::IsPlainChain() const {
    NoteChain();
    return m_plain;
}

void Transform::NoteChain() const {
    TakeParentMoves();
    if (m_plainKnown) return;
    // Every write to this transform or an ancestor stamps it anew, which forgets what it notes of
    // the chain.
    m_plainAbove = !m_parent || m_parent->IsPlainChain();
    // A child at (1, 0, 0) under a holder at the origin gets m_plainAbove true and m_plain false,
    // so InverseTransformPoint subtracts its position without climbing further.
    m_plain = m_plainAbove && !m_rotated && !m_scaled && SameBits(m_localPosition, Vector3());
    m_plainKnown = true;
}

void Transform::SetPosition(const Vector3& p) {
    if (!m_parent) {
        SetLocalPosition(p);
        return;
    }
    // The same place under a parent that has not moved comes to the same local position.
    const uint64_t under = m_parent->version();
    // Stamps are unique across transforms, so a change of parent misses here just as a move of the
    // parent does. With an unrotated, unscaled parent at (10, 0, 0), asking for (12, 0, 0) keeps
    // (2, 0, 0) as the local result.
    if (m_setUnder != under || !SameBits(p, m_setWorld)) {
        m_setWorld = p;
        m_setLocal = m_parent->InverseTransformPoint(p);
        m_setUnder = under;
    }
    SetLocalPosition(m_setLocal);
}

void Transform::WorkOutRotation() const {
    m_rotation = m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
    m_rotationKnown = true;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    // Multiplies the scales axis by axis and ignores rotations between levels, so the skew of a
    // rotated child under an uneven scale does not show. Nothing is kept: each call walks to the
    // root.
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Exact inverse of TRS chains without a general matrix inverse; no rotation and unit scale
    // (the common case) are skipped, which changes nothing in the result.
    // Steps of a plain chain (p - +0) change nothing and are left out.
    NoteChain();
    if (m_plain) return p;
    // The parent is non-null on the recursive branch, because NoteChain sets m_plainAbove for a
    // root.
    const Vector3 local = m_plainAbove ? p : m_parent->InverseTransformPoint(p);
    // Undoes the local steps in reverse: move, then turn, then scale. With position (1, 0, 0), no
    // rotation and scale 2, the point (5, 0, 0) becomes (4, 0, 0) and then (2, 0, 0).
    Vector3 d = local - m_localPosition;
    if (m_rotated) d = InverseLocalRotation() * d;
    if (m_scaled) d = Vector3::Scale(d, SafeInverse(m_localScale));
    return d;
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // Both branches add in world space. A local delta is turned by the world rotation but not
    // scaled, so its length stays in world units.
    if (worldSpace) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(m_localRotation * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // A target at this very position gives no direction, and the rotation stays as it is.
    if (dir.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: '" + newParent->name() + "' is inside '" + name() + "'", gameObject());
        return;
    }
    // The world values are kept only when asked to.
    const bool stays = worldPositionStays;
    // Read before m_parent changes, as these values come from the old chain.
    const Vector3 wp = stays ? position() : Vector3();
    const Quaternion wr = stays ? rotation() : Quaternion::Identity();
    const Vector3 ws = stays ? lossyScale() : Vector3::One();
    if (m_parent) m_parent->RemoveChild(this);
    m_parent = newParent;
    if (newParent) {
        newParent->m_children.push_back(this);
        if (m_hasChildren) newParent->AddBranch();
        newParent->NoteChildren();
    }
    if (stays) {
        // The fields are written directly so that the single Invalidate below stamps the whole
        // change once. A child at world (5, 0, 0) joining an unrotated, unscaled parent at (2, 0,
        // 0) gets local (3, 0, 0).
        m_localPosition = newParent ? newParent->InverseTransformPoint(wp) : wp;
        m_localRotation = newParent ? Quaternion::Inverse(newParent->rotation()) * wr : wr;
        m_localScale = newParent ? Vector3::Scale(ws, SafeInverse(newParent->lossyScale())) : ws;
        NoteRotationAndScale();
    }
    Invalidate(true);
    // Comes last, when the links, local values and stamps are already settled.
    if (GameObject* go = gameObject()) go->OnParentChanged();
}

void Transform::RemoveChild(Transform* child) {
    // A child is listed once; the last ones added are the likeliest to leave (a pool's objects).
    const auto it = std::find(m_children.rbegin(), m_children.rend(), child);
    if (it != m_children.rend()) {
        // A reverse iterator's base() lies one past its element, so stepping on first yields the
        // forward iterator to the child itself. The child's m_parent is left for the caller to
        // set.
        m_children.erase(std::next(it).base());
        if (child->m_hasChildren) RemoveBranch();
    }
    NoteChildren();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild: index " + std::to_string(index) + " out of range", gameObject());
        return nullptr;
    }
    return m_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index counts places among the other siblings. With three
    // children, SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(m_parent->childCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as its own child; a null ancestor gives false.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->gameObject()->name() == part) {
                // The first match in sibling order is final: if two children are named "Body" and
                // only the second holds "Head", "Body/Head" finds nothing.
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null, while a trailing slash is ignored.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::FindDeep(std::string_view n) const {
    for (Transform* c : m_children) {
        if (c->gameObject()->name() == n) return c;
        // Each child's subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (Transform* t = c->FindDeep(n)) return t;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent removes each child from m_children, so the loop needs its own copy of the list.
    auto copy = m_children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

} // namespace engine
