#pragma once
#include "engine/input/TouchPhase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Touch queries over the fingers alone: no mouse, no on/off switch. Answers by touch index; an
// index outside the touches answers false or the zero vector.
class InputExtension {
public:
    InputExtension() = delete;

    static bool GetTouchDown(int nTouchIndex);
    static bool GetTouchPressed(int nTouchIndex);
    static bool GetTouchUp(int nTouchIndex);
    static bool GetTouchPhase(int nTouchIndex, engine::TouchPhase cPase);
    static engine::Vector3 GetTouchPosition(int nTouchIndex);
    static int GetTouchID(int nTouchIndex);
    // Index of the touch with that identifier; 0 (not -1) when no touch has it.
    static int GetTouchIndex(int nTouchID);
    // The inverse of the rotation that turns (0, 0, -1) into the present acceleration.
    static engine::Quaternion CalibrateAccelerometer();
    static engine::Vector3 FixAcceleration(const engine::Vector3& acceleration,
                                           const engine::Quaternion& calibrationQuaternion);
};
