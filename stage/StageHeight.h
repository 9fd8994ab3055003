#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// The drawn height of things standing on the stage, from their depth, through the scene's
// HelperClass; without one, through HelperClass's default values.
class StageHeight {
public:
    StageHeight() = delete;

    // Sets the position's height from its depth.
    static void CalcPosY(engine::Vector3& vPos);
    static engine::Vector3 WithPosY(engine::Vector3 vPos);
    // Moves the object (world position) to the height its depth gives.
    static void CalcPosY(engine::Transform& lTransform);
    // The scene's TOW_DEF_MIN_Y and TOW_DEF_MAX_Y (their defaults without a HelperClass).
    static float MinY();
    static float MaxY();
};
