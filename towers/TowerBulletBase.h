#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

class Monster;
class Tower;
class TowerWeapon;

// The base of every projectile a tower fires: one component on the projectile's object, which the
// tower makes from its weapon's Bullet template at its own position, as its child (so the
// projectile goes when the tower goes), and then initialises with InitBullet (the wake has run).
//
// The base hooks the projectile onto the logic clock when it wakes and dispatches by state: the
// logic tick moves (STATE_MOVING: UpdateMoving, STATE_EXPLODING: UpdateExploding) while the stage is
// in MODE_NORMAL or END_GAME; the late tick tests hits (CheckHitMoving, CheckHitExploding) in
// MODE_NORMAL only. It supplies the default power and the default hit (kill credit to the tower
// that fired, through a generation-checked handle: a projectile of a sold tower credits nobody) and
// the removal: EvDestroy sets STATE_NOT_ACTIVE and removes the object, so from that moment the
// projectile takes no further tick, also in the remaining sub-steps of the frame. It moves nothing
// and hits nothing by itself; each kind overrides what it needs (an override of Awake or OnDestroy
// calls the base's first).
class TowerBulletBase : public engine::Component {
public:
    enum EBulletState : int { STATE_MOVING = 0, STATE_EXPLODING = 1, STATE_NOT_ACTIVE = 2 };

    void Awake() override;
    void OnDestroy() override;

    virtual void LogicUpdate();
    virtual void LogicLateUpdate();
    virtual void UpdateExploding() {}
    virtual void UpdateMoving() {}
    virtual void CheckHitMoving() {}
    virtual void CheckHitExploding() {}
    virtual float GetPower(Monster* monster);
    // The default hit: the power without a slow; a kill is credited to the tower that fired.
    virtual void HitMonster(Monster* monster, bool bHitFirstTime);
    // Called once by the tower right after making the projectile; the result (as a rule the
    // distance to the target) is ignored by every caller.
    virtual float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower);
    virtual float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower);
    // Removal: STATE_NOT_ACTIVE and the object destroyed.
    virtual void EvDestroy();

    // The tower that fired; null once it is gone.
    Tower* COParentTower() const { return m_COParentTower.Get(); }
    bool Visible() const { return m_bVisible; }
    // Also shows or hides the first child object, when there is one.
    void SetVisible(bool bVisible);
    EBulletState BulletState() const { return m_eBulletState; }

protected:
    bool m_bEnterHit = false;
    float m_fBulletPower = 0.0f;
    engine::Vector3 m_vDir;
    engine::Vector3 m_vDestPos;
    engine::Vector3 m_vStartPos;
    engine::Transform* m_COTransform = nullptr;
    engine::Handle<Tower> m_COParentTower;
    EBulletState m_eBulletState = STATE_MOVING;
    std::vector<engine::Handle<engine::MeshRenderer>> m_aMeshRenderes;
    bool m_bVisible = true;
    float m_fWaitTime = 0.0f;
};
