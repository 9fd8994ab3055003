#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class LineRenderer;
class MeshRenderer;
class Transform;
} // namespace engine

// The twin towers' damaging beam: a textured quad (_LaserRoot, drawn by _LaserRenderer) stretched
// level, at the higher of the two shoot heights, from the firing twin's shoot point to its partner's.
// It lives three phases of a third of the weapon's BulletActiveTime each on the logic tick: it widens
// to _LaserWidth, holds, and narrows, then reports to the achievements how many monsters it touched
// and is removed. Its texture repeats _TailPerWorldUnit times per world unit and scrolls at
// _OffsetSpeedX texture units per second of frame time.
//
// Damage (own late tick, MODE_NORMAL only, while life is left): every monster whose ground circle
// meets the damage line (the start moved by the tower's _OffsetCollider) and which the firing tower
// may hit (its colour check) loses the weapon's power on every late tick, scaled by the step time
// (power x step time x 60: the figures are per step at 60 steps a second); the first touch also
// shows its electrified look; a kill is credited to the tower while it stands.
//
// The beam does not follow the tower (it stays where it was fired), but it ends at once when the
// firing tower or its partner is sold or removed (a stage restart removes every tower).
class TowerBulletTwin1 : public TowerBulletBase {
public:
    enum ELaserState : int { NOT_ACTIVE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };

    static constexpr float kReferenceStepsPerSecond = 60.0f;

    // ---- designer-set ----
    float _LaserWidth = 1.0f;
    int _NumFrames = 4;
    float _FrameSpeed = 2.0f;
    engine::Handle<engine::LineRenderer> _LineRenderer;
    engine::Handle<engine::Transform> _LaserRoot;
    engine::Handle<engine::MeshRenderer> _LaserRenderer;
    float _OffsetSpeedX = 0.0f;
    float _TailPerWorldUnit = 1.0f;

    static void Describe(engine::TypeBuilder& b);

    void LogicLateUpdate() override;
    void UpdateMoving() override;
    // The target point is the partner's shoot point; the tower is the firing twin tower.
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    // The partner the beam runs to: the beam ends when it goes.
    void SetPartner(Tower* partner) {
        m_COPartnerTower = partner;
        m_bHasPartner = partner != nullptr;
    }
    void HitMonsters();

    ELaserState LaserState() const { return m_eLaserState; }
    float CurrLaserWidth() const { return m_fCurrLaserWidth; }
    float ActiveTimeLeft() const { return m_fBulletActiveTime; }
    int NumTouched() const { return static_cast<int>(m_vHitObjList.size()); }
    const engine::Vector3& CollStartPos() const { return m_vCollStartPos; }

protected:
    void OnReuse() override;

private:
    void OnHitExploding(Monster* monster, bool bHitFirstTime);
    void ApplyWidth();
    // Whether the firing tower (and the partner, once told) still stands.
    bool TowersStand() const;

    ELaserState m_eLaserState = FADE_IN;
    float m_fBulletActiveTime = 0.0f;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    std::vector<MonsterRef> m_vHitObjList;
    float m_fTimer = 0.0f;
    float m_fStateTime = 0.0f;
    float m_fFrameTimer = 0.0f;
    int m_nCurrentFrame = 0;
    engine::Vector3 m_vCollStartPos;
    float m_fCurrLaserWidth = 1.0f;
    float m_fCurrOffsetX = 0.0f;
    engine::Handle<Tower> m_COPartnerTower;
    bool m_bHasPartner = false;
};
