/*
 * Drives an object along an OXT_RNS spline by advancing a running position each frame and mapping
 * it through a curve to a spline fraction. Start caches the transform that Update needs, and Play,
 * Pause and Stop switch the state that Update reads.
 */
#include "monsters/OXT_RNSRider.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "monsters/OXT_RNS.h"

namespace {
// Twice the current position minus the last one is a point one step ahead: from x = 1 to x = 3,
// the target is x = 5.
constexpr float kLookAhead = 2.0f;
}

void OXT_RNSRider::Describe(engine::TypeBuilder& b) {
    b.Field("_Spline", &OXT_RNSRider::_Spline);
    b.Field("_Speed", &OXT_RNSRider::_Speed);
    b.Field("_PositionCurve", &OXT_RNSRider::_PositionCurve);
    b.Field("_PlayOnStart", &OXT_RNSRider::_PlayOnStart);
    b.Field("_LookAlongPath", &OXT_RNSRider::_LookAlongPath);
    b.Field("_LoopsToPlay", &OXT_RNSRider::_LoopsToPlay);
    b.Message("Play", &OXT_RNSRider::Play);
    b.Message("Pause", &OXT_RNSRider::Pause);
    b.Message("Stop", &OXT_RNSRider::Stop);
}

void OXT_RNSRider::Start() {
    m_CoTransform = transform();
    // Gives the first look-along step a valid previous position.
    m_vLastPosition = m_CoTransform->position();
    if (_PlayOnStart) m_EState = OXT_Enums::ERNSRiderState::PLAYING;
    if (!_Spline) engine::Log::Error("Nie przypisano ścieżki RNS do obiektu " + name(), gameObject());
}

void OXT_RNSRider::Update() {
    const OXT_RNS* spline = _Spline.Get();
    if (!spline || !m_CoTransform) return;
    if (m_EState == OXT_Enums::ERNSRiderState::PLAYING) {
        m_fCurrentRelativePosition += _Speed * engine::Time::deltaTime();
        // The limit's sign must match the direction of travel: starting from 0, a positive limit
        // is never reached with a negative _Speed.
        const bool pastUpper = _LoopsToPlay > 0.0f && m_fCurrentRelativePosition > _LoopsToPlay;
        const bool pastLower = _LoopsToPlay < 0.0f && m_fCurrentRelativePosition < _LoopsToPlay;
        if (pastUpper || pastLower) {
            // Removes the overshoot of the last frame, so a limit of 2 passed at 2.01 ends at 2.
            // The placement below still runs in this call and puts the object at that end point.
            m_fCurrentRelativePosition = _LoopsToPlay;
            m_EState = OXT_Enums::ERNSRiderState::STOPPED;
            SetEnabled(false);
        }
        m_CoTransform->SetPosition(spline->GetPosition(_PositionCurve.Evaluate(m_fCurrentRelativePosition)));
    }
    // Outside the PLAYING check, so a paused rider that is still updated also turns when something
    // else moves it.
    if (_LookAlongPath) {
        const engine::Vector3 pos = m_CoTransform->position();
        const engine::Vector3 target = kLookAhead * pos - m_vLastPosition;
        // A rider that did not move has no direction: it keeps its rotation.
        if (target != pos) m_CoTransform->LookAt(target, engine::Vector3::Up());
        m_vLastPosition = pos;
    }
}

void OXT_RNSRider::Play() {
    switch (m_EState) {
    case OXT_Enums::ERNSRiderState::PAUSED: m_EState = OXT_Enums::ERNSRiderState::PLAYING; break;
    case OXT_Enums::ERNSRiderState::STOPPED:
        // Only a stopped rider rewinds; a paused one keeps its running position.
        m_fCurrentRelativePosition = 0.0f;
        m_EState = OXT_Enums::ERNSRiderState::PLAYING;
        break;
    case OXT_Enums::ERNSRiderState::PLAYING: break;
    }
}

void OXT_RNSRider::Pause() { m_EState = OXT_Enums::ERNSRiderState::PAUSED; }

void OXT_RNSRider::Stop() {
    m_EState = OXT_Enums::ERNSRiderState::STOPPED;
    SetEnabled(false);
}
