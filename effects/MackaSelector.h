#pragma once
#include "effects/MackaBranch.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Transform;
}

// A tentacle used as a pointer: the strip grows up its local y axis until its length reaches
// `_MoveToPos` (measured once at wake; only the distance counts), along `_ShowTimeCurve` over
// `_ShowTime` seconds when shown, and shrinks over `_HideTime` when hidden. Its sway angle blends
// from `_MaxBounceAmplitude` (hidden) to `_MinBounceAmplitude` (shown) and swings at
// `_BounceSpeedShowing` while shown or growing, `_BounceSpeedHiding` while shrinking. Frame time
// and the engine's time since start; the component is off while hidden.
class MackaSelector : public MackaBranch {
public:
    using EState = MackaBranch::EState;

    // ---- designer-set ----
    float _MaxBounceAmplitude = 2.0f;
    float _MinBounceAmplitude = 2.0f;
    float _BounceSpeedShowing = 2.0f;
    float _BounceSpeedHiding = 20.0f;
    float _ShowTime = 2.0f;
    float _HideTime = 0.2f;
    engine::Handle<engine::Transform> _MoveToPos;
    engine::AnimationCurve _ShowTimeCurve;
    engine::AnimationCurve _ShapeCurve;

    // ---- run time ----
    engine::Vector3 m_vMoveDir = engine::Vector3::Forward();
    float m_fQuadHeight = 0.0f;
    float m_fCurrentHeight = 0.0f;
    float m_fCurrentAplitude = 0.0f;
    float m_fDeltaAmplitude = 0.0f;
    float m_fBounceSpeed = 0.0f;
    float m_fTimer = 0.0f;
    EState m_eState = HIDE;

    static void Describe(engine::TypeBuilder& b);
    // Measures the length, makes the strip, switches off and lays the strip once (length 0).
    void Awake() override;
    void Update() override;

    // true: from HIDE or HIDING starts growing, continuing from the same fraction of the motion;
    // false: from SHOWING or ACTIVE starts shrinking the same way. Other states ignore it.
    void SetShowMacka(bool bShow);
    bool ShowMacka() const { return m_eState == SHOWING || m_eState == ACTIVE; }
    EState State() const { return m_eState; }

private:
    void Rebuild();
};
