#pragma once

#include "engine/math/Keyframe.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A piecewise cubic Hermite curve through keyframes sorted by time. Outside the key range the
// pre/post wrap modes apply. Keys given to the constructor with equal times are kept in order
// (a jump: the later one's value applies from that time on).
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Value at time t. No keys gives 0; one key gives its value everywhere. Between keys k0 and
    // k1: cubic Hermite with k0.outTangent and k1.inTangent; an infinite tangent holds k0's value.
    float Evaluate(float t) const;
    // The same value, with the key search starting from `cursor`: the caller's memo of the segment
    // the last call used (any value is safe; 0 to start). Playback moving forward stays in the same
    // segment or enters the next, so the search is then a check or two instead of a bisection.
    float Evaluate(float t, uint32_t& cursor) const;
    // Inserts the key in time order and returns its index; a key at an existing time is
    // rejected with -1.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index (re-sorting) and returns its new index; -1 (and no change) when
    // index is out of range or another key has that time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }
    // Sets the key's in and out tangents to (1 - weight) * slope from the previous key +
    // weight * slope to the next key (0.5 = the even average). An end key takes its one
    // neighbour's slope; out-of-range index does nothing.
    void SmoothTangents(int index, float weight);

    // Time of the first and last key (0 when empty).
    float startTime() const;
    float endTime() const;

    // A straight line from (t0, v0) to (t1, v1); a zero-length span gives one key holding v1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat tangents (zero span: one key holding v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    // t mapped into the key range by the wrap modes; false (with the value in `held`) when the
    // answer needs no segment (no keys, one key, or clamped past an end).
    bool WrapIntoRange(float& t, float& held) const;
    // Index of the first key after t (keys.size() when none), the end of t's segment.
    size_t NextKey(float t) const;
    bool IsNextKey(size_t next, float t) const;
    float EvaluateSegment(float t, size_t next) const;
    void SortKeys();
};

} // namespace engine
