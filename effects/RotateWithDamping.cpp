/*
 * Each frame turns by the current speed first and damps it afterwards, so the first frame uses the
 * full _Speed.
 */
#include "effects/RotateWithDamping.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

void RotateWithDamping::Describe(engine::TypeBuilder& b) {
    b.Field("_Speed", &RotateWithDamping::_Speed);
    b.Field("_Damping", &RotateWithDamping::_Damping);
}

void RotateWithDamping::Awake() {
    m_fCurrSpeed = _Speed;
    transform()->Rotate(engine::Vector3(0.0f, engine::Random::Range(0.0f, kFullTurn), 0.0f));
}

void RotateWithDamping::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(engine::Vector3(0.0f, m_fCurrSpeed * dt, 0.0f));
    // With a damping of 0.9 and a 0.1 s frame, 10 becomes 9.1. The clamp keeps a long frame from
    // reversing the spin.
    m_fCurrSpeed = engine::Mathf::Lerp(m_fCurrSpeed, 0.0f, engine::Mathf::Clamp01(_Damping * dt));
}
