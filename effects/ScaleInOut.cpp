/*
 * A small state machine scales the object between zero and the scale it had at wake. SetVisible
 * only changes state, and Update carries the change out over the following frames. One timer
 * serves both directions: it counts up while scaling in and down while scaling out, so each change
 * of state must leave it valid for the next.
 */
#include "effects/ScaleInOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void ScaleInOut::Describe(engine::TypeBuilder& b) {
    b.Field("_ScaleInCurve", &ScaleInOut::_ScaleInCurve);
    b.Field("_ScaleOutCurve", &ScaleInOut::_ScaleOutCurve);
    b.Field("_ScaleInTime", &ScaleInOut::_ScaleInTime);
    b.Field("_ScaleOutTime", &ScaleInOut::_ScaleOutTime);
    b.Field("_InitState", &ScaleInOut::_InitState);
    b.Field("_ScaleOutAction", &ScaleInOut::_ScaleOutAction);
    b.Message("HideObj", &ScaleInOut::HideObj);
}

void ScaleInOut::Awake() {
    // Must be read before the scale is zeroed below, as every later scale is a multiple of it.
    m_vInitScaleIn = transform()->localScale();
    if (_InitState == EState::HIDE || _InitState == EState::SCALE_IN) {
        transform()->SetLocalScale(engine::Vector3::Zero());
        m_fTimer = 0.0f;
    } else {
        m_fTimer = _ScaleOutTime;
    }
    m_eState = _InitState;
}

void ScaleInOut::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_eState == EState::SCALE_IN) {
        m_fTimer += dt;
        // A zero _ScaleInTime fails this test on the first frame, so the division is never
        // reached.
        if (m_fTimer < _ScaleInTime) {
            transform()->SetLocalScale(m_vInitScaleIn * _ScaleInCurve.Evaluate(m_fTimer / _ScaleInTime));
        } else {
            transform()->SetLocalScale(m_vInitScaleIn);
            m_eState = EState::ACTIVE;
            // Loaded here because SetVisible(false) does not set the timer when it leaves ACTIVE.
            m_fTimer = _ScaleOutTime;
        }
    } else if (m_eState == EState::SCALE_OUT) {
        m_fTimer -= dt;
        if (m_fTimer > 0.0f && _ScaleOutTime > 0.0f) {
            // The timer falls, so the curve is read from 1 back to 0.
            transform()->SetLocalScale(m_vInitScaleIn * _ScaleOutCurve.Evaluate(m_fTimer / _ScaleOutTime));
        } else {
            HideObj();
        }
    }
}

void ScaleInOut::SetVisible(bool bVisible) {
    if (bVisible) {
        if (m_eState == EState::HIDE) {
            m_eState = EState::SCALE_IN;
            // Undoes whichever of HIDE or DISABLE the end action applied.
            if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
            SetEnabled(true);
        } else if (m_eState == EState::SCALE_OUT) {
            m_eState = EState::SCALE_IN;
            m_fTimer = _ScaleOutTime > 0.0f ? _ScaleInTime * (m_fTimer / _ScaleOutTime) : 0.0f;
        }
    } else {
        if (m_eState == EState::SCALE_IN) {
            m_eState = EState::SCALE_OUT;
            // Carries the progress over so the reversal continues from the same fraction: 0.5 s
            // into a 2 s scale-in is 0.25, which leaves 0.25 s of a 1 s scale-out.
            m_fTimer = _ScaleInTime > 0.0f ? _ScaleOutTime * (m_fTimer / _ScaleInTime) : _ScaleOutTime;
        } else if (m_eState == EState::ACTIVE) {
            m_eState = EState::SCALE_OUT;
        }
    }
}

// Also hides at once from any state when called directly. The zero timer is where the next
// scale-in starts.
void ScaleInOut::HideObj() {
    transform()->SetLocalScale(engine::Vector3::Zero());
    m_fTimer = 0.0f;
    m_eState = EState::HIDE;
    OutAction();
}

void ScaleInOut::OutAction() {
    switch (_ScaleOutAction) {
    case EScaleOutAction::NOTHING: break;
    case EScaleOutAction::DISABLE: SetEnabled(false); break;
    case EScaleOutAction::DESTROY: engine::World::Current().Destroy(gameObject()); break;
    case EScaleOutAction::HIDE: gameObject()->SetActive(false); break;
    }
}
