#pragma once
#include "engine/input/DeviceOrientation.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The steering of the storm cloud and the tornado: a target point on the ground that the device's
// tilt moves over the screen, and the easing of the steered object towards it.
//
// Set-up takes the pointer's ground point (where the player let go of the HUD slot) as the target,
// the present tilt as the rest position (so a device held at any angle gives no drift) and the
// stage root's screen bounds. Each step the tilt, relative to the rest position, moves the target
// by tilt x _AccelerometrSpeed x dt (its x along x, its y along the depth axis); the target stays
// within the screen bounds. A change of orientation makes the tilt of that moment the new rest.
//
// On a desktop the arrow keys are the tilt (the input system's accelerometer stand-in), and while
// the mouse button is held on the stage (the press did not start on a GUI button) the pointer
// pulls the target towards itself as a tilt would, up to kMouseMaxTilt. All of it reads
// engine::Input, so tests and the bot steer by injecting the same input.
class TiltSteering {
public:
    // Tilt per unit of ground distance between the target and a held pointer, and its ceiling.
    static constexpr float kMouseTiltPerUnit = 1.0f;
    static constexpr float kMouseMaxTilt = 2.0f;
    // The object closes this share of its distance to the target each logic step.
    static constexpr float kFollowShare = 0.1f;
    // The GUI buttons' layer: a press that starts on it does not steer.
    static constexpr int kGuiLayerMask = 1 << 8;

    // Target, rest tilt, orientation and bounds, as described above.
    void SetUp();
    // One step of steering: recalibration on an orientation change, the tilt (and a held pointer)
    // moving the target, the clamp to the bounds.
    void Steer(float fAccelerometrSpeed, float dt);
    // The object's next position: x and z eased towards the target, the given height.
    engine::Vector3 Follow(const engine::Vector3& current, float height) const;

    engine::Vector3 DestPos() const { return m_vDestPos; }
    void SetDestPos(const engine::Vector3& v) { m_vDestPos = v; }
    engine::Vector3 DeltaAccelerometr() const { return m_vDeltaAccelerometr; }
    engine::Vector3 LeftTopLevelBound() const { return m_vLeftTopLevelBound; }
    engine::Vector3 RightBottomLevelBound() const { return m_vRightBottomLevelBound; }

private:
    engine::Vector3 PointerTilt();
    void Clamp();

    engine::Vector3 m_vDestPos;
    engine::Vector3 m_vLeftTopLevelBound;
    engine::Vector3 m_vRightBottomLevelBound;
    engine::Vector3 m_vDeltaAccelerometr;
    engine::Quaternion m_vFixRotation = engine::Quaternion::Identity();
    engine::DeviceOrientation m_eCurrorientation = engine::DeviceOrientation::Unknown;
    bool m_bPressOnGui = false;
};
