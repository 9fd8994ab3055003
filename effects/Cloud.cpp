/*
 * Orbits an object by rotating its position each frame, which keeps its distance from the origin.
 */
#include "effects/Cloud.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

void Cloud::Describe(engine::TypeBuilder& b) {
    b.Field("m_vRotVector", &Cloud::m_vRotVector);
    b.Field("m_fRotSpeed", &Cloud::m_fRotSpeed);
}

void Cloud::Update() {
    // At the default 0.5 degrees a second a full circle takes 720 seconds.
    const engine::Quaternion turn =
        engine::Quaternion::AngleAxis(m_fRotSpeed * engine::Time::deltaTime(), m_vRotVector);
    transform()->SetPosition(turn * transform()->position());
}
