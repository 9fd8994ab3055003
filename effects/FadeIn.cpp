/*
 * Fades a material in once and then removes the component. Awake binds the material and must have
 * run before Activate, which does nothing on an unbound one.
 */
#include "effects/FadeIn.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

void FadeIn::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeFadeIn", &FadeIn::_TimeFadeIn);
    b.Message("Activate", &FadeIn::Activate);
}

void FadeIn::Awake() {
    m_fade.color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    if (m_fade.Bind(*this, "FadeIn")) m_fade.SetRendererEnabled(false);
    SetEnabled(false);
}

void FadeIn::Activate() {
    if (!m_fade.bound()) return;
    m_fTimer = 0.0f;
    m_fade.SetRendererEnabled(true);
    SetEnabled(true);
    m_fade.SetAlpha(0.0f);
}

void FadeIn::Update() {
    // Once marked for removal the component must neither write alpha nor ask for its destruction
    // again.
    if (!m_fade.bound() || IsDestroying()) return;
    m_fTimer += engine::Time::deltaTime();
    if (m_fTimer <= _TimeFadeIn && _TimeFadeIn > 0.0f) {
        m_fade.SetAlpha(m_fTimer / _TimeFadeIn);
        return;
    }
    m_fade.SetAlpha(1.0f);
    engine::World::Current().Destroy(this);
}
