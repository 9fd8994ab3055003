#pragma once
#include "effects/FxManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

// A projectile that strikes the monster it was aimed at on its first logic tick (the sub-step after
// it was made; MODE_NORMAL only): 20 RB_FIRE bursts along the line from the tower to the monster
// (the last on the monster), then the weapon's power with kill credit while the tower stands. It
// then removes itself, also when its monster is gone. (_FxID is not read: the bursts are always
// RB_FIRE.)
class TowerBulletSingle : public TowerBulletBase {
public:
    static constexpr int kNumFromTo = 20;

    FxManager::EFxId _FxID = FxManager::NONE;

    static void Describe(engine::TypeBuilder& b);

    void LogicUpdate() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;

    Monster* Target() const { return m_COTargetMonster.Get(); }

protected:
    void OnReuse() override;

private:
    MonsterRef m_COTargetMonster;
    int m_nNumFromTo = kNumFromTo;
};
