/*
 * Moves one object with one finger, driven by the touch events of GameInput. StartDraging records
 * the object, the finger and the starting offset; each pressed event then places the object, and
 * the up event drops it and clears the drag. Events of other fingers, or without a live object, do
 * nothing.
 */
#include "gui/Drag.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/HelperClass.h"
#include "gui/GameInput.h"

void Drag::Describe(engine::TypeBuilder& b) {
    b.Field("OffsetY", &Drag::OffsetY);
    b.Field("_MoveTime", &Drag::_MoveTime);
}

void Drag::Awake() {
    GameInput::EventTouchPressed += engine::Callback<int>(this, &Drag::EvTouchPressed);
    GameInput::EventTouchUp += engine::Callback<int>(this, &Drag::EvTouchUp);
}

// The events are static members of GameInput, so the same pairs added in Awake must be taken off
// here.
void Drag::OnDestroy() {
    GameInput::EventTouchPressed -= engine::Callback<int>(this, &Drag::EvTouchPressed);
    GameInput::EventTouchUp -= engine::Callback<int>(this, &Drag::EvTouchUp);
}

engine::Vector3 Drag::ToWorld(const engine::Vector3& screen, bool onStage) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return engine::Vector3::Zero();
    engine::Vector3 p = screen;
    if (!onStage) p.z = cam->transform()->position().y; // as deep as the camera is high: the ground
    engine::Vector3 world = cam->ScreenToWorldPoint(p);
    if (!onStage) return world;
    if (const HelperClass* h = HelperClass::instance.Get()) {
        // Height follows from the stage's z. In the fallback below, z at plus half the stage
        // height gives kDefaultMinY, and at minus half gives kDefaultMinY + kDefaultMaxY.
        h->CalcPosY(world);
    } else {
        // The stage has no height helper: the same rule with its default values.
        world.y = HelperClass::kDefaultMinY +
                  HelperClass::kDefaultMaxY *
                      ((HelperClass::kDefaultStageHeight * 0.5f - world.z) / HelperClass::kDefaultStageHeight);
    }
    return world;
}

void Drag::StartDraging(engine::GameObject* newOBJ, engine::Vector2 vScreenPos, int nTouchID) {
    if (engine::GameObject* old = m_GODragObject.Get(); old && old != newOBJ) old->SendMessage("KillYourself");
    m_nTouchId = nTouchID;
    const engine::Vector3 finger = GameInput::GetPosition(nTouchID);
    // The gap between the glide's target and its start. Finger (300, 200), OffsetY 40 and start
    // (280, 190) give (20, 50).
    m_fDeltaOffset = engine::Vector2(finger.x - vScreenPos.x, finger.y + static_cast<float>(OffsetY) - vScreenPos.y);
    m_GODragObject = newOBJ;
    m_fTimer = _MoveTime;
    if (newOBJ) newOBJ->transform()->SetPosition(ToWorld(engine::Vector3(vScreenPos.x, vScreenPos.y, 0.0f), false));
    screenSpace = engine::Vector3(vScreenPos.x, vScreenPos.y, 0.0f);
}

void Drag::EvTouchPressed(int nTouchID) {
    engine::GameObject* go = m_GODragObject.Get();
    if (!go || nTouchID != m_nTouchId) return;
    const engine::Vector3 t = GameInput::GetPosition(nTouchID);
    engine::Vector3 screen(t.x, t.y + static_cast<float>(OffsetY), screenSpace.z);
    if (m_fTimer > 0.0f) {
        m_fTimer = std::max(0.0f, m_fTimer - engine::Time::unscaledDeltaTime());
        // k falls from 1 to 0, shrinking the gap. With the gap (20, 50) and a still finger at
        // (300, 200), k = 0.5 gives (290, 215) and k = 0 gives (300, 240).
        const float k = _MoveTime > 0.0f ? m_fTimer / _MoveTime : 0.0f;
        screen.x = t.x - k * m_fDeltaOffset.x;
        screen.y = t.y + static_cast<float>(OffsetY) - k * m_fDeltaOffset.y;
    }
    go->transform()->SetPosition(ToWorld(screen, true));
}

void Drag::EvTouchUp(int nTouchID) {
    engine::GameObject* go = m_GODragObject.Get();
    if (!go || nTouchID != m_nTouchId) return;
    // Sent before the reset, so the object still counts as dragged while it handles the drop.
    go->SendMessage("OnDropTower", 1);
    m_GODragObject.Reset();
    m_nTouchId = -1;
}
