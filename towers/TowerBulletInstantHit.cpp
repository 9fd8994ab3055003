#include "towers/TowerBulletInstantHit.h"

#include "engine/core/Transform.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

void TowerBulletInstantHit::Describe(engine::TypeBuilder& b) { b.Field("_FxID", &TowerBulletInstantHit::_FxID); }

float TowerBulletInstantHit::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    m_COParentTower = tower;
    if (tower) m_vStartPos = tower->transform()->position() + (weapon ? weapon->ShootOffset : engine::Vector3());
    m_COTargetMonster = monster;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    return 0.0f;
}

void TowerBulletInstantHit::LogicLateUpdate() {
    if (IsDestroying() || m_eBulletState == STATE_NOT_ACTIVE) return;
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    if (Monster* target = m_COTargetMonster.Get(); target && !target->IsDestroying()) {
        if (_FxID != FxManager::NONE)
            if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(_FxID, target->Position());
        if (target->EvHitByBullet(m_fBulletPower))
            if (Tower* tower = m_COParentTower.Get(); tower && !tower->IsDestroying()) tower->EvKillMonster(target);
    }
    EvDestroy();
}
