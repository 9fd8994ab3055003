/*
 * Runs an alpha fade as a state machine over one clock, m_fTimer, which moves between 0
 * (transparent) and _FadeInOutTime (full base alpha). The start, hide, show and SetVisible calls
 * choose the state; Update then advances the clock and sends the alpha through SetAlpha to the
 * subclass's ApplyColor. InitFader must have been called with true first, because until then
 * Update and those calls return at once.
 */
#include "effects/GuiFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using State = GuiFader::EObjState;

void GuiFader::Describe(engine::TypeBuilder& b) {
    b.Field("_FadeInOutTime", &GuiFader::_FadeInOutTime);
    b.Field("_FadeOutAction", &GuiFader::_FadeOutAction);
    b.Message("StartFadeIn", &GuiFader::StartFadeIn);
    b.Message("StartFadeOut", &GuiFader::StartFadeOut);
    b.Message("StartDelayFadeIn", &GuiFader::StartDelayFadeIn);
    b.Message("StartDelayFadeOut", &GuiFader::StartDelayFadeOut);
    b.Message("HideObj", &GuiFader::HideObj);
    b.Message("ShowObj", &GuiFader::ShowObj);
}

void GuiFader::InitFader(bool bReady) {
    m_bReady = bReady;
    // The alpha held at this moment becomes the full level of later fades, so a subclass has to
    // set m_COCOlor before the call; SetAlpha overwrites it afterwards.
    m_fBaseBlend = m_COCOlor.a;
}

void GuiFader::SetAlpha(float a) {
    m_COCOlor.a = a;
    ApplyColor();
}

void GuiFader::FadeOutAction() {
    if (_FadeOutAction == EFadeOutAction::ENABLED_FALSE) SetEnabled(false);
    else gameObject()->SetActive(false);
}

void GuiFader::Update() {
    if (!m_bReady) return;
    const float dt = engine::Time::deltaTime();
    switch (m_eObjState) {
    case State::FADE_IN:
        m_fTimer += dt;
        if (m_fTimer >= _FadeInOutTime) {
            // Clamped so that the last alpha is exactly the base and a later fade-out counts down
            // from the full time.
            m_fTimer = _FadeInOutTime;
            m_eObjState = State::ACTIVE;
            gameObject()->SendMessage("EvFadeInEnd");
        }
        // With a base of 0.8 and a time of 0.2, a clock of 0.05 gives alpha 0.2. A time of 0 skips
        // the division and jumps to the end value.
        SetAlpha(_FadeInOutTime > 0.0f ? m_fBaseBlend * m_fTimer / _FadeInOutTime : m_fBaseBlend);
        break;
    case State::FADE_OUT:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_fTimer = 0.0f;
            m_eObjState = State::HIDE;
            FadeOutAction();
            gameObject()->SendMessage("EvFadeOutEnd");
        }
        SetAlpha(_FadeInOutTime > 0.0f ? m_fBaseBlend * m_fTimer / _FadeInOutTime : 0.0f);
        break;
    case State::DELAY_ACTION:
        // The delay clock starts at minus the delay and counts up: a delay of 0.5 starts at -0.5
        // and fires on the first frame that brings it to 0 or more.
        m_fDelayTimer += dt;
        if (m_fDelayTimer >= 0.0f) {
            // The state is still DELAY_ACTION here, so the start methods skip their reset and use
            // the clock and alpha that the delayed start prepared.
            if (m_eObjNextState == State::FADE_OUT) StartFadeOut();
            else if (m_eObjNextState == State::FADE_IN) StartFadeIn();
        }
        break;
    case State::ACTIVE:
    case State::HIDE: break;
    }
}

void GuiFader::StartFadeIn() {
    if (!m_bReady) return;
    // A fade-out in progress keeps its clock: turned back at 0.15 of 0.2, it climbs from 0.15
    // without a jump.
    if (m_eObjState == State::HIDE || m_eObjState == State::ACTIVE) {
        m_fTimer = 0.0f;
        SetAlpha(0.0f);
    }
    m_eObjState = State::FADE_IN;
    gameObject()->SetActive(true);
    SetEnabled(true);
}

void GuiFader::StartFadeOut() {
    if (!m_bReady) return;
    if (m_eObjState == State::HIDE) {
        m_fTimer = _FadeInOutTime;
        SetAlpha(1.0f);
    }
    m_eObjState = State::FADE_OUT;
    gameObject()->SetActive(true);
    SetEnabled(true);
}

void GuiFader::StartDelayFadeIn(float fTime) {
    if (!m_bReady) return;
    m_fTimer = 0.0f;
    SetAlpha(0.0f);
    m_fDelayTimer = -fTime;
    m_eObjNextState = State::FADE_IN;
    m_eObjState = State::DELAY_ACTION;
    SetEnabled(true);
    gameObject()->SetActive(true);
}

void GuiFader::StartDelayFadeOut(float fTime) {
    if (!m_bReady) return;
    m_fTimer = _FadeInOutTime;
    SetAlpha(1.0f);
    m_fDelayTimer = -fTime;
    m_eObjNextState = State::FADE_OUT;
    m_eObjState = State::DELAY_ACTION;
    SetEnabled(true);
    gameObject()->SetActive(true);
}

void GuiFader::HideObj() {
    if (!m_bReady) return;
    m_eObjState = State::HIDE;
    m_fTimer = 0.0f;
    SetAlpha(0.0f);
    // Neither HideObj nor ShowObj sends an end message; those come only from a fade that Update
    // finishes.
    FadeOutAction();
}

void GuiFader::ShowObj() {
    if (!m_bReady) return;
    m_eObjState = State::ACTIVE;
    m_fTimer = _FadeInOutTime;
    SetAlpha(1.0f);
    SetEnabled(false);
    gameObject()->SetActive(true);
}

void GuiFader::SetVisible(bool bVisible) {
    if (!m_bReady) return;
    if (bVisible) {
        // A waiting delayed fade matches none of the states tested here, so SetVisible leaves it
        // running.
        if (m_eObjState == State::FADE_OUT) {
            m_eObjState = State::FADE_IN;
        } else if (m_eObjState == State::HIDE) {
            // The clock needs no reset, since every path into HIDE leaves it at 0.
            SetAlpha(0.0f);
            SetEnabled(true);
            gameObject()->SetActive(true);
            m_eObjState = State::FADE_IN;
        }
    } else if (m_eObjState == State::FADE_IN || m_eObjState == State::ACTIVE) {
        m_eObjState = State::FADE_OUT;
    }
}

bool GuiFader::Visible() const {
    // A delayed fade-in counts as visible although its alpha is still 0.
    return m_eObjState == State::FADE_IN || m_eObjState == State::ACTIVE || m_eObjState == State::DELAY_ACTION;
}
