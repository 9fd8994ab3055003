#pragma once
#include "effects/FxManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

// A projectile that strikes the monster it was aimed at in the late tick of the sub-step in which
// it is made (MODE_NORMAL only; in any other stage state it waits): the effect _FxID at the
// monster, the weapon's power (no colour test: the tower chose the target), kill credit while the
// tower stands. It then removes itself, also when its monster is gone.
class TowerBulletInstantHit : public TowerBulletBase {
public:
    FxManager::EFxId _FxID = FxManager::NONE;

    static void Describe(engine::TypeBuilder& b);

    void LogicLateUpdate() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;

    Monster* Target() const { return m_COTargetMonster.Get(); }

protected:
    void OnReuse() override;

private:
    MonsterRef m_COTargetMonster;
};
