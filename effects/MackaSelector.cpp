/*
 * Drives one strip through hidden, growing, shown and shrinking. SetShowMacka changes the state
 * and enables the component; Update then moves the timer, derives segment height and sway
 * amplitude from it, and calls Rebuild to lay the strip again. The timer is a position in the
 * motion, rising while showing and falling while hiding, which lets a reversal continue midway.
 */
#include "effects/MackaSelector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MackaSelector::Describe(engine::TypeBuilder& b) {
    MackaBranch::Describe(b);
    b.Field("_MaxBounceAmplitude", &MackaSelector::_MaxBounceAmplitude);
    b.Field("_MinBounceAmplitude", &MackaSelector::_MinBounceAmplitude);
    b.Field("_BounceSpeedShowing", &MackaSelector::_BounceSpeedShowing);
    b.Field("_BounceSpeedHiding", &MackaSelector::_BounceSpeedHiding);
    b.Field("_ShowTime", &MackaSelector::_ShowTime);
    b.Field("_HideTime", &MackaSelector::_HideTime);
    b.Field("_MoveToPos", &MackaSelector::_MoveToPos);
    b.Field("_ShowTimeCurve", &MackaSelector::_ShowTimeCurve);
    b.Field("_ShapeCurve", &MackaSelector::_ShapeCurve);
}

void MackaSelector::Awake() {
    m_fCurrentAplitude = _MaxBounceAmplitude;
    // Taken once here, so later changes to the amplitude fields don't alter this span.
    m_fDeltaAmplitude = _MaxBounceAmplitude - _MinBounceAmplitude;
    // Must precede the QuadCount call below, since this call settles the bounded count.
    CreateMesh(EUVLayout::AlongLength);
    if (const engine::Transform* target = _MoveToPos.Get()) {
        m_vMoveDir = target->position() - transform()->position();
        // Height per quad: a distance of 12 over 6 quads gives 2. Without a target it stays 0 and
        // the strip has no length.
        m_fQuadHeight = m_vMoveDir.magnitude() / static_cast<float>(QuadCount());
    }
    SetEnabled(false);
    m_fCurrentHeight = 0.0f;
    Rebuild();
}

void MackaSelector::SetShowMacka(bool bShow) {
    if (StartShowOrHide(bShow, m_eState, m_fTimer, m_fBounceSpeed, _BounceSpeedShowing, _BounceSpeedHiding, _ShowTime,
                        _HideTime))
        SetEnabled(true);
}

void MackaSelector::Update() {
    switch (m_eState) {
    case HIDE: SetEnabled(false); return;
    case SHOWING:
        // The timer is capped in one Update and the state becomes ACTIVE in the next, where exact
        // end values replace whatever the curve gave.
        if (m_fTimer >= _ShowTime) {
            m_fCurrentHeight = m_fQuadHeight;
            m_fCurrentAplitude = _MinBounceAmplitude;
            m_eState = ACTIVE;
        } else {
            m_fTimer = std::min(m_fTimer + engine::Time::deltaTime(), _ShowTime);
            const float f = Fraction(m_fTimer, _ShowTime);
            m_fCurrentHeight = m_fQuadHeight * _ShowTimeCurve.Evaluate(f);
            m_fCurrentAplitude = _MinBounceAmplitude + m_fDeltaAmplitude * _ShowTimeCurve.Evaluate(1.0f - f);
        }
        break;
    // Height and amplitude stay put, but the rebuild after the switch keeps the strip swaying.
    case ACTIVE: break;
    case HIDING:
        if (m_fTimer > 0.0f) {
            // Counting down lets hiding read the same curve backwards.
            m_fTimer = std::max(0.0f, m_fTimer - engine::Time::deltaTime());
            const float f = Fraction(m_fTimer, _HideTime);
            m_fCurrentHeight = m_fQuadHeight * _ShowTimeCurve.Evaluate(f);
            m_fCurrentAplitude = _MinBounceAmplitude + m_fDeltaAmplitude * _ShowTimeCurve.Evaluate(1.0f - f);
        } else {
            m_fCurrentHeight = 0.0f;
            m_fCurrentAplitude = _MaxBounceAmplitude;
            m_eState = HIDE;
            // Rebuild still runs after this, leaving the mesh at zero length before updates stop.
            SetEnabled(false);
        }
        break;
    }
    Rebuild();
}

void MackaSelector::Rebuild() {
    const engine::Vector3 v(0.0f, m_fCurrentHeight, 0.0f);
    const engine::Vector3 w(-_KonarSzerokosc, 0.0f, 0.0f);
    const float angle = m_fCurrentAplitude * std::sin(engine::Time::time() * m_fBounceSpeed);
    // The base edges are w and -w, which centres the strip on its object's origin.
    InitGalaz(0, w, -w, v, w, 0, kBendGrowth, angle, _ShapeCurve);
}
