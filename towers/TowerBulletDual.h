#pragma once
#include <vector>

#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

// A dual shot: a red and a blue spark (0.4 apart, at height 3) rise 0.6 along the stage's depth from
// the tower's shoot point over 0.4 s, hover 0.3 s, then strike: a trail of 20 RED_FIRE bursts from
// the red spark and one of 20 RB_FIRE bursts from the blue spark to the monster, and the weapon's
// power on it with kill credit while the tower stands. All on the logic tick, MODE_NORMAL only.
//
// The monster is held through a generation-checked reference. When it is gone by the strike, the
// first monster in the tower's range (furthest along the path) that the tower may hit takes its
// place; with none, the shot strikes nothing and removes itself on the next tick.
class TowerBulletDual : public TowerBulletBase {
public:
    enum EShootState : int { GOING_UP = 0, GOING_TO_MONSTER = 1, STAY_ON_TOP = 2 };

    static constexpr float kDistUp = 0.6f;
    static constexpr float kAmplitude = 0.2f;
    static constexpr float kFlyUpTime = 0.4f;
    static constexpr float kTimeStayOnTop = 0.3f;
    static constexpr float kSparkHeight = 3.0f;
    static constexpr int kNumFromTo = 20;

    void LogicUpdate() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;

    EShootState ShootState() const { return m_eShootState; }
    Monster* Target() const { return m_COTargetMonster.Get(); }
    const engine::Vector3& RedPos() const { return m_vRedPos; }
    const engine::Vector3& BluePos() const { return m_vBluePos; }

protected:
    void OnReuse() override;

private:
    void UpdateGoingUp(float dt);
    void UpdateStayOnTop(float dt);
    void Strike();
    // The trail of bursts from the spark to the point (the spark ends there).
    void Trail(engine::Vector3& spark, const engine::Vector3& to, FxManager::EFxId fx) const;

    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    MonsterRef m_COTargetMonster;
    engine::Vector3 m_vRedPos;
    engine::Vector3 m_vBluePos;
    EShootState m_eShootState = GOING_UP;
    float m_fTimer = 0.0f;
};
