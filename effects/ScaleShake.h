#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

// Pop-in and pop-out scaler of a GUI picture: scales its own object uniformly with the engine's
// frame time. StartShowing grows from the hidden to the shown scale in the show time, wobbles
// twice (a damped sine around the shown scale) over the shake time and rests shown; StartHiding
// shrinks to the hidden scale at the same rate and then calls the EventEndHiding listeners.
class ScaleShake : public engine::Component {
public:
    enum class eHEAD_STATE {
        HEAD_STATE_HIDE = 0,
        HEAD_STATE_SHOWING = 1,
        HEAD_STATE_SHAKING = 2,
        HEAD_STATE_HIDING = 3,
        HEAD_STATE_SHOW = 4
    };
    using delegateEvVoid = engine::Callback<>;

    static constexpr float kFramesPerSecond = 60.0f; // unit of the show/hide time in frames
    static constexpr float kImmediateRate = 1.0e9f;  // rate factor of a zero show/hide time

    // ---- designer-set ----
    float m_fConstMaxAmp = 0.5f;        // wobble amplitude
    float m_fConstTimeHideShow = 0.1f;  // seconds to grow or shrink
    float m_fConstMaxScale = 1.0f;      // shown scale
    float m_fConstMinScale = 0.0f;      // hidden scale
    float m_fConstHeadShakeTime = 1.0f; // seconds of wobble
    float m_fNumShakes = 2.0f;          // wobble cycles
    bool m_bInitScale = false;          // start hidden at the minimum scale

    // Called when a shrink ends (per object).
    Delegate<> EventEndHiding;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

    void StartShowing();
    void StartHiding();
    // Jumps to shown without animating; the object's scale follows at the next animated step.
    void SetVisible();
    // Hidden, without touching the object.
    void Reset();
    // Show/hide time from a frame count (at 60 frames a second), amplitude, shown scale and wobble
    // time; recomputes the rate and resets to hidden. fDeltaTime is not used.
    void Init(int nFramesHideShow, float fMaxAmpl, float fDeltaTime, float fMaxScale, float fShakeTime);

    eHEAD_STATE getState() const { return m_eHeadState; }
    eHEAD_STATE State() const { return m_eHeadState; }
    void SetInitScale(bool b) { m_bInitScale = b; }
    float ConstHeadShakeTime() const { return m_fConstHeadShakeTime; }
    engine::Vector3 CurrScale() const { return {m_fCurrScale, m_fCurrScale, m_fCurrScale}; }
    engine::Vector3 MaxScale() const { return {m_fConstMaxScale, m_fConstMaxScale, m_fConstMaxScale}; }
    float getScale() const { return m_fCurrScale; }
    int getFramesHideShow() const;
    void setFramesHideShow(int nFrames);
    float getMaxAmplitude() const { return m_fConstMaxAmp; }
    void setMaxAmplitude(float f) { m_fConstMaxAmp = f; }
    float getMaxScale() const { return m_fConstMaxScale; }
    void setMaxScale(float f);
    float getMinScale() const { return m_fConstMinScale; }
    void setMinScale(float f);

private:
    void RecomputeRate();
    void ApplyScale();

    float m_fConstDeltaScale = 0.0f; // scale change per second
    float m_fAmp = 0.5f;
    float m_fShakeTime = 0.0f;
    float m_fCurrScale = 0.0f;
    eHEAD_STATE m_eHeadState = eHEAD_STATE::HEAD_STATE_HIDE;
    engine::Vector3 m_vScale;
};
