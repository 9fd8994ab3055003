#pragma once
#include <vector>

#include "effects/FxManager.h"
#include "engine/core/Handle.h"
#include "monsters/MonsterManager.h"
#include "towers/TowerBulletBase.h"

// A projectile that strikes at once: on its first late tick (the one of the sub-step in which the
// tower made it, in MODE_NORMAL) it emits its effect at the held target, hits it with the weapon's
// power and credits a kill to its tower (if the tower is still there); then it is removed. A
// target gone by then is not hit. The target is a generation-checked handle.
class TowerBulletInstantHit : public TowerBulletBase {
public:
    // ---- designer-set ----
    FxManager::EFxId _FxID = FxManager::NONE;

    static void Describe(engine::TypeBuilder& b);

    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    void LogicLateUpdate() override;

private:
    engine::Handle<Monster> m_COTargetMonster;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
};
