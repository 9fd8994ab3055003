#include "effects/ItemBlinking.h"

#include "engine/core/Time.h"

using State = ItemBlinking::EState;

void ItemBlinking::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeFadeIn", &ItemBlinking::_TimeFadeIn);
    b.Field("_TimeActive", &ItemBlinking::_TimeActive);
    b.Field("_TimeFadeOut", &ItemBlinking::_TimeFadeOut);
    b.Field("_EnableOnAwake", &ItemBlinking::_EnableOnAwake);
    b.Message("Activate", &ItemBlinking::Activate);
}

void ItemBlinking::Awake() {
    m_fade.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_bAwake = true;
    if (!m_fade.Bind(*this, "ItemBlinking")) {
        SetEnabled(false);
        return;
    }
    m_fade.SetRendererEnabled(_EnableOnAwake);
    if (_EnableOnAwake) m_eState = State::FADE_IN;
    m_fade.SetAlpha(0.0f);
    SetEnabled(_EnableOnAwake);
}

void ItemBlinking::OnEnable() {
    if (!m_bAwake || !m_fade.bound()) return;
    if (_EnableOnAwake) m_eState = State::FADE_IN;
    m_fade.SetAlpha(0.0f);
    m_fTimer = 0.0f;
}

void ItemBlinking::Update() {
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
            // The next fade-in starts at once from transparent; the renderer stays on.
            m_fTimer = 0.0f;
            m_eState = State::FADE_IN;
            m_fade.SetAlpha(0.0f);
        }
        break;
    case State::HIDE: break;
    }
}

void ItemBlinking::Activate() {
    if (!m_fade.bound() || m_eState != State::HIDE) return;
    m_eState = State::FADE_IN;
    m_fade.SetRendererEnabled(true);
    SetEnabled(true);
}
