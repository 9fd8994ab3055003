#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "gui/ControlFinger.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

// A rotary knob turned by a finger that lands on its collider (ray through the camera of the scene
// object "GUICamera"). A moving finger turns it by the angle it sweeps around the knob's centre; a
// finger resting longer than `TouchRotateWaitTime` turns it towards the finger's direction (screen
// up for a positive `TouchRotateSpeed`, down for a negative one) at |TouchRotateSpeed|; released,
// it returns to 0 at `ReturnSpeed` (0: it stays). The angle stays within MinAngle..MaxAngle.
class GUICtrlRotate : public engine::Component {
public:
    // ---- designer-set ----
    float MinAngle = -180.0f;
    float MaxAngle = 180.0f;
    float ReturnSpeed = 0.0f;
    float TouchRotateSpeed = 0.0f;
    float TouchRotateWaitTime = 0.2f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    bool Rotating() const { return m_Finger.active(); }
    // The local z angle in -180..180.
    float Rotation() const;
    // 180 and above are raised to at least MinAngle + 360, other values lowered to at most
    // MaxAngle; the result becomes the local z angle.
    void Rotation(float fAngle);

private:
    ControlFinger m_Finger;
    bool m_bStationary = false;
    float m_fStationaryWaitTime = 0.0f;
    engine::Handle<engine::Camera> m_Camera;
};
