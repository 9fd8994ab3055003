/*
 * Evaluates a curve through time-sorted keys, joining neighbours with cubic segments shaped by
 * their tangents. Evaluation first brings the time into the key range or settles on a held value,
 * then finds the first key after that time and blends it with the key before. The search relies on
 * the keys being sorted: the constructor sorts them, and AddKey and MoveKey insert at the right
 * place. Editing keys directly calls for SortKeys before the next evaluation.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Slope between two keys; 0 when they share a time.
float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { SortKeys(); }

// Stable, so keys that share a time keep their given order.
void AnimationCurve::SortKeys() { std::stable_sort(keys.begin(), keys.end(), EarlierKey); }

float AnimationCurve::startTime() const { return keys.empty() ? 0.0f : keys.front().time; }

float AnimationCurve::endTime() const { return keys.empty() ? 0.0f : keys.back().time; }

// True means t is ready for a segment lookup; false means `held` is the final value and t must not
// be used. Empty curves stop here with 0, so the code after it can rely on at least one key.
bool AnimationCurve::WrapIntoRange(float& t, float& held) const {
    if (keys.empty()) {
        held = 0.0f;
        return false;
    }
    if (keys.size() == 1) {
        held = keys.front().value;
        return false;
    }
    const float start = startTime();
    const float end = endTime();
    const float span = end - start;
    // The end itself counts as inside, so even a looping curve gives its last key's value there,
    // not its first.
    if (t < start || t > end) {
        const bool before = t < start;
        const WrapMode mode = before ? preWrapMode : postWrapMode;
        // All keys share one time, so there is no length to repeat over.
        if (span <= 0.0f) {
            held = before ? keys.front().value : keys.back().value;
            return false;
        }
        switch (mode) {
        // Wrapping works on the offset from the first key, so curves need not start at 0: with
        // keys from 1 to 3 and t = 6, the offset is 5 and the span 2.
        case WrapMode::Loop: t = start + Mathf::Repeat(t - start, span); break;
        case WrapMode::PingPong: t = start + Mathf::PingPong(t - start, span); break;
        case WrapMode::Once:
        case WrapMode::ClampForever: held = before ? keys.front().value : keys.back().value; return false;
        }
    }
    return true;
}

float AnimationCurve::Evaluate(float t) const {
    float held = 0.0f;
    if (!WrapIntoRange(t, held)) return held;
    return EvaluateSegment(t, NextKey(t));
}

// Gives the same result as the plain overload but remembers the segment. It tries the stored
// index, then the following one, and only then searches, which suits time that advances in small
// steps. A stale cursor is harmless because IsNextKey checks it; a held value leaves it unchanged.
float AnimationCurve::Evaluate(float t, uint32_t& cursor) const {
    float held = 0.0f;
    if (!WrapIntoRange(t, held)) return held;
    size_t next = cursor;
    if (!IsNextKey(next, t)) next = IsNextKey(next + 1, t) ? next + 1 : NextKey(t);
    cursor = static_cast<uint32_t>(next);
    return EvaluateSegment(t, next);
}

// Index of the first key strictly after t. With keys at 0, 1 and 2, t = 1 gives 2 and t = 2 gives
// 3, one past the end.
size_t AnimationCurve::NextKey(float t) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return static_cast<size_t>(next - keys.begin());
}

// Exactly when the bisection would find `next`: keys before it are at or before t, keys from it on
// after t (t a NaN fits no index but the end's, and the bisection finds the end for it).
bool AnimationCurve::IsNextKey(size_t next, float t) const {
    const size_t n = keys.size();
    if (next > n) return false;
    if (next > 0 && !(keys[next - 1].time <= t)) return false;
    return next == n || t < keys[next].time;
}

float AnimationCurve::EvaluateSegment(float t, size_t next) const {
    if (next == keys.size()) return keys.back().value;
    if (next == 0) return keys.front().value;
    const Keyframe& k0 = keys[next - 1];
    const Keyframe& k1 = keys[next];
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // An infinite tangent makes a step: hold the left value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // Cubic Hermite blend, with s running from 0 to 1. Tangents are slopes per unit of time, hence
    // the factor dt. From value 0 at time 0 to 10 at time 2 with zero tangents, t = 0.5 gives s =
    // 0.25, h01 = 0.15625 and the result 1.5625.
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Returns the new key's index, or -1 without any change when a key already has exactly that time.
int AnimationCurve::AddKey(const Keyframe& key) {
    for (const Keyframe& k : keys)
        if (k.time == key.time) return -1;
    auto pos = std::upper_bound(keys.begin(), keys.end(), key, EarlierKey);
    pos = keys.insert(pos, key);
    return static_cast<int>(pos - keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    const Keyframe old = keys[static_cast<size_t>(index)];
    // Removed before adding, so a key that keeps its time does not collide with itself. If another
    // key holds the new time, the old key goes back to its index.
    keys.erase(keys.begin() + index);
    const int added = AddKey(key);
    if (added < 0) {
        keys.insert(keys.begin() + index, old);
        return -1;
    }
    return added;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length() || keys.size() < 2) return;
    const size_t i = static_cast<size_t>(index);
    float tangent = 0.0f;
    if (i == 0) {
        tangent = Slope(keys[0], keys[1]);
    } else if (i + 1 == keys.size()) {
        tangent = Slope(keys[i - 1], keys[i]);
    } else {
        // Weight 0 takes the left slope and 1 the right; slopes 1 and 3 with weight 0.5 give 2.
        // End keys have one neighbour and ignore the weight.
        tangent = (1.0f - weight) * Slope(keys[i - 1], keys[i]) + weight * Slope(keys[i], keys[i + 1]);
    }
    keys[i].inTangent = tangent;
    keys[i].outTangent = tangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // A single key avoids dividing by zero below; the later value wins.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    // Two keys, not one, so that startTime and endTime still span t0 to t1.
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

} // namespace engine
