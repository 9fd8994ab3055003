#pragma once
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

// The stage camera's opening flight, on the stage's main camera: from a close view (`_MoveFrom`,
// orthographic size `_StartFov`) to the whole stage (`_MoveTo`, `_EndFov`) over `_ShowTime`
// seconds, shaped by the two curves, while stage taps are locked. At its end the zoom-out end is
// reported to the game status (screen bounds, HUD buttons, tower places) and then the first wave
// is activated. A flight of no length reports the zoom-out end and activates the first wave at
// once, so a stage always has its screen bounds.
class CameraStageEnter : public engine::Component {
public:
    // ---- designer-set ----
    engine::Vector3 _MoveFrom = engine::Vector3(0.0f, 10.0f, -1.228408f);
    engine::Vector3 _MoveTo = engine::Vector3(0.0f, 10.0f, 1.1f);
    engine::AnimationCurve _AnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float _StartFov = 1.5f;
    engine::AnimationCurve _AnimFov = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float _ShowTime = 2.0f;
    // The orthographic size at the end, the whole stage in view; 0 keeps the camera's own size.
    float _EndFov = 0.0f;

    static void Describe(engine::TypeBuilder& b);

    // Stages and the HUD are laid out for a 16:9 screen. On a narrower one the stage is drawn in a
    // centred 16:9 strip the full width of the screen: its height as a share of the screen's (1 on a
    // screen 16:9 or wider, or before there is a screen).
    static float StageStripShare();
    void Awake() override;
    void Update() override;

    // Acts only the first time it is called for the stage: true plays the flight, false puts the
    // camera at its end at once and plays nothing (its screen bounds are fixed from there).
    virtual void Enable(bool bEnable);
    bool WasEnabled() const { return m_bPlayed; }
    // The end pose, and the start pose.
    void InitEnd();
    void InitBegining();
    bool Flying() const { return m_bFlying; }

private:
    void Pose(float t);
    void Finish();
    void LockTaps(bool bLock) const;

    engine::Vector3 m_vCurrentPos;
    float m_fTimer = 0.0f;
    float m_fBasicFov = 3.3f;
    float m_fDeltaFov = 1.8f;
    bool m_bPlayed = false;
    bool m_bFlying = false;
};
