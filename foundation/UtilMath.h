#pragma once
#include "engine/math/Vector3.h"

namespace OXUtils {

// Angle and range mapping functions.
class UtilMath {
public:
    UtilMath() = delete;

    // The angle in degrees between the vectors, negative when the y component of from x to is
    // negative (a signed turn about the vertical axis).
    static float Angle(const engine::Vector3& from, const engine::Vector3& to);
    // (value - min) / (max - min).
    static float map01(float value, float min, float max);
    // (value - leftMin) x (rightMax - rightMin) / (leftMax - leftMin) + rightMin.
    static float map(float value, float leftMin, float leftMax, float rightMin, float rightMax);
    // 1 - (value - min) / (max - min).
    static float map10(float value, float min, float max);
};

} // namespace OXUtils
