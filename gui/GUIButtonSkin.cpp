/*
 * Decides which atlas cell a button shows and how large it is drawn. While the button is enabled,
 * Update lets the finger tracker capture or follow a pointer with a ray test against the collider,
 * and calls Refresh when the pressed state changes. Refresh picks the cell and the scale, and Show
 * hands the cell to the quad. The scale read in Awake is the base for all later sizing, so it is
 * taken before SetDisabled draws for the first time.
 */
#include "gui/GUIButtonSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUISlicedQuad.h"

void GUIButtonSkin::Describe(engine::TypeBuilder& b) {
    b.Field("_Normal", &GUIButtonSkin::_Normal);
    b.Field("_Pressed", &GUIButtonSkin::_Pressed);
    b.Field("_Disabled", &GUIButtonSkin::_Disabled);
    b.Field("_IsDisabled", &GUIButtonSkin::_IsDisabled);
    b.Field("_PressScale", &GUIButtonSkin::_PressScale);
    b.Field("_Camera", &GUIButtonSkin::_Camera);
}

void GUIButtonSkin::Awake() {
    m_vScale = transform()->localScale();
    if (!_Camera)
        if (engine::GameObject* go = engine::GameObject::Find("GUICamera"))
            _Camera = go->GetComponent<engine::Camera>();
    SetDisabled(_IsDisabled);
}

void GUIButtonSkin::SetDisabled(bool bDisabled) {
    _IsDisabled = bDisabled;
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->SetEnabled(!bDisabled);
    m_Finger.Release();
    Refresh(false);
}

void GUIButtonSkin::OnDisable() {
    m_Finger.Release();
    m_bPressed = false;
    transform()->SetLocalScale(m_vScale);
}

void GUIButtonSkin::Show(const std::string& cell) {
    // An empty name keeps the current picture, and a repeated name stops here, so the quad is not
    // set again to the cell it already has.
    if (cell.empty() || cell == m_strShown) return;
    m_strShown = cell;
    if (auto* sliced = GetComponent<GUISlicedQuad>()) sliced->SetCell(cell);
    else if (auto* quad = GetComponent<FastGUITextureC>()) quad->SetCell(cell);
}

void GUIButtonSkin::Refresh(bool pressed) {
    m_bPressed = pressed;
    if (_IsDisabled) Show(_Disabled.empty() ? _Normal : _Disabled);
    else Show(pressed && !_Pressed.empty() ? _Pressed : _Normal);
    // Scales from the stored size, not the current one, so presses do not add up: at 0.94 a second
    // press again gives 0.94, not 0.8836.
    transform()->SetLocalScale(pressed ? m_vScale * _PressScale : m_vScale);
}

void GUIButtonSkin::Update() {
    if (_IsDisabled) return;
    if (!m_Finger.active() && !ControlFinger::AnyPointer()) {
        // Nothing to capture or follow this frame.
        if (m_bPressed) Refresh(false);
        return;
    }
    const engine::Collider* collider = GetComponent<engine::Collider>();
    const engine::Camera* cam = _Camera.Get();
    if (!collider || !cam) return;
    const auto over = [&](const engine::Vector2& p) {
        engine::RaycastHit hit;
        // Tested at the unpressed size, so the shrink does not let the finger slip off the edge.
        const engine::Vector3 scale = transform()->localScale();
        transform()->SetLocalScale(m_vScale);
        const bool hitIt = collider->Raycast(cam->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f)), hit);
        transform()->SetLocalScale(scale);
        return hitIt;
    };
    m_Finger.Update(over);
    bool pressed = false;
    if (m_Finger.active()) {
        const ControlFinger::Pointer& f = m_Finger.touch();
        // A lift leaves `pressed` false, so the normal look returns in this same frame.
        if (f.phase == engine::TouchPhase::Ended || f.phase == engine::TouchPhase::Canceled) m_Finger.Release();
        else pressed = over(f.position);
    }
    if (pressed != m_bPressed) Refresh(pressed);
}
