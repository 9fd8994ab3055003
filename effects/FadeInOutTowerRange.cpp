/*
 * Runs a show, hold and hide cycle on a renderer's alpha. FadeIn, FadeOut and SwitchState only set
 * the state, the timer and the hold time; Update does the fading and switches renderer and
 * component off at the end. Awake has to find the renderer first, since without it the requests to
 * fade return at once. The timer is shared by all phases and means the time spent in the current
 * one.
 */
#include "effects/FadeInOutTowerRange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using State = FadeInOutTowerRange::EState;

void FadeInOutTowerRange::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeActive", &FadeInOutTowerRange::_TimeActive);
    b.Field("_TimeFadeInDrag", &FadeInOutTowerRange::_TimeFadeInDrag);
    b.Field("_TimeFadeOutDrag", &FadeInOutTowerRange::_TimeFadeOutDrag);
    b.Field("_TimeFadeInDrop", &FadeInOutTowerRange::_TimeFadeInDrop);
    b.Field("_TimeFadeOutDrop", &FadeInOutTowerRange::_TimeFadeOutDrop);
    b.Field("_COMeshReneder", &FadeInOutTowerRange::_COMeshReneder);
    b.Message("FadeIn", &FadeInOutTowerRange::FadeInMessage);
    b.Message("FadeOut", &FadeInOutTowerRange::FadeOut);
    b.Message("SwitchState", &FadeInOutTowerRange::SwitchState);
    b.Message("EvOnTowerPlace", &FadeInOutTowerRange::EvOnTowerPlace);
}

void FadeInOutTowerRange::Awake() {
    engine::MeshRenderer* r = _COMeshReneder.Get();
    if (!r) {
        engine::Log::Error("FadeInOutTowerRange: no mesh renderer (_COMeshReneder) on " + gameObject()->Path() +
                               "; the range circle does not fade",
                           gameObject());
        SetEnabled(false);
        return;
    }
    m_bReady = true;
    m_COMaterial = r->material();
    r->SetEnabled(false);
    // The material starts at alpha 0 to match the hidden state, so the renderer shows nothing
    // stale when FadeIn first switches it on.
    m_Color.a = 0.0f;
    WriteColor();
    SetEnabled(false);
    m_fTimeActive = _TimeActive;
    m_fTimeFadeIn = _TimeFadeInDrag;
    m_fTimeFadeOut = _TimeFadeOutDrag;
}

void FadeInOutTowerRange::WriteColor() {
    if (m_COMaterial) m_COMaterial->SetColor(m_Color);
}

void FadeInOutTowerRange::Update() {
    if (!m_bReady) return;
    const float dt = engine::Time::deltaTime();
    switch (m_eState) {
    case State::FADE_IN:
        m_fTimer += dt;
        // At 0.1 of 0.25 seconds the alpha is 0.4. A fade time of 0 or less goes straight to full
        // alpha without dividing.
        if (m_fTimer <= m_fTimeFadeIn && m_fTimeFadeIn > 0.0f) {
            m_Color.a = m_fTimer / m_fTimeFadeIn;
        } else {
            m_fTimer = 0.0f;
            m_eState = State::ACTIVE;
            m_Color.a = 1.0f;
        }
        WriteColor();
        break;
    case State::ACTIVE:
        // A negative hold time, such as kHoldUntilTold, keeps the circle shown until FadeOut is
        // called. A hold of 0 ends on the first Update in this state.
        if (m_fTimeActive >= 0.0f) {
            m_fTimer += dt;
            if (m_fTimer >= m_fTimeActive) {
                m_fTimeActive = kHoldUntilTold;
                m_fTimer = 0.0f;
                m_eState = State::FADE_OUT;
            }
        }
        break;
    case State::FADE_OUT:
        m_fTimer += dt;
        if (m_fTimer <= m_fTimeFadeOut && m_fTimeFadeOut > 0.0f) {
            m_Color.a = 1.0f - m_fTimer / m_fTimeFadeOut;
        } else {
            m_Color.a = 0.0f;
            m_fTimer = 0.0f;
            m_eState = State::HIDE;
            if (engine::MeshRenderer* r = _COMeshReneder.Get()) r->SetEnabled(false);
            SetEnabled(false);
        }
        WriteColor();
        break;
    case State::HIDE: break;
    }
}

void FadeInOutTowerRange::FadeIn() {
    if (!m_bReady) return;
    // Set before the switch, so that a plain FadeIn also cancels a timed hold asked for earlier,
    // even when the circle is already fading in.
    m_fTimeActive = kHoldUntilTold;
    switch (m_eState) {
    case State::HIDE:
        // The timer needs no reset: it is 0 from the start, and the end of a fade-out, the only
        // way back to HIDE, sets it to 0.
        m_eState = State::FADE_IN;
        if (engine::MeshRenderer* r = _COMeshReneder.Get()) r->SetEnabled(true);
        SetEnabled(true);
        break;
    case State::ACTIVE: m_fTimer = 0.0f; break;
    case State::FADE_OUT:
        m_fTimer = m_Color.a * m_fTimeFadeIn;
        m_eState = State::FADE_IN;
        break;
    case State::FADE_IN: break;
    }
}

void FadeInOutTowerRange::FadeIn(float fActiveTime) {
    FadeIn();
    // Must follow FadeIn(), which sets the hold to kHoldUntilTold. If the circle is already fully
    // shown, FadeIn() has restarted the timer, so the new hold counts from now.
    if (m_bReady) m_fTimeActive = fActiveTime;
}

void FadeInOutTowerRange::FadeOut() {
    if (!m_bReady) return;
    if (m_eState == State::ACTIVE) {
        m_fTimer = 0.0f;
        m_eState = State::FADE_OUT;
    } else if (m_eState == State::FADE_IN) {
        // An alpha of 0.25 with a fade-out of 1 second starts the timer at 0.75, and 1 - 0.75 is
        // 0.25 again. A circle already hidden or fading out is left as it is.
        m_fTimer = (1.0f - m_Color.a) * m_fTimeFadeOut;
        m_eState = State::FADE_OUT;
    }
}

void FadeInOutTowerRange::SwitchState() {
    // Without a renderer the state stays HIDE, so the call ends in FadeIn, which returns at once.
    if (m_eState == State::ACTIVE || m_eState == State::FADE_IN) FadeOut();
    else FadeIn();
}

void FadeInOutTowerRange::EvOnTowerPlace() {
    // Update reads these times on each step, so they also apply to a fade already under way.
    m_fTimeFadeIn = _TimeFadeInDrop;
    m_fTimeFadeOut = _TimeFadeOutDrop;
}
