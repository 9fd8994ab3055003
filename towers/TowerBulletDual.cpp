/*
 * Runs one shot as a small state machine on the logic tick: the sparks climb, hover, then Strike
 * deals the damage and draws the trails. InitBullet supplies the start point, target and power,
 * and m_fTimer is shared by the climb and the hover, so it goes back to 0 at each change. A strike
 * that lands removes the shot at once; GOING_TO_MONSTER is reached only after a strike that found
 * nobody.
 */
#include "towers/TowerBulletDual.h"

#include "engine/core/Transform.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

float TowerBulletDual::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    m_COParentTower = tower;
    const Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    m_COTargetMonster = monster;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    return 0.0f;
}

// Clears the target, so InitBullet has to run after it; power and start point are left for
// InitBullet to overwrite.
void TowerBulletDual::OnReuse() {
    TowerBulletBase::OnReuse();
    m_vColliders.clear();
    m_COTargetMonster.Reset();
    m_vRedPos = Vector3();
    m_vBluePos = Vector3();
    m_eShootState = GOING_UP;
    m_fTimer = 0.0f;
}

void TowerBulletDual::LogicUpdate() {
    if (IsRemoved() || Tower::StageState() != Level::MODE_NORMAL) return;
    const float dt = LogicManager::deltaTime();
    switch (m_eShootState) {
    case GOING_UP: UpdateGoingUp(dt); break;
    case STAY_ON_TOP: UpdateStayOnTop(dt); break;
    case GOING_TO_MONSTER: EvDestroy(); break;
    }
}

void TowerBulletDual::UpdateGoingUp(float dt) {
    m_fTimer += dt;
    float progress;
    if (m_fTimer >= kFlyUpTime) {
        m_fTimer = 0.0f;
        m_eShootState = STAY_ON_TOP;
        progress = 1.0f;
    } else {
        progress = m_fTimer / kFlyUpTime;
    }
    // Halfway through the climb, at 0.2 s, progress is 0.5 and the centre has moved 0.3 along z.
    const Vector3 centre = m_vStartPos + Vector3(0.0f, 0.0f, 1.0f) * (progress * kDistUp);
    m_vBluePos = centre + Vector3(-kAmplitude, 0.0f, 0.0f);
    m_vRedPos = centre + Vector3(kAmplitude, 0.0f, 0.0f);
    // The fixed height replaces whatever y the tower and its shoot offset gave.
    m_vBluePos.y = kSparkHeight;
    m_vRedPos.y = kSparkHeight;
    EmitFx(FxManager::RB_FIRE, m_vBluePos);
    EmitFx(FxManager::RED_FIRE, m_vRedPos);
}

void TowerBulletDual::UpdateStayOnTop(float dt) {
    m_fTimer += dt;
    if (m_fTimer < kTimeStayOnTop) {
        EmitFx(FxManager::RB_FIRE, m_vBluePos);
        EmitFx(FxManager::RED_FIRE, m_vRedPos);
        return;
    }
    Strike();
    m_fTimer = 0.0f;
    // Strike may already have removed the shot, and then the state stays as it is.
    if (!IsRemoved()) m_eShootState = GOING_TO_MONSTER;
}

void TowerBulletDual::Strike() {
    Tower* tower = m_COParentTower.Get();
    if (!m_COTargetMonster && tower && !tower->IsDestroying()) {
        tower->GetMonstersInRange(m_vColliders);
        for (const MonsterManager::CMonsterDistPair& pair : m_vColliders)
            if (pair.m_COObj && tower->CheckTarget(*pair.m_COObj)) {
                m_COTargetMonster = pair.m_COObj;
                break;
            }
        m_vColliders.clear();
    }
    Monster* monster = m_COTargetMonster.Get();
    if (!monster) return;
    Trail(m_vRedPos, monster->Position(), FxManager::RED_FIRE);
    Trail(m_vBluePos, monster->Position(), FxManager::RB_FIRE);
    if (monster->EvHitByBullet(m_fBulletPower)) CreditKill(monster);
    EvDestroy();
}

void TowerBulletDual::Trail(Vector3& spark, const Vector3& to, FxManager::EFxId fx) const {
    // The step is fixed before the spark moves: over 2 units each is 0.1, the first burst is one
    // step out and the last is on the target.
    const Vector3 step = (to - spark) / static_cast<float>(kNumFromTo);
    for (int i = 0; i < kNumFromTo; ++i) {
        spark += step;
        EmitFx(fx, spark);
    }
}
