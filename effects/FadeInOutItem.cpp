#include "effects/FadeInOutItem.h"

#include "engine/core/Time.h"

using State = FadeInOutItem::EState;

void FadeInOutItem::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeFadeIn", &FadeInOutItem::_TimeFadeIn);
    b.Field("_TimeActive", &FadeInOutItem::_TimeActive);
    b.Field("_TimeFadeOut", &FadeInOutItem::_TimeFadeOut);
    b.Message("Activate", &FadeInOutItem::Activate);
}

void FadeInOutItem::Awake() {
    m_fade.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_fade.Bind(*this, "FadeInOutItem")) m_fade.SetRendererEnabled(false);
    SetEnabled(false);
}

void FadeInOutItem::Update() {
    if (!m_fade.bound()) return;
    const float dt = engine::Time::deltaTime();
    switch (m_eState) {
    case State::FADE_IN:
        m_fTimer += dt;
        if (m_fTimer <= _TimeFadeIn && _TimeFadeIn > 0.0f) {
            m_fade.SetAlpha(m_fTimer / _TimeFadeIn);
        } else {
            m_fTimer = 0.0f;
            m_eState = State::ACTIVE;
            m_fade.SetAlpha(1.0f);
        }
        break;
    case State::ACTIVE:
        m_fTimer += dt;
        if (m_fTimer >= _TimeActive) {
            m_fTimer = 0.0f;
            m_eState = State::FADE_OUT;
        }
        break;
    case State::FADE_OUT:
        m_fTimer += dt;
        if (m_fTimer <= _TimeFadeOut && _TimeFadeOut > 0.0f) {
            m_fade.SetAlpha(1.0f - m_fTimer / _TimeFadeOut);
        } else {
            m_fTimer = 0.0f;
            m_eState = State::HIDE;
            m_fade.SetAlpha(0.0f);
            m_fade.SetRendererEnabled(false);
            SetEnabled(false);
        }
        break;
    case State::HIDE: break;
    }
}

void FadeInOutItem::Activate() {
    if (!m_fade.bound()) return;
    switch (m_eState) {
    case State::HIDE:
        m_eState = State::FADE_IN;
        m_fTimer = 0.0f;
        m_fade.SetRendererEnabled(true);
        SetEnabled(true);
        break;
    case State::ACTIVE: m_fTimer = 0.0f; break;
    case State::FADE_OUT:
        m_fTimer = m_fade.color.a * _TimeFadeIn;
        m_eState = State::FADE_IN;
        break;
    case State::FADE_IN: break;
    }
}
