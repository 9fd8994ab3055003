/*
 * Polls mouse button 0 every frame and reports a press to the object under the pointer. A missing
 * main camera or a ray that hits nothing ends the frame's work early.
 */
#include "app/DemoClicker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

void DemoClicker::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit, cam->farClipPlane,
                                  _LayerMask))
        return;
    ++m_nClicks;
    hit.collider->gameObject()->SendMessage("EvMouseLBClick", hit.point);
    // The sound is optional: without an AudioSource the click is still counted and sent.
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
}

void DemoClicker::Describe(engine::TypeBuilder& b) { b.Field("_LayerMask", &DemoClicker::_LayerMask); }
