/*
 * Runs a two-state cycle on the object's transform: a timer ends the wait and launches a flight,
 * and arrival starts the next wait. Awake must run first, since each flight is measured from the
 * position and direction stored there.
 */
#include "effects/SpaceKiwiMove.h"

#include "effects/MoveMaterialOffset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

void SpaceKiwiMove::Describe(engine::TypeBuilder& b) {
    b.Field("_AngleDir", &SpaceKiwiMove::_AngleDir);
    b.Field("_MoveDistance", &SpaceKiwiMove::_MoveDistance);
    b.Field("_WaitTime", &SpaceKiwiMove::_WaitTime);
    b.Field("_RangeX", &SpaceKiwiMove::_RangeX);
    b.Field("_Speed", &SpaceKiwiMove::_Speed);
}

void SpaceKiwiMove::Awake() {
    m_vDirection = engine::Quaternion::AngleAxis(_AngleDir, engine::Vector3::Up()) * engine::Vector3::Right();
    m_vInitialPos = m_vStart = transform()->position();
    m_vDestination = m_vStart + m_vDirection * _MoveDistance;
    m_COScroller = GetComponent<MoveMaterialOffset>();
    SetScroller(false);
}

void SpaceKiwiMove::Update() {
    if (m_eState == WAITING) {
        m_fTimer += engine::Time::deltaTime();
        if (m_fTimer < _WaitTime) return;
        m_fTimer = 0.0f;
        m_eState = MOVING;
        // The random shift is added to the stored initial position, not to the last start, so
        // shifts cannot build up over many flights.
        m_vStart = m_vInitialPos + engine::Vector3(engine::Random::Range(0.0f, _RangeX), 0.0f, 0.0f);
        m_vDestination = m_vStart + m_vDirection * _MoveDistance;
        transform()->SetPosition(m_vStart);
        SetScroller(true);
        return;
    }
    // MoveTowards stops exactly on the target instead of passing it, so the equality test below
    // can end the flight; a distance of 5 at 0.1 a frame takes about 50 frames.
    const engine::Vector3 pos = engine::Vector3::MoveTowards(transform()->position(), m_vDestination, _Speed);
    transform()->SetPosition(pos);
    if (pos == m_vDestination) {
        m_eState = WAITING;
        SetScroller(false);
    }
}

void SpaceKiwiMove::SetScroller(bool bOn) {
    if (m_COScroller) m_COScroller->SetEnabled(bOn);
}
