/*
 * Answers touch questions by asking the engine's Input afresh, so nothing is remembered between
 * calls. A range test guards the phase and position queries; the two accelerometer calls are
 * passed straight on to HelperClass. An index is a place in the current touch list, while an
 * identifier stays with its finger, so code that follows one finger keeps the identifier and turns
 * it into an index when it asks.
 */
#include "gui/InputExtension.h"

#include "engine/input/Input.h"
#include "foundation/HelperClass.h"

using engine::Input;
using engine::TouchPhase;

namespace {
bool InRange(int index) { return index >= 0 && index < Input::touchCount(); }
} // namespace

bool InputExtension::GetTouchDown(int nTouchIndex) { return GetTouchPhase(nTouchIndex, TouchPhase::Began); }

bool InputExtension::GetTouchPressed(int nTouchIndex) {
    if (!InRange(nTouchIndex)) return false;
    const TouchPhase p = Input::GetTouch(nTouchIndex).phase;
    // The landing frame is still Began, so it counts as down but not yet as pressed.
    return p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

bool InputExtension::GetTouchUp(int nTouchIndex) {
    if (!InRange(nTouchIndex)) return false;
    const TouchPhase p = Input::GetTouch(nTouchIndex).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

bool InputExtension::GetTouchPhase(int nTouchIndex, TouchPhase cPase) {
    // The range test comes first and ends the evaluation, so a bad index does not reach
    // Input::GetTouch.
    return InRange(nTouchIndex) && Input::GetTouch(nTouchIndex).phase == cPase;
}

engine::Vector3 InputExtension::GetTouchPosition(int nTouchIndex) {
    if (!InRange(nTouchIndex)) return engine::Vector3::Zero();
    const engine::Vector2 p = Input::GetTouch(nTouchIndex).position;
    return engine::Vector3(p.x, p.y, 0.0f);
}

int InputExtension::GetTouchID(int nTouchIndex) { return Input::GetTouch(nTouchIndex).fingerId; }

int InputExtension::GetTouchIndex(int nTouchID) {
    const auto& touches = Input::touches();
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == nTouchID) return static_cast<int>(i);
    return 0;
}

engine::Quaternion InputExtension::CalibrateAccelerometer() { return HelperClass::CalibrateAccelerometer(); }

engine::Vector3 InputExtension::FixAcceleration(const engine::Vector3& acceleration,
                                                const engine::Quaternion& calibrationQuaternion) {
    return HelperClass::FixAcceleration(acceleration, calibrationQuaternion);
}
