/*
 * Moves one scale value through a state machine and copies it to all three axes of the object.
 * StartShowing leads through growing and a fading wobble to rest; StartHiding leads to the hidden
 * state and its event. Growing and shrinking share one signed rate, which must be recomputed when
 * the show time or a scale limit changes, as Init and the setters do.
 */
#include "effects/ScaleShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using State = ScaleShake::eHEAD_STATE;

void ScaleShake::Describe(engine::TypeBuilder& b) {
    b.Field("m_fConstMaxAmp", &ScaleShake::m_fConstMaxAmp);
    b.Field("m_fConstTimeHideShow", &ScaleShake::m_fConstTimeHideShow);
    b.Field("m_fConstMaxScale", &ScaleShake::m_fConstMaxScale);
    b.Field("m_fConstMinScale", &ScaleShake::m_fConstMinScale);
    b.Field("m_fConstHeadShakeTime", &ScaleShake::m_fConstHeadShakeTime);
    b.Field("m_fNumShakes", &ScaleShake::m_fNumShakes);
    b.Field("m_bInitScale", &ScaleShake::m_bInitScale);
    b.Message("StartShowing", &ScaleShake::StartShowing);
    b.Message("StartHiding", &ScaleShake::StartHiding);
    b.Message("SetVisible", &ScaleShake::SetVisible);
}

// Going from 0 to 1 in 0.1 seconds gives 10 per second. A shown scale below the hidden one gives a
// negative rate, which Update allows for.
void ScaleShake::RecomputeRate() {
    // A zero show time makes the change immediate.
    m_fConstDeltaScale = m_fConstTimeHideShow > 0.0f ? (m_fConstMaxScale - m_fConstMinScale) / m_fConstTimeHideShow
                                                     : (m_fConstMaxScale - m_fConstMinScale) * kImmediateRate;
}

void ScaleShake::ApplyScale() {
    m_vScale = engine::Vector3(m_fCurrScale, m_fCurrScale, m_fCurrScale);
    transform()->SetLocalScale(m_vScale);
}

void ScaleShake::Start() {
    RecomputeRate();
    if (m_bInitScale) {
        m_fAmp = m_fConstMaxAmp;
        m_fShakeTime = 0.0f;
        m_fCurrScale = m_fConstMinScale;
        m_eHeadState = State::HEAD_STATE_HIDE;
        ApplyScale();
    }
}

void ScaleShake::Update() {
    const float dt = engine::Time::deltaTime();
    switch (m_eHeadState) {
    case State::HEAD_STATE_HIDE:
    case State::HEAD_STATE_SHOW: return;
    case State::HEAD_STATE_SHOWING: {
        m_fCurrScale += m_fConstDeltaScale * dt;
        // The sign of the rate decides the comparison: growing from 1 to 0.5 the value falls, so
        // the limit is reached from above.
        const bool reached =
            m_fConstDeltaScale >= 0.0f ? m_fCurrScale >= m_fConstMaxScale : m_fCurrScale <= m_fConstMaxScale;
        if (reached) {
            m_fCurrScale = m_fConstMaxScale;
            m_eHeadState = State::HEAD_STATE_SHAKING;
            // The amplitude is copied here, so setMaxAmplitude during a wobble leaves that wobble
            // as it is.
            m_fAmp = m_fConstMaxAmp;
            m_fShakeTime = dt;
        }
        break;
    }
    case State::HEAD_STATE_SHAKING: {
        const float T = m_fConstHeadShakeTime;
        // A wobble time of 0 would divide by zero; without the sine, the check below ends the
        // wobble in the same step.
        if (T > 0.0f) {
            const float t = m_fShakeTime;
            // With the default settings, at t = 0.125 the sine is sin(pi / 2) = 1 and the damping
            // 0.875, so the scale is 1 + 0.5 * 0.875 = 1.4375.
            m_fCurrScale =
                m_fConstMaxScale + m_fAmp * std::sin(m_fNumShakes * 2.0f * engine::Mathf::PI * t / T) * (1.0f - t / T);
        }
        m_fShakeTime += dt;
        if (m_fShakeTime >= T) {
            m_fShakeTime = 0.0f;
            m_eHeadState = State::HEAD_STATE_SHOW;
            m_fCurrScale = m_fConstMaxScale;
        }
        break;
    }
    case State::HEAD_STATE_HIDING: {
        m_fCurrScale -= m_fConstDeltaScale * dt;
        const bool reached =
            m_fConstDeltaScale >= 0.0f ? m_fCurrScale <= m_fConstMinScale : m_fCurrScale >= m_fConstMinScale;
        if (reached) {
            m_fCurrScale = m_fConstMinScale;
            m_eHeadState = State::HEAD_STATE_HIDE;
            // Applied before the listeners run, so they find the object at its hidden scale; the
            // return then leaves alone what they change, such as a new StartShowing.
            ApplyScale();
            EventEndHiding.Invoke();
            return;
        }
        break;
    }
    }
    ApplyScale();
}

void ScaleShake::StartShowing() {
    m_eHeadState = State::HEAD_STATE_SHOWING;
    // Growth goes on from the current value, so a shrink can turn round midway. Applying it now
    // also updates the object after Reset, which changes only the stored value.
    ApplyScale();
}

// When already hidden, the next Update finds the limit reached and calls the listeners again.
void ScaleShake::StartHiding() { m_eHeadState = State::HEAD_STATE_HIDING; }

void ScaleShake::SetVisible() {
    m_fCurrScale = m_fConstMaxScale;
    m_eHeadState = State::HEAD_STATE_SHOW;
    m_fAmp = m_fConstMaxAmp;
    m_fShakeTime = 0.0f;
}

void ScaleShake::Reset() {
    m_fAmp = m_fConstMaxAmp;
    m_fShakeTime = 0.0f;
    m_fCurrScale = m_fConstMinScale;
    m_eHeadState = State::HEAD_STATE_HIDE;
}

void ScaleShake::Init(int nFramesHideShow, float fMaxAmpl, float /*fDeltaTime*/, float fMaxScale, float fShakeTime) {
    m_fConstTimeHideShow = static_cast<float>(nFramesHideShow) / kFramesPerSecond;
    m_fConstMaxAmp = fMaxAmpl;
    m_fConstMaxScale = fMaxScale;
    m_fConstHeadShakeTime = fShakeTime;
    RecomputeRate();
    Reset();
}

int ScaleShake::getFramesHideShow() const { return engine::Mathf::RoundToInt(m_fConstTimeHideShow * kFramesPerSecond); }

void ScaleShake::setFramesHideShow(int nFrames) {
    m_fConstTimeHideShow = static_cast<float>(nFrames) / kFramesPerSecond;
    RecomputeRate();
}

void ScaleShake::setMaxScale(float f) {
    m_fConstMaxScale = f;
    RecomputeRate();
}

void ScaleShake::setMinScale(float f) {
    m_fConstMinScale = f;
    RecomputeRate();
}
