/*
 * Moves a value with one finger: Awake looks up the camera and the box collider, then Update lets
 * m_Finger test touches by a ray against the box, adds the held finger's movement to Value and
 * lets go of the finger when its touch ends. The event comes last, after the finger is dealt with.
 */
#include "gui/GUICtrlScreenSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

void GUICtrlScreenSlider::Describe(engine::TypeBuilder& b) { b.Field("Value", &GUICtrlScreenSlider::Value); }

void GUICtrlScreenSlider::Awake() {
    engine::GameObject* go = engine::GameObject::Find("GUICamera");
    engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!cam) {
        engine::Log::Error("Nie znaleziono obiektu GUICamera. The slider uses the main camera.", gameObject());
        cam = engine::Camera::main();
    }
    m_Camera = cam;
    m_Collider = GetComponent<engine::BoxCollider>();
    if (!m_Collider) engine::Log::Error("Colliderem musi być box! (" + gameObject()->Path() + ")", gameObject());
}

void GUICtrlScreenSlider::Update() {
    // Compared at the end, so a drag against a limit raises nothing: 1.0 plus 0.1 clamps back to
    // 1.0.
    const float before = Value;
    const engine::BoxCollider* box = m_Collider.Get();
    const engine::Camera* cam = m_Camera.Get();
    if (!box || !cam) return;
    m_Finger.Update([&](const engine::Vector2& p) {
        engine::RaycastHit hit;
        return box->Raycast(cam->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f)), hit);
    });
    if (m_Finger.active() && m_Finger.touch().phase == engine::TouchPhase::Moved) {
        // A delta of 50 over a height of 200 adds 0.25; a flat box is skipped to avoid dividing by
        // zero.
        const float height = box->bounds().size().y;
        if (height > 0.0f) Value = engine::Mathf::Clamp01(Value + m_Finger.touch().delta.y / height);
    }
    if (m_Finger.active() &&
        (m_Finger.touch().phase == engine::TouchPhase::Ended || m_Finger.touch().phase == engine::TouchPhase::Canceled))
        m_Finger.Release();
    if (Value != before) ValueChanged.Invoke(this);
}
