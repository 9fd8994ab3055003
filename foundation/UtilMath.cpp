/*
 * Signed angles and linear range mapping; the mappings do not clamp, and the source range must not
 * have zero width.
 */
#include "foundation/UtilMath.h"

namespace OXUtils {

float UtilMath::Angle(const engine::Vector3& from, const engine::Vector3& to) {
    const float angle = engine::Vector3::Angle(from, to);
    // From (1,0,0) to (0,0,1) the cross product's y is -1, so the result is -90.
    return engine::Vector3::Cross(from, to).y < 0.0f ? -angle : angle;
}

float UtilMath::map01(float value, float min, float max) { return (value - min) / (max - min); }

float UtilMath::map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    // Mapping 5 from 0..10 to 20..40 gives 5 * 20 / 10 + 20 = 30.
    return (value - leftMin) * (rightMax - rightMin) / (leftMax - leftMin) + rightMin;
}

float UtilMath::map10(float value, float min, float max) { return 1.0f - (value - min) / (max - min); }

} // namespace OXUtils
