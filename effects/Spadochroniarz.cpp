/*
 * Drives two independent motions from frame time: the body's rotation from a curve, and the
 * pupil's local position from a timed choice of targets. Awake stores the pupil's rest point,
 * around which Update later places the targets; without a pupil just the swing runs.
 */
#include "effects/Spadochroniarz.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

void Spadochroniarz::Describe(engine::TypeBuilder& b) {
    b.Field("_AngleFrom", &Spadochroniarz::_AngleFrom);
    b.Field("_AngleTo", &Spadochroniarz::_AngleTo);
    b.Field("_Speed", &Spadochroniarz::_Speed);
    b.Field("_SwingCurve", &Spadochroniarz::_SwingCurve);
    b.Field("_Zrenica", &Spadochroniarz::_Zrenica);
    b.Field("_ZrenicaSpeed", &Spadochroniarz::_ZrenicaSpeed);
    b.Field("_ZrenicaFrequency", &Spadochroniarz::_ZrenicaFrequency);
    b.Field("_ZrenicaMaxDist", &Spadochroniarz::_ZrenicaMaxDist);
}

void Spadochroniarz::Awake() {
    transform()->SetRotation(engine::Quaternion::Euler(0.0f, _AngleFrom, 0.0f));
    if (const engine::Transform* pupil = _Zrenica.Get()) m_vPupilRest = pupil->localPosition();
    m_vPupilTarget = m_vPupilRest;
    m_vPupilReach = engine::Vector3::Right() * _ZrenicaMaxDist;
}

void Spadochroniarz::Update() {
    const float dt = engine::Time::deltaTime();
    m_fTimer += dt * _Speed;
    // The curve value is a fraction of the swing and is not clamped here: with angles −30 and 30,
    // a value of 0.25 gives −30 + 0.25 × 60 = −15 degrees.
    const float angle = _AngleFrom + _SwingCurve.Evaluate(m_fTimer) * (_AngleTo - _AngleFrom);
    transform()->SetRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));

    engine::Transform* pupil = _Zrenica.Get();
    if (!pupil) return;
    m_fPupilTimer += dt;
    if (m_fPupilTimer >= _ZrenicaFrequency) {
        m_fPupilTimer = 0.0f;
        m_nPupilStep = (m_nPupilStep + 1) % kPupilSteps;
        if (m_nPupilStep != 0) {
            // Turning the stored reach about y and adding it to the rest point keeps the targets
            // on one circle, so the pupil cannot wander off over time.
            const auto turn = static_cast<float>(engine::Random::Range(0, kFullTurnDegrees));
            m_vPupilTarget = m_vPupilRest + engine::Quaternion::AngleAxis(turn, engine::Vector3::Up()) * m_vPupilReach;
        }
    }
    if (pupil->localPosition() != m_vPupilTarget)
        pupil->SetLocalPosition(engine::Vector3::MoveTowards(pupil->localPosition(), m_vPupilTarget, _ZrenicaSpeed));
}
