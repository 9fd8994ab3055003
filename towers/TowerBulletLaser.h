#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class LineRenderer;
}

// The laser tower's ray: a line of fixed length _LaserRange from the tower's shoot point towards the
// target's ground position, level at the shoot height (at least 0.001). It lives in three phases on
// the logic tick: it widens to _LaserWidth over a third of the weapon's BulletActiveTime, holds for
// another third, then steps through _NumFrames texture frames (stacked vertically) of _FrameSpeed
// seconds each and is removed, reporting to the achievements how many monsters it touched (of any
// colour). Its texture scrolls along it at _OffsetSpeedX.
//
// Damage (own late tick, MODE_NORMAL only, while BulletActiveTime seconds of its life are left):
// every monster whose ground circle meets the ray, in the manager's order; a monster of the tower's
// colour loses the weapon's power on every late tick it spends on the ray, scaled by the step time
// (power x step time x 60: the figures are per step at 60 steps a second), and a kill is credited to
// the tower. The first touch of each monster, of either colour, also stuns it.
class TowerBulletLaser : public TowerBulletBase {
public:
    enum ELaserState : int { NOT_ACTIVE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };

    static constexpr float kMinHeight = 0.001f;
    // The damage figures are per step at this many steps a second.
    static constexpr float kReferenceStepsPerSecond = 60.0f;

    // ---- designer-set ----
    float _LaserWidth = 1.0f;
    float _LaserRange = 5.0f;
    int _NumFrames = 4;
    float _FrameSpeed = 2.0f;
    float _OffsetSpeedX = 0.0f;
    engine::Handle<engine::LineRenderer> _LineRenderer;

    static void Describe(engine::TypeBuilder& b);

    void LogicLateUpdate() override;
    void UpdateMoving() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;
    void HitMonsters();
    void OnHitExploding(Monster* monster, bool bHitFirstTime);

    ELaserState LaserState() const { return m_eLaserState; }
    float CurrLaserWidth() const { return m_fCurrLaserWidth; }
    int CurrentFrame() const { return m_nCurrentFrame; }
    float ActiveTimeLeft() const { return m_fBulletActiveTime; }
    int NumTouched() const { return static_cast<int>(m_vHitObjList.size()); }

protected:
    void OnReuse() override;

private:
    void UpdateFadeIn(float dt);
    void UpdateActive(float dt);
    void UpdateFadeOut(float dt);
    void ApplyWidth();
    void ApplyOffset(float y);

    ELaserState m_eLaserState = FADE_IN;
    float m_fBulletActiveTime = 0.0f;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    std::vector<MonsterRef> m_vHitObjList;
    float m_fTimer = 0.0f;
    float m_fStateTime = 0.0f;
    float m_fFrameTimer = 0.0f;
    int m_nCurrentFrame = 0;
    float m_fCurrLaserWidth = 1.0f;
    float m_fCurrOffsetX = 0.0f;
};
