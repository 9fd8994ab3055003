#pragma once
#include <array>
#include <vector>

#include "effects/FxManager.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/Tower.h"

// The tesla tower. Each shot is a volley of _NumMonstersShoot[level] bolts: bolt k (1..n) is queued
// with a delay of k x _LaserDelay and a sideways start offset of the weapon's ShootOffset.x +
// (-1)^k x k x _LaserOffset, at point 5 of the level's arc. When its delay runs out (the queue is
// walked from the last bolt to the first), a bolt takes the monster of the tower's colour in range
// furthest along its path that this volley has not hit yet (looked up then, not when the volley was
// shot) and is made from the weapon's Bullet template (a tesla bolt, which strikes when made); a bolt
// that finds no such monster does nothing. The volley's hit list is cleared at each shot, so bolts
// still pending from an earlier volley share the new list. Monsters are held through
// generation-checked references.
//
// Each level has an arc of ten points above the tower through its anchor points (offsets from the
// tower until the tower is dropped on a place, world positions after); an index steps back and forth
// over it every 0.1 s of logic time from level 1 up. Bolt records are recycled through a spare
// list, and the range query reuses one list, so a volley allocates nothing once warm.
class TowerShootAll : public Tower {
public:
    static constexpr int m_nNumTeslaPos = 10;
    // The arc point bolts are made at.
    static constexpr int kBoltArcPoint = 5;
    static constexpr float kArcBulge = 0.2f;
    static constexpr float kArcStep = 0.31415927f;
    static constexpr float kFxStepTime = 0.1f;

    // One pending bolt.
    struct WaitingTeslaBullet {
        float m_fWaitingTime = 0.0f;
        float m_fOffset = 0.0f;
        engine::Vector3 m_vPos;
    };

    // ---- designer-set ----
    FxManager::EFxId _TeslaFxID = FxManager::BLUE_FIRE;
    float _LaserOffset = 0.05f;
    float _LaserDelay = 0.0f;
    std::vector<int> _NumMonstersShoot = std::vector<int>(kNumLevels, 0);

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void UpdateStateActive() override;
    void Shoot() override;
    void OnDropTower(bool bTakeTowerCost) override;

    void CreateWaitingTeslaBullet(const engine::Vector3& vPos, float fOffsetX, float delay);
    void CreateTeslaBullet(const engine::Vector3& vPos, float fOffsetX);
    // Fills the ten arc points from the anchors.
    static void InitTeslaFxPos(std::array<engine::Vector3, m_nNumTeslaPos>& posFx,
                               const std::vector<engine::Vector3>& pos);
    // Steps the arc index.
    void DrawFxTesla();

    // ---- reads ----
    const std::array<engine::Vector3, m_nNumTeslaPos>& TeslaFxPos(int level) const;
    int FxPos() const { return m_nFxPos; }
    int FxDir() const { return m_nFxDir; }
    const std::vector<WaitingTeslaBullet>& WaitingBolts() const { return m_vWatingActiveTesla; }
    const std::vector<WaitingTeslaBullet>& SpareBolts() const { return m_vWatingNotActiveTesla; }
    int NumHitThisVolley() const { return static_cast<int>(m_vHitByTesla.size()); }

private:
    bool HitThisVolley(const Monster* monster) const;
    int Level() const;

    std::array<std::vector<engine::Vector3>, kNumLevels> m_vFxPos;
    std::array<std::array<engine::Vector3, m_nNumTeslaPos>, kNumLevels> m_vTeslaFxPos{};
    int m_nFxPos = 0;
    int m_nFxDir = 1;
    float m_fTimer = 1.0f;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    std::vector<MonsterRef> m_vHitByTesla;
    std::vector<WaitingTeslaBullet> m_vWatingActiveTesla;
    std::vector<WaitingTeslaBullet> m_vWatingNotActiveTesla;
};
