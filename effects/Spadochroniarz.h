#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// A swinging parachutist: its world rotation about y swings from `_AngleFrom` to `_AngleTo` by
// `_SwingCurve` evaluated at a clock that runs `_Speed` times the frame time (the curve's own
// wrap setting decides how the swing repeats). Its pupil (`_Zrenica`) roams: every
// `_ZrenicaFrequency` seconds a counter steps 1, 2, 3, 4, 0, 1, …; on the steps to 1..4 the pupil
// picks a new target `_ZrenicaMaxDist` from its rest point in a random whole-degree direction
// about y, on the step to 0 it keeps its target; it moves towards its target by `_ZrenicaSpeed`
// per frame.
class Spadochroniarz : public engine::Component {
public:
    static constexpr int kPupilSteps = 5;
    static constexpr int kFullTurnDegrees = 360;

    // ---- designer-set ----
    float _AngleFrom = -30.0f;
    float _AngleTo = 30.0f;
    float _Speed = 5.0f;
    engine::AnimationCurve _SwingCurve;
    engine::Handle<engine::Transform> _Zrenica;
    float _ZrenicaSpeed = 0.01f;
    float _ZrenicaFrequency = 2.0f;
    float _ZrenicaMaxDist = 0.2f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    const engine::Vector3& PupilTarget() const { return m_vPupilTarget; }
    int PupilStep() const { return m_nPupilStep; }

private:
    float m_fTimer = 0.0f;
    float m_fPupilTimer = 0.0f;
    int m_nPupilStep = 0;
    engine::Vector3 m_vPupilRest;
    engine::Vector3 m_vPupilReach;
    engine::Vector3 m_vPupilTarget;
};
