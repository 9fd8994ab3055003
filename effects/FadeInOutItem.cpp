/*
 * Drives a FadeCycle for one renderer: Activate sets the phase and the timer, Update steps the
 * cycle until it reports the end of the fade-out, and then both renderer and component go off
 * until the next Activate.
 */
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
    // Copied on each frame, so a change to the designer's times also reaches a cycle already
    // running.
    m_cycle.timeFadeIn = _TimeFadeIn;
    m_cycle.timeActive = _TimeActive;
    m_cycle.timeFadeOut = _TimeFadeOut;
    if (m_cycle.Step(engine::Time::deltaTime(), m_fade)) {
        m_fade.SetRendererEnabled(false);
        SetEnabled(false);
    }
}

void FadeInOutItem::Activate() {
    if (!m_fade.bound()) return;
    switch (m_cycle.state) {
    case State::HIDE:
        m_cycle.state = State::FADE_IN;
        m_cycle.timer = 0.0f;
        m_fade.SetRendererEnabled(true);
        SetEnabled(true);
        break;
    case State::ACTIVE: m_cycle.timer = 0.0f; break;
    case State::FADE_OUT:
        // Picks the timer that yields the present alpha: 0.4 with a fade-in of 0.5 seconds gives
        // 0.2, and 0.2 / 0.5 is 0.4 again, so nothing jumps.
        m_cycle.timer = m_fade.color.a * _TimeFadeIn;
        m_cycle.state = State::FADE_IN;
        break;
    case State::FADE_IN: break;
    }
}
