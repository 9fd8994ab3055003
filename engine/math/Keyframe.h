#pragma once

namespace engine {

// One key of an AnimationCurve: a value at a time with incoming and outgoing slopes
// (value units per time unit).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float inT = 0.0f, float outT = 0.0f)
        : time(t), value(v), inTangent(inT), outTangent(outT) {}
};

// How a curve or clip behaves outside its key range. Once and ClampForever hold the end value,
// Loop repeats, PingPong mirrors back and forth.
enum class WrapMode { Once, Loop, PingPong, ClampForever, Default = Once, Clamp = Once };

} // namespace engine
