/*
 * Moves the shot's own transform along the straight ground line and places the mesh and flight
 * effect separately on the arc. InitBullet turns the flight time into a speed, UpdateMoving
 * advances until the next step would reach the target, and landing either starts the inherited
 * explosion or ends the shot. CheckHitExploding then hands over to the base class until the active
 * time has run out.
 */
#include "towers/TowerBulletLob.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "monsters/Monster.h"
#include "services/KWAchievements.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletLob::Describe(engine::TypeBuilder& b) {
    b.Field("FxFly", &TowerBulletLob::FxFly);
    b.Field("ObjMoving", &TowerBulletLob::ObjMoving);
    b.Field("ObjExploding", &TowerBulletLob::ObjExploding);
    b.Field("TimeExplosionScale", &TowerBulletLob::TimeExplosionScale);
    b.Field("ObjectTrail", &TowerBulletLob::ObjectTrail);
    b.Field("TrailLifeTime", &TowerBulletLob::TrailLifeTime);
    b.Field("_FxDie", &TowerBulletLob::_FxDie);
}

float TowerBulletLob::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    return InitBullet(weapon, monster ? monster->Position() : m_COTransform->position(), tower);
}

// Speed follows from distance: 4 units in 2 s gives 2 units a second, 8 units gives 4, so near and
// far shots take equally long.
float TowerBulletLob::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_fDistance = InitBulletPoint(weapon, target, tower);
    m_GOMesh = m_GOMovingObj;
    const float flightTime = weapon ? weapon->BulletSpeed : 0.0f;
    // A flight time of 0 or less lands on the first tick.
    m_fBulletSpeed = flightTime > 0.0f ? m_fDistance / flightTime : std::numeric_limits<float>::infinity();
    return m_fDistance;
}

void TowerBulletLob::UpdateMoving() {
    // With infinite speed the step is infinite, or NaN at a step time of 0; the comparison below
    // fails in both cases and the shot lands.
    const float step = m_fBulletSpeed * LogicManager::deltaTime();
    const Vector3 pos = m_COTransform->position();
    const float remaining = Vector3::Distance(pos, m_vDestPos);
    engine::GameObject* mesh = m_GOMesh.Get();
    if (remaining > step) {
        const Vector3 next = pos + m_vDir * step;
        m_COTransform->SetPosition(next);
        // The share of the way covered before this tick's step. Of 4 units with 3 remaining, t is
        // 0.25 and the lift 0.5 x sin 45°, about 0.35; with 2 remaining it is the full 0.5.
        const float t = m_fDistance > 0.0f ? 1.0f - remaining / m_fDistance : 1.0f;
        m_vTmpVec = next + Vector3(0.0f, 0.0f, m_fMaxZ * std::sin(t * engine::Mathf::PI));
        StageHeight::CalcPosY(m_vTmpVec);
        if (mesh) mesh->transform()->SetPosition(m_vTmpVec);
        if (engine::GameObject* fx = m_GOFxFly.Get()) fx->transform()->SetPosition(m_vTmpVec);
    } else {
        // Works on a copy, so m_vDestPos keeps its own height.
        Vector3 landing = m_vDestPos;
        StageHeight::CalcPosY(landing);
        m_COTransform->SetPosition(landing);
        if (mesh) mesh->transform()->SetPosition(landing);
        m_bReachEndMoving = true;
        if (m_fBulletActiveTime > 0.0f) {
            InitExplosion();
        } else {
            // Without an explosion the flight effect and the trail go with the shot.
            EnableFxFly(false);
            EmitFXDie();
            EvDestroy();
            return;
        }
    }
    engine::GameObject* start = m_GOStartTrail.Get();
    engine::GameObject* end = m_GOEndTrail.Get();
    // The trail joins the start to the unlifted position, so it lies along the straight path and
    // not the arc.
    if (start && end) {
        const float h = StageHeight::MinY() + StageHeight::MaxY();
        const Vector3 p = m_COTransform->position();
        end->transform()->SetPosition(Vector3(p.x, h, p.z));
        start->transform()->SetPosition(Vector3(m_vStartPos.x, h, m_vStartPos.z));
    }
}

void TowerBulletLob::OnReuse() {
    TowerBullet::OnReuse();
    m_fDistance = 0.0f;
    m_vTmpVec = Vector3();
    // InitBullet sets the mesh again, so it must run after this.
    m_GOMesh.Reset();
}

void TowerBulletLob::CheckHitExploding() {
    if (!(m_fBulletActiveTime > 0.0f)) {
        if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvBulletRedHit(NumHitMonsters());
        EvDestroy();
        return;
    }
    TowerBullet::CheckHitExploding();
}
