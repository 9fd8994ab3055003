/*
 * Turns an object about its z axis from touch input. Update first lets the finger tracker look for
 * a touch on the collider, then acts on that touch's phase, or eases the angle back when there is
 * none. Angles are measured in screen space around the object's projected centre. Changes go
 * through the Rotation setter, which applies the limits, and are read back as signed degrees.
 */
#include "gui/GUICtrlRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kRadToDeg = 57.29577951f;

// The unsigned angle between two screen directions, in degrees.
float AngleBetween(const engine::Vector2& a, const engine::Vector2& b) {
    const float la = std::sqrt(a.x * a.x + a.y * a.y);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y);
    // A finger exactly on the centre has no direction and counts as no turn.
    if (la <= 0.0f || lb <= 0.0f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float c = engine::Mathf::Clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}
// Positive when b lies counter-clockwise of a, which is also the direction of a growing z angle.
float CrossZ(const engine::Vector2& a, const engine::Vector2& b) { return a.x * b.y - a.y * b.x; }
} // namespace

void GUICtrlRotate::Describe(engine::TypeBuilder& b) {
    b.Field("MinAngle", &GUICtrlRotate::MinAngle);
    b.Field("MaxAngle", &GUICtrlRotate::MaxAngle);
    b.Field("ReturnSpeed", &GUICtrlRotate::ReturnSpeed);
    b.Field("TouchRotateSpeed", &GUICtrlRotate::TouchRotateSpeed);
    b.Field("TouchRotateWaitTime", &GUICtrlRotate::TouchRotateWaitTime);
}

void GUICtrlRotate::Awake() {
    engine::GameObject* go = engine::GameObject::Find("GUICamera");
    engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!cam)
        engine::Log::Error(std::string("Nie znaleziono obiektu GUICamera. (") +
                               (go ? "the object \"GUICamera\" has no camera" : "no object \"GUICamera\"") + ")",
                           gameObject());
    m_Camera = cam;
}

// Brings the angle into the signed range: 270 becomes -90, while 180 stays 180.
float GUICtrlRotate::Rotation() const {
    float z = transform()->localEulerAngles().z;
    z = std::fmod(z, 360.0f);
    if (z < 0.0f) z += 360.0f;
    return z > 180.0f ? z - 360.0f : z;
}

void GUICtrlRotate::Rotation(float fAngle) {
    // Values from 180 up stand for negative angles. With MinAngle -60, 250 is raised to 300, which
    // reads back as -60, while 320 (-40) passes unchanged.
    if (fAngle >= 180.0f) fAngle = std::max(fAngle, MinAngle + 360.0f);
    else fAngle = std::min(fAngle, MaxAngle);
    engine::Vector3 e = transform()->localEulerAngles();
    e.z = fAngle;
    transform()->SetLocalEulerAngles(e);
}

void GUICtrlRotate::Update() {
    const engine::Camera* cam = m_Camera.Get();
    const engine::Collider* collider = GetComponent<engine::Collider>();
    if (collider && cam)
        m_Finger.Update([&](const engine::Vector2& p) {
            engine::RaycastHit hit;
            return collider->Raycast(cam->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f)), hit);
        });
    const float dt = engine::Time::deltaTime();
    if (!m_Finger.active()) {
        const float r = Rotation();
        // Takes off a share of the remaining angle, so the return slows near 0: from 90 at speed 2
        // and dt 0.05 it goes to 81, then 72.9.
        if (r != 0.0f && ReturnSpeed != 0.0f) Rotation(r - r * ReturnSpeed * dt);
        return;
    }
    const ControlFinger::Pointer& f = m_Finger.touch();
    const engine::Vector3 c3 = cam->WorldToScreenPoint(transform()->position());
    const engine::Vector2 toFinger(f.position.x - c3.x, f.position.y - c3.y);
    switch (f.phase) {
    case engine::TouchPhase::Began:
        m_bStationary = true;
        m_fStationaryWaitTime = 0.0f;
        return;
    case engine::TouchPhase::Moved: {
        m_bStationary = false;
        // Taking the move back off gives the finger's former direction, so a sweep from (10, 0) to
        // (0, 10) turns by +90.
        const engine::Vector2 before(toFinger.x - f.delta.x, toFinger.y - f.delta.y);
        float angle = AngleBetween(before, toFinger);
        if (CrossZ(before, toFinger) < 0.0f) angle = -angle;
        Rotation(Rotation() + angle);
        return;
    }
    case engine::TouchPhase::Stationary: {
        // Only Began sets this flag, so a finger that has moved once no longer turns the knob by
        // resting, until a new touch.
        if (!m_bStationary) return;
        m_fStationaryWaitTime += dt;
        if (m_fStationaryWaitTime <= TouchRotateWaitTime || TouchRotateSpeed == 0.0f) return;
        const engine::Vector2 reference =
            TouchRotateSpeed > 0.0f ? engine::Vector2(0.0f, 1.0f) : engine::Vector2(0.0f, -1.0f);
        float target = AngleBetween(toFinger, reference);
        // Gives the angle that points the knob's reference side at the finger: with up as
        // reference, a finger to the right gives -90, one to the left +90.
        if (CrossZ(toFinger, reference) >= 0.0f) target = -target;
        target = engine::Mathf::Clamp(target, MinAngle, MaxAngle);
        const float r = Rotation();
        Rotation(r + (target - r) * std::fabs(TouchRotateSpeed) * dt);
        return;
    }
    case engine::TouchPhase::Ended:
    // The release takes effect in the next Update, which then starts the return.
    case engine::TouchPhase::Canceled: m_Finger.Release(); return;
    }
}
