/*
 * Moves an object along a line by a timer that runs up for forward and down for backward. The move
 * methods set the direction and enable the component; Update advances the timer, calls Halt at
 * either end and lets Place turn the timer into a position. Halt remembers the direction it ended,
 * which Resume, MoveBack and Place read.
 */
#include "effects/MoveObjFromTo.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using State = MoveObjFromTo::EMovingState;

void MoveObjFromTo::Describe(engine::TypeBuilder& b) {
    b.Field("_MoveFrom", &MoveObjFromTo::_MoveFrom);
    b.Field("_MoveTo", &MoveObjFromTo::_MoveTo);
    b.Field("_MoveOnLoad", &MoveObjFromTo::_MoveOnLoad);
    b.Field("_MovingTime", &MoveObjFromTo::_MovingTime);
    b.Message("MoveForward", &MoveObjFromTo::MoveForward);
    b.Message("MoveBackward", &MoveObjFromTo::MoveBackward);
    b.Message("MoveBack", &MoveObjFromTo::MoveBack);
    b.Message("Stop", &MoveObjFromTo::Stop);
    b.Message("Resume", &MoveObjFromTo::Resume);
}

void MoveObjFromTo::Awake() {
    if (_MoveOnLoad) m_eMovingState = State::MOVING_FROM_TO;
    else SetEnabled(false);
    m_vDir = _MoveTo - _MoveFrom;
}

void MoveObjFromTo::Halt() {
    // Saved before the state is overwritten, or the direction would be lost.
    m_eLastState = m_eMovingState;
    m_eMovingState = State::STOP;
    SetEnabled(false);
}

void MoveObjFromTo::Place() {
    // A zero moving time jumps to the end the move was heading for.
    const float f = _MovingTime > 0.0f ? m_fTimer / _MovingTime : (m_eLastState == State::MOVING_TO_FROM ? 0.0f : 1.0f);
    transform()->SetPosition(_MoveFrom + m_vDir * f);
}

void MoveObjFromTo::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_eMovingState == State::MOVING_FROM_TO) {
        m_fTimer += dt;
        if (m_fTimer >= _MovingTime) {
            m_fTimer = _MovingTime;
            // Halt runs before Place because, with a zero moving time, Place picks the end point
            // from the last state.
            Halt();
        }
        Place();
    } else if (m_eMovingState == State::MOVING_TO_FROM) {
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_fTimer = 0.0f;
            Halt();
        }
        Place();
    }
}

void MoveObjFromTo::SetFromTo(const engine::Vector3& vFrom, const engine::Vector3& vTo) {
    _MoveFrom = vFrom;
    _MoveTo = vTo;
    // Place works from this cached difference, so new points must refresh it.
    m_vDir = _MoveTo - _MoveFrom;
    m_fTimer = 0.0f;
}

void MoveObjFromTo::MoveForward() {
    m_eMovingState = State::MOVING_FROM_TO;
    SetEnabled(true);
}

void MoveObjFromTo::MoveBackward() {
    // The timer is kept: with it at 0, the next Update puts the object at _MoveFrom and halts.
    m_eMovingState = State::MOVING_TO_FROM;
    SetEnabled(true);
}

void MoveObjFromTo::MoveBack() {
    const State from = m_eMovingState == State::STOP ? m_eLastState : m_eMovingState;
    // Turning back 0.2 seconds into a forward move takes 0.2 seconds to reach the start. If
    // nothing has moved yet, the last state is STOP and this goes forward.
    m_eMovingState = from == State::MOVING_FROM_TO ? State::MOVING_TO_FROM : State::MOVING_FROM_TO;
    SetEnabled(true);
}

void MoveObjFromTo::Stop() { Halt(); }

void MoveObjFromTo::Resume() {
    m_eMovingState = m_eLastState;
    SetEnabled(true);
}
