#pragma once
#include "engine/math/Vector3.h"

// One node of a segment spline (SNS): its control point, its tangent and the length of the
// segment that starts at it (0 for the last node).
struct SNSData {
    engine::Vector3 position;
    engine::Vector3 velocity;
    float distance = 0.0f;
};
