/*
 * Tracks one finger through its states and turns the resulting offset into a position for Target.
 * The three event methods only change the state and store the movement; UpdateScroll then lets the
 * subclass hook for that state change the offset, and places the target from it. Hooks that use
 * the CurrentScroll setter therefore raise its event before the target has moved.
 */
#include "gui/KineticScrollBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "gui/GameInput.h"

void KineticScrollBase::Describe(engine::TypeBuilder& b) {
    b.Field("Sensetivity", &KineticScrollBase::Sensetivity);
    b.Field("ReturnSpeed", &KineticScrollBase::ReturnSpeed);
    b.Field("Target", &KineticScrollBase::Target);
    b.Field("ScreenScanRect", &KineticScrollBase::ScreenScanRect);
}

void KineticScrollBase::Init() {
    m_fPrevScroll = m_fCurrentScroll;
    m_State = m_PrevState = State::Steady;
    engine::Transform* t = Target.Get();
    if (!t) {
        engine::Log::Error("KineticScroll " + gameObject()->Path() + ": no Target to move", gameObject());
        return;
    }
    if (!t->parent())
        engine::Log::Error("KineticScroll " + gameObject()->Path() + ": its Target has no parent", gameObject());
    // This is the place for offset 0: an unrotated target found at height 5 with offset 2 starts
    // from 3, so the first placement leaves it where it was.
    m_StartPosition = t->localPosition() - t->localRotation() * engine::Vector3::Up() * m_fCurrentScroll;
}

void KineticScrollBase::CurrentScroll(float value) {
    if (value == m_fCurrentScroll) return;
    const float previous = m_fCurrentScroll;
    // Stored before the event, so a listener that reads CurrentScroll gets the new value.
    m_fCurrentScroll = value;
    ScrollChanged.Invoke(this, previous);
}

void KineticScrollBase::EvBtnDown(int nID) {
    m_nFingerID = nID;
    // A down during Manual keeps Manual, so a second finger carries the drag on without a new
    // Pressed frame.
    if (m_State == State::Steady || m_State == State::Auto) m_State = State::Pressed;
    m_PrevState = m_State;
}

void KineticScrollBase::EvBtnPressed(int nID) {
    if (nID != m_nFingerID) return;
    if (m_State == State::Steady || m_State == State::Auto) m_State = State::Pressed;
    else if (m_State == State::Pressed) m_State = State::Manual;
    m_PrevState = m_State;
    m_vDeltaMove = GameInput::DeltaPosition(nID);
}

void KineticScrollBase::EvBtnUp(int nID) {
    if (nID != m_nFingerID) return;
    if (m_State == State::Manual) m_State = State::Auto;
    else if (m_State == State::Pressed) m_State = State::Steady;
    m_PrevState = m_State;
    m_nFingerID = -1;
    m_vDeltaMove = engine::Vector3::Zero();
}

engine::Vector3 KineticScrollBase::Axis() const {
    const engine::Transform* t = Target.Get();
    return t ? t->localRotation() * engine::Vector3::Up() : engine::Vector3::Up();
}

engine::Vector3 KineticScrollBase::Move() const {
    // A 64 pixel move on a 640 pixel wide screen with Sensetivity 2 gives 0.2.
    return engine::Vector3(Sensetivity * m_vDeltaMove.x / static_cast<float>(engine::Screen::width()),
                           Sensetivity * m_vDeltaMove.y / static_cast<float>(engine::Screen::height()), 0.0f);
}

void KineticScrollBase::UpdateScroll() {
    switch (m_State) {
    case State::Steady: OnSteady(); break;
    case State::Pressed: OnPressed(m_nFingerID); break;
    case State::Manual: OnManual(m_nFingerID); break;
    case State::Auto: OnAuto(); break;
    }
    // Placed from the start position each time, so rounding does not pile up, and a position set
    // from elsewhere is overwritten.
    if (engine::Transform* t = Target.Get()) t->SetLocalPosition(m_StartPosition + Axis() * m_fCurrentScroll);
    m_fPrevScroll = m_fCurrentScroll;
}
