/*
 * Turns device tilt and a held pointer into a moving ground target. SetUp must run first, as it
 * takes the starting target, the rest tilt and the bounds; Steer then shifts m_vDestPos and clamps
 * it, and Follow computes an eased position without changing any state. The caller keeps the
 * object's own position and passes it back to Follow each step.
 */
#include "powerups/TiltSteering.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "foundation/HelperClass.h"
#include "powerups/PowerUpManager.h"
#include "stage/Level.h"

namespace {

// True when the pointer is over a GUI button seen by a camera other than the stage's own.
bool PointerOnGui() {
    const engine::Camera* mainCam = engine::Camera::main();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    for (const engine::Camera* cam : engine::Camera::allCameras()) {
        // The GUI layer is bit 8, so the mask is 256; cameras that do not draw that layer cannot
        // show a button and are skipped.
        if (cam == mainCam || (cam->cullingMask & TiltSteering::kGuiLayerMask) == 0) continue;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, engine::Mathf::Infinity,
                                     TiltSteering::kGuiLayerMask))
            return true;
    }
    return false;
}

} // namespace

void TiltSteering::SetUp() {
    // Without a Level the bounds keep their earlier values.
    if (const Level* level = Level::instance.Get()) {
        m_vLeftTopLevelBound = level->LeftTopScreenBound();
        m_vRightBottomLevelBound = level->RightBottomScreenBound();
    }
    m_vDestPos = PowerUpManager::PointerGroundPoint();
    m_eCurrorientation = engine::Input::deviceOrientation();
    m_vFixRotation = HelperClass::CalibrateAccelerometer();
    m_vDeltaAccelerometr = engine::Vector3::Zero();
    // The press that fired the power-up is over; only a later one steers.
    m_bPressOnGui = true;
}

engine::Vector3 TiltSteering::PointerTilt() {
    // Decided once per press and kept while the button is held: dragging off a button does not
    // begin to pull, and dragging onto one does not stop a pull.
    if (engine::Input::GetMouseButtonDown(0)) m_bPressOnGui = PointerOnGui();
    if (!engine::Input::GetMouseButton(0) || m_bPressOnGui) return engine::Vector3::Zero();
    engine::Vector3 toPointer = PowerUpManager::PointerGroundPoint() - m_vDestPos;
    toPointer.y = 0.0f;
    // The pull equals the distance up to the ceiling: 0.5 units away gives 0.5, 3 units gives 2.
    // The target therefore slows as it nears the pointer.
    return engine::Vector3::ClampMagnitude(toPointer * kMouseTiltPerUnit, kMouseMaxTilt);
}

void TiltSteering::Steer(float fAccelerometrSpeed, float dt) {
    const engine::DeviceOrientation orientation = engine::Input::deviceOrientation();
    // Must come before FixAcceleration, which would otherwise measure this step against the old
    // rest position.
    if (orientation != m_eCurrorientation) {
        m_eCurrorientation = orientation;
        m_vFixRotation = HelperClass::CalibrateAccelerometer();
    }
    const engine::Vector3 a = HelperClass::FixAcceleration(engine::Input::acceleration(), m_vFixRotation);
    m_vDeltaAccelerometr = engine::Vector3(a.x, a.y, a.y);
    const engine::Vector3 pull = PointerTilt();
    m_vDeltaAccelerometr.x += pull.x;
    m_vDeltaAccelerometr.z += pull.z;
    // A tilt of 0.4 at speed 1.5 with a dt of 0.02 moves the target 0.012 units. Its y shifts as
    // well, but Follow replaces the height.
    m_vDestPos += m_vDeltaAccelerometr * (fAccelerometrSpeed * dt);
    Clamp();
}

// Taking the minimum and maximum lets the corners come in either order: z bounds of 5 and -3 give
// the range -3 to 5.
void TiltSteering::Clamp() {
    const float minX = std::min(m_vLeftTopLevelBound.x, m_vRightBottomLevelBound.x);
    const float maxX = std::max(m_vLeftTopLevelBound.x, m_vRightBottomLevelBound.x);
    const float minZ = std::min(m_vRightBottomLevelBound.z, m_vLeftTopLevelBound.z);
    const float maxZ = std::max(m_vRightBottomLevelBound.z, m_vLeftTopLevelBound.z);
    m_vDestPos.x = engine::Mathf::Clamp(m_vDestPos.x, minX, maxX);
    m_vDestPos.z = engine::Mathf::Clamp(m_vDestPos.z, minZ, maxZ);
}

// The share applies per call and is not scaled by time, so a gap of 10 units shrinks to 9, then
// 8.1. Calling it more often makes the object catch up faster.
engine::Vector3 TiltSteering::Follow(const engine::Vector3& current, float height) const {
    return engine::Vector3(engine::Mathf::Lerp(current.x, m_vDestPos.x, kFollowShare), height,
                           engine::Mathf::Lerp(current.z, m_vDestPos.z, kFollowShare));
}
