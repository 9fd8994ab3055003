/*
 * Drives an endless blink by feeding frame time to a FadeCycle that writes its alpha through a
 * MaterialFade. Awake binds the fade, and without that binding the other methods do nothing.
 */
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
    if (_EnableOnAwake) m_cycle.state = State::FADE_IN;
    m_fade.SetAlpha(0.0f);
    SetEnabled(_EnableOnAwake);
}

void ItemBlinking::OnEnable() {
    // Enabling before Awake has bound the renderer must not touch the fade.
    if (!m_bAwake || !m_fade.bound()) return;
    // With _EnableOnAwake false the state is kept, while alpha and timer still restart from 0.
    if (_EnableOnAwake) m_cycle.state = State::FADE_IN;
    m_fade.SetAlpha(0.0f);
    m_cycle.timer = 0.0f;
}

void ItemBlinking::Update() {
    if (!m_fade.bound()) return;
    // Copied every frame, so changed durations take effect during a running cycle.
    m_cycle.timeFadeIn = _TimeFadeIn;
    m_cycle.timeActive = _TimeActive;
    m_cycle.timeFadeOut = _TimeFadeOut;
    // After a fade-out the next fade-in starts at once from transparent; the renderer stays on.
    if (m_cycle.Step(engine::Time::deltaTime(), m_fade)) m_cycle.state = State::FADE_IN;
}

void ItemBlinking::Activate() {
    if (!m_fade.bound() || m_cycle.state != State::HIDE) return;
    m_cycle.state = State::FADE_IN;
    m_fade.SetRendererEnabled(true);
    SetEnabled(true);
}
