/*
 * Computes the free scroller's offset for the finger states and leaves moving the target to the
 * base class. OnManual records the last drag step, and OnAuto spends it as the coasting speed.
 */
#include "gui/KineticScroll.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void KineticScroll::Describe(engine::TypeBuilder& b) {
    KineticScrollBase::Describe(b);
    b.Field("MaxScroll", &KineticScroll::MaxScroll);
    b.Field("Friction", &KineticScroll::Friction);
}

// Holds the offset of the last UpdateScroll, dropping any value set since.
void KineticScroll::OnPressed(int) { CurrentScroll(m_fPrevScroll); }

void KineticScroll::OnManual(int) {
    m_vLastDelta = Move();
    CurrentScroll(m_fPrevScroll + engine::Vector3::Dot(Axis(), m_vLastDelta));
    // A negative ReturnSpeed makes the easing factor in OnAuto 0, so the bounds must be kept here.
    if (ReturnSpeed < 0.0f) CurrentScroll(engine::Mathf::Clamp(CurrentScroll(), 0.0f, MaxScroll));
}

void KineticScroll::OnAuto() {
    const float dt = engine::Time::deltaTime();
    const float s = CurrentScroll();
    if (s < 0.0f) {
        CurrentScroll(engine::Mathf::Lerp(s, 0.0f, engine::Mathf::Clamp01(dt * ReturnSpeed)));
    } else if (s > MaxScroll) {
        // With MaxScroll 10, offset 12, ReturnSpeed 5 and a 0.1 s frame the factor is 0.5, giving
        // 11.
        CurrentScroll(engine::Mathf::Lerp(s, MaxScroll, engine::Mathf::Clamp01(dt * ReturnSpeed)));
    } else {
        m_vLastDelta =
            engine::Vector3::Lerp(m_vLastDelta, engine::Vector3::Zero(), engine::Mathf::Clamp01(dt * Friction));
        CurrentScroll(engine::Mathf::Clamp(s + engine::Vector3::Dot(Axis(), m_vLastDelta), 0.0f, MaxScroll));
    }
}
