/*
 * Does all its work in a single late tick: InitBullet stores the target and power, and
 * LogicLateUpdate resolves the reference, strikes and removes the shot. OnReuse drops the old
 * target, so InitBullet must follow it.
 */
#include "towers/TowerBulletInstantHit.h"

#include "engine/core/Transform.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

void TowerBulletInstantHit::Describe(engine::TypeBuilder& b) { b.Field("_FxID", &TowerBulletInstantHit::_FxID); }

float TowerBulletInstantHit::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    m_COParentTower = tower;
    const engine::Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : engine::Vector3());
    m_COTargetMonster = monster;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    return 0.0f;
}

void TowerBulletInstantHit::OnReuse() {
    TowerBulletBase::OnReuse();
    m_COTargetMonster.Reset();
}

void TowerBulletInstantHit::LogicLateUpdate() {
    if (IsRemoved() || Tower::StageState() != Level::MODE_NORMAL) return;
    if (Monster* monster = m_COTargetMonster.Get()) {
        EmitFx(_FxID, monster->Position());
        if (monster->EvHitByBullet(m_fBulletPower)) CreditKill(monster);
    }
    // Stands outside the test so that a shot without a monster ends too, and no later tick can
    // strike twice.
    EvDestroy();
}
