#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

// One node of a path spline: a control point, its tangent, the length of the segment that starts
// at it and that segment's cubic as coefficients (column 0 the cube term, 1 the square term, 2 the
// linear term, 3 the constant; the fourth row is 0). The last node of a spline has no segment: its
// distance is 0 and its matrix unused.
struct RNSData {
    engine::Vector3 position;
    engine::Vector3 velocity;
    float distance = 0.0f;
    engine::Matrix4x4 matrix;
};
