/*
 * InitBullet only records the shot's start, target and power, and the first LogicUpdate in normal
 * mode spends them all at once, so InitBullet has to come before that tick. The target is kept as
 * a MonsterRef and looked up again at the tick.
 */
#include "towers/TowerBulletSingle.h"

#include "engine/core/Transform.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

void TowerBulletSingle::Describe(engine::TypeBuilder& b) { b.Field("_FxID", &TowerBulletSingle::_FxID); }

float TowerBulletSingle::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    m_COParentTower = tower;
    m_vStartPos = transform()->position();
    m_COTargetMonster = monster;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    return 0.0f;
}

void TowerBulletSingle::OnReuse() {
    TowerBulletBase::OnReuse();
    m_COTargetMonster.Reset();
}

void TowerBulletSingle::LogicUpdate() {
    if (IsRemoved() || Tower::StageState() != Level::MODE_NORMAL) return;
    if (Monster* monster = m_COTargetMonster.Get()) {
        // Worked out once before the loop, because the loop moves m_vStartPos itself: 10 units in
        // 20 steps gives 0.5 each.
        const engine::Vector3 step = (monster->Position() - m_vStartPos) / static_cast<float>(m_nNumFromTo);
        for (int i = 0; i < m_nNumFromTo; ++i) {
            m_vStartPos += step;
            EmitFx(FxManager::RB_FIRE, m_vStartPos);
        }
        if (monster->EvHitByBullet(m_fBulletPower)) CreditKill(monster);
    }
    EvDestroy();
}
