/*
 * Sums weighted curve samples per object, property and component, then mixes each sum with the
 * current value and writes it back. A frame runs Begin, any number of Add calls, then Apply, which
 * also empties the entries. Components of one vector or colour are handled as a group, so the
 * property is read once and written at most once per group. Entries hold plain pointers to
 * transforms and material names, so both must outlive Apply. The memory of written Euler angles is
 * kept from frame to frame.
 */
#include "engine/render/AnimationPose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kActiveThreshold = 0.5f;
constexpr int kColorChannels = 4;
constexpr int kAxes = 3;
} // namespace

void AnimationPose::Begin() { m_entries.clear(); }

void AnimationPose::Add(Transform* target, const AnimationClipCurve& binding, float value, float weight) {
    // Written as a negated comparison so that a NaN weight is dropped along with zero and negative
    // ones.
    if (!target || !(weight > 0.0f)) return;
    for (Entry& e : m_entries) {
        // The property is compared first, so a null name here means that neither side is a
        // material property and there is no name to compare.
        if (e.target == target && e.property == binding.target && e.component == binding.component &&
            (!e.materialProperty || *e.materialProperty == binding.materialProperty)) {
            e.sum += value * weight;
            e.weight += weight;
            return;
        }
    }
    Entry e;
    e.target = target;
    e.property = binding.target;
    e.component = binding.component;
    const bool material =
        binding.target == AnimatedProperty::MaterialColor || binding.target == AnimatedProperty::MaterialFloat;
    // Points into the caller's binding instead of copying the string, which avoids an allocation
    // per curve but ties the entry to that binding's lifetime.
    e.materialProperty = material ? &binding.materialProperty : nullptr;
    e.sum = value * weight;
    e.weight = weight;
    m_entries.push_back(e);
}

float AnimationPose::Blend(const Entry& e, float current) {
    // At full weight this is an average: values 2 and 4 at weights 0.5 and 1.5 give 7 / 2 = 3.5.
    // Below it the current value fills the gap: 10 at weight 0.25 over a current 2 gives 2.5 + 1.5
    // = 4.
    if (e.weight >= kFullWeight) return e.sum / e.weight;
    return e.sum + (1.0f - e.weight) * current;
}

// The component is left out on purpose, so that x, y and z of one property fall together. Colours
// also compare names, since one material can have several animated colours.
bool AnimationPose::SameGroup(const Entry& a, const Entry& b) const {
    if (a.target != b.target || a.property != b.property) return false;
    if (a.property == AnimatedProperty::MaterialColor) return *a.materialProperty == *b.materialProperty;
    return true;
}

// The returned pointer is into `m_memo` and does not survive an insertion that makes the vector
// grow.
AnimationPose::EulerMemo* AnimationPose::FindMemo(Transform* t) {
    for (EulerMemo& m : m_memo)
        if (m.target.Get() == t) return &m;
    return nullptr;
}

void AnimationPose::Reserve(size_t curves) {
    if (m_entries.capacity() < curves) m_entries.reserve(curves);
    if (m_memo.capacity() < curves) m_memo.reserve(curves);
}

void AnimationPose::RememberEuler(Transform* t, const Vector3& euler) {
    EulerMemo* slot = nullptr;
    for (EulerMemo& m : m_memo) {
        Transform* held = m.target.Get();
        // The search goes on past a free slot, because the object's own memo may come later and
        // taking the free one early would leave two memos for it.
        if (held == t) {
            slot = &m;
            break;
        }
        if (!held && !slot) slot = &m; // reuse the slot of a freed object
    }
    if (!slot) {
        m_memo.push_back(EulerMemo{});
        slot = &m_memo.back();
    }
    slot->target = Handle<Transform>(t);
    // Read back from the transform, so this must run after the angles are set; later frames
    // compare against the rotation the transform itself reports.
    slot->written = t->localRotation();
    slot->euler = euler;
}

void AnimationPose::ApplyVector(size_t first) {
    const Entry& head = m_entries[first];
    Transform* t = head.target;
    Vector3 v;
    // The angles last written to the object stand for its rotation while that has not changed.
    EulerMemo* memo = nullptr;
    switch (head.property) {
    case AnimatedProperty::LocalPosition: v = t->localPosition(); break;
    case AnimatedProperty::LocalEulerAngles:
        memo = FindMemo(t);
        // If something else has turned the object since, the remembered angles no longer describe
        // it and the transform's own reading is used.
        if (memo && !(t->localRotation() == memo->written)) memo = nullptr;
        v = memo ? memo->euler : t->localEulerAngles();
        break;
    default: v = t->localScale(); break;
    }
    for (size_t i = first; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.done || !SameGroup(head, e) || e.component < 0 || e.component >= kAxes) continue;
        // Each component blends with its own current value, and axes without a curve keep what was
        // read above.
        v[e.component] = Blend(e, v[e.component]);
        e.done = true;
    }
    switch (head.property) {
    case AnimatedProperty::LocalPosition: t->SetLocalPosition(v); break;
    case AnimatedProperty::LocalEulerAngles:
        // The same angles onto the very rotation they were written as would change nothing.
        if (memo && SameBits(v, memo->euler) && SameBits(t->localRotation(), memo->written)) break;
        t->SetLocalEulerAngles(v);
        RememberEuler(t, v);
        break;
    default: t->SetLocalScale(v); break;
    }
}

void AnimationPose::ApplyColor(size_t first) {
    const Entry& head = m_entries[first];
    Renderer* r = head.target->gameObject()->GetComponent<Renderer>();
    if (!r) {
        // The whole group is marked done, so that its other channels do not each repeat the failed
        // renderer lookup.
        for (size_t i = first; i < m_entries.size(); ++i)
            if (SameGroup(head, m_entries[i])) m_entries[i].done = true;
        return;
    }
    const auto& mat = r->material();
    Color c = mat->GetColor(*head.materialProperty);
    // An array lets the component index pick the channel; channels without a curve are written
    // back as read.
    float channels[kColorChannels] = {c.r, c.g, c.b, c.a};
    for (size_t i = first; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.done || !SameGroup(head, e) || e.component < 0 || e.component >= kColorChannels) continue;
        channels[e.component] = Blend(e, channels[e.component]);
        e.done = true;
    }
    mat->SetColor(*head.materialProperty, Color(channels[0], channels[1], channels[2], channels[3]));
}

// Entries are visited in the order they were added. The first one of a group handles the rest, so
// with x, y and z queued the first call writes all three and the other two are skipped as done.
void AnimationPose::Apply() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.done) continue;
        switch (e.property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalEulerAngles:
        case AnimatedProperty::LocalScale: ApplyVector(i); break;
        case AnimatedProperty::MaterialColor: ApplyColor(i); break;
        case AnimatedProperty::MaterialFloat: {
            e.done = true;
            if (Renderer* r = e.target->gameObject()->GetComponent<Renderer>()) {
                const auto& mat = r->material();
                mat->SetFloat(*e.materialProperty, Blend(e, mat->GetFloat(*e.materialProperty)));
            }
            break;
        }
        case AnimatedProperty::Active: {
            e.done = true;
            GameObject* go = e.target->gameObject();
            const float current = go->activeSelf() ? 1.0f : 0.0f;
            // The flag blends as 1 or 0: on an active object, a curve value of 0 at weight 0.4
            // leaves 0.6 and it stays on, while at weight 0.5 the result is 0.5, which is not
            // above the threshold, and it goes off.
            const bool on = Blend(e, current) > kActiveThreshold;
            if (on != go->activeSelf()) go->SetActive(on);
            break;
        }
        }
    }
    m_entries.clear();
}

} // namespace engine
