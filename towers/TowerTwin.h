#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"
#include "towers/Tower.h"

// A twin tower works in pairs and aims at no monster. When its disc asks it to shoot, it looks for
// another built twin tower whose disc touches its own (TowerManager::GetTwinTowersInRng, in the
// manager's order, which rotates as towers ask) with a red monster standing on the line between the
// two shoot points. At the first such partner both towers link to each other for this tower's
// reload time (each side counts its own copy, on its own logic clock, and the pair fires again only
// when neither side holds the link), and after _WaitTimeToCreateBullet seconds the weapon's beam is
// fired from this tower to the partner. No partner: the ready flags stay set and the disc asks
// again. A sold twin tower's links are dropped from every twin tower (message "RemoveConnection").
//
// The beam is told both towers: it ends as soon as either is sold or the stage restarts.
class TowerTwin : public Tower {
public:
    // A link to a partner: the seconds of logic time it still lasts.
    struct ConnectedTowers {
        engine::Handle<Tower> m_COTower;
        float m_fTimer = 0.0f;
        // Runs the link down by dt; true when it has expired.
        bool Update(float dt) {
            m_fTimer -= dt;
            return m_fTimer <= 0.0f;
        }
    };
    // A beam waiting to be fired at a point (the partner's shoot point).
    struct TwinBullets {
        engine::Vector3 m_vPos;
        float m_fWaitTime = 0.0f;
        engine::Handle<Tower> m_COPartner;
    };

    // ---- designer-set ----
    // Added to both ends of the line tested for monsters (and to the start of the beam's damage line).
    engine::Vector3 _OffsetCollider;

    static void Describe(engine::TypeBuilder& b);

    void UpdateStateActive() override;
    void Shoot() override;
    void CreateBullet(const engine::Vector3& vTarget) override;
    void OnDropTower(bool bTakeTowerCost) override;

    bool IsConnetedToTower(const Tower* coTower) const;
    // Links to the tower for fTime seconds and plays the tower's shoot animation.
    void ConnectTower(Tower* coTower, float fTime);
    // Drops the link to the tower of that object, if any.
    void RemoveConnection(engine::GameObject* goTower);

    const std::vector<TwinBullets>& TwinBulletsWaiting() const { return m_vTwinBullets; }
    size_t NumConnections() const { return m_vConnectedTowers.size(); }

private:
    // Makes the weapon's beam at the tower, aimed at the point, and tells it the partner (null:
    // none) so that it ends with either tower.
    void FireBeam(const engine::Vector3& vTarget, Tower* partner);
    // This tower's shoot point on the line to a partner (the partner's shoot point with the
    // partner's weapon), both with this tower's _OffsetCollider.
    static engine::Vector3 ShootPoint(const Tower& tower);

    std::vector<TwinBullets> m_vTwinBullets;
    std::vector<ConnectedTowers> m_vConnectedTowers;
    std::vector<Tower*> m_vTwinTowers;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
};
