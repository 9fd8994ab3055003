/*
 * Fires a beam between two linked towers when a red monster crosses the line joining them. Shoot
 * finds the partner, records the link on both sides and queues the beam; UpdateStateActive runs
 * links and queued beams down on the logic clock, and FireBeam makes the projectile. Links and
 * queued beams hold the partner through handles, so both can outlast it and must check what the
 * handle gives.
 */
#include "towers/TowerTwin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "monsters/Monster.h"
#include "services/KWAchievements.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerBulletTwin1.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerTwin::Describe(engine::TypeBuilder& b) {
    Tower::Describe(b);
    b.Field("_OffsetCollider", &TowerTwin::_OffsetCollider);
    // Registered as a message so that it can be called by name on a tower without knowing its
    // class.
    b.Message("RemoveConnection", &TowerTwin::RemoveConnection);
}

// Falls back to the tower's own position when it has no weapon.
Vector3 TowerTwin::ShootPoint(const Tower& tower) {
    const TowerWeapon* weapon = tower.COCurrentWeapon();
    return tower.transform()->position() + (weapon ? weapon->ShootOffset : Vector3());
}

bool TowerTwin::IsConnetedToTower(const Tower* coTower) const {
    // Refusing null here keeps a link whose tower is gone from counting as a match.
    if (!coTower) return false;
    return std::any_of(m_vConnectedTowers.begin(), m_vConnectedTowers.end(),
                       [coTower](const ConnectedTowers& c) { return c.m_COTower.Get() == coTower; });
}

// Adds a link without looking for an existing one; Shoot checks both sides beforehand. The
// animation played is that of the tower passed in, not of this one.
void TowerTwin::ConnectTower(Tower* coTower, float fTime) {
    if (!coTower) return;
    m_vConnectedTowers.push_back(ConnectedTowers{engine::Handle<Tower>(coTower), fTime});
    if (TowerAnimation* anim = coTower->COTowerAnim()) anim->onShoot();
}

void TowerTwin::RemoveConnection(engine::GameObject* goTower) {
    std::erase_if(m_vConnectedTowers, [goTower](const ConnectedTowers& c) {
        const Tower* t = c.m_COTower.Get();
        // Links whose tower no longer exists are swept out along with the one asked for.
        return !t || t->gameObject() == goTower;
    });
}

void TowerTwin::OnDropTower(bool bTakeTowerCost) {
    Tower::OnDropTower(bTakeTowerCost);
    // The tower joins the manager's twin list only once it stands on a place, so one that is being
    // destroyed or has no place is not offered as a partner through this call.
    if (IsDestroying() || !COClosestTowerPlace()) return;
    if (TowerManager* manager = TowerManager::instance.Get()) manager->AddTwinTower(this);
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTwinTowerBuilded();
}

void TowerTwin::Shoot() {
    TowerAnimation* anim = COTowerAnim();
    if ((anim && anim->isUpgrading()) || !IsActive() || IsDraging()) return;
    TowerManager* manager = TowerManager::instance.Get();
    const MonsterManager* monsters = MonsterManager::instance.Get();
    TowerRange* disc = COTowerRange();
    TowerWeapon* weapon = COCurrentWeapon();
    if (!manager || !monsters || !disc || !weapon) return;
    m_vTwinTowers.clear();
    manager->GetTwinTowersInRng(m_vTwinTowers, this);
    if (m_vTwinTowers.empty()) return;
    m_vColliders.clear();
    monsters->GetMonstersInRange(m_vColliders, disc->Position(), disc->Range());
    // The range query is made without a tower and so does not filter by colour; only red monsters
    // may trigger a beam, and with none left there is no line to test.
    std::erase_if(m_vColliders, [](const MonsterManager::CMonsterDistPair& p) {
        return !p.m_COObj || p.m_COObj->MonsterType != Monster::MONSTER_RED;
    });
    if (m_vColliders.empty()) return;
    const Vector3 from = ShootPoint(*this) + _OffsetCollider;
    for (Tower* partner : m_vTwinTowers) {
        if (!partner || partner == this) continue;
        auto* twin = dynamic_cast<TowerTwin*>(partner);
        if (IsConnetedToTower(partner) || (twin && twin->IsConnetedToTower(this))) continue;
        const Vector3 to = ShootPoint(*partner) + _OffsetCollider;
        if (!monsters->CheckMonstersRayCollision(m_vColliders, from, to)) continue;
        const float linkTime = weapon->WeaponFiringSpeed;
        if (twin) twin->ConnectTower(this, linkTime);
        ConnectTower(partner, linkTime);
        // The beam aims at the partner's plain shoot point as it is now, without the
        // _OffsetCollider used for the line test.
        m_vTwinBullets.push_back(
            TwinBullets{ShootPoint(*partner), _WaitTimeToCreateBullet, engine::Handle<Tower>(partner)});
        const TowerWeapon* partnerWeapon = partner->COCurrentWeapon();
        EmitFXShootWithWait(partner->transform()->position() + (partnerWeapon ? partnerWeapon->_FxOffset : Vector3()));
        // Only this tower's reload restarts. The partner's ready flags are left alone, so it may
        // still fire with a third tower.
        disc->SetReadyToShoot(false);
        weapon->SetReadyToShoot(false);
        if (anim) anim->onShoot();
        EmitFXShootWithWait();
        // One partner per shot; the loop ends only after a link was made, so failed candidates
        // cost no reload.
        break;
    }
    // These lists hold raw pointers that are valid only during this call, so they are emptied
    // rather than kept.
    m_vColliders.clear();
    m_vTwinTowers.clear();
}

void TowerTwin::UpdateStateActive() {
    const float dt = LogicManager::deltaTime();
    std::erase_if(m_vConnectedTowers, [dt](ConnectedTowers& c) { return c.Update(dt); });
    for (size_t i = m_vTwinBullets.size(); i-- > 0;) {
        if (i >= m_vTwinBullets.size()) continue;
        m_vTwinBullets[i].m_fWaitTime -= dt;
        if (m_vTwinBullets[i].m_fWaitTime <= 0.0f) {
            // Copied and erased before firing, so the queue no longer holds this beam while
            // FireBeam runs. If the partner is gone by now, the beam still flies to the stored
            // point, with no partner set.
            const TwinBullets due = m_vTwinBullets[i];
            m_vTwinBullets.erase(m_vTwinBullets.begin() + static_cast<long>(i));
            FireBeam(due.m_vPos, due.m_COPartner.Get());
        }
    }
}

void TowerTwin::CreateBullet(const Vector3& vTarget) { FireBeam(vTarget, nullptr); }

void TowerTwin::FireBeam(const Vector3& vTarget, Tower* partner) {
    TowerWeapon* weapon = COCurrentWeapon();
    if (!weapon || !weapon->Bullet) return;
    engine::GameObject* go = TowerBulletBase::Take(weapon->Bullet, transform()->position(), transform());
    if (!go) return;
    if (TowerBulletBase* bullet = go->GetComponent<TowerBulletBase>()) {
        bullet->InitBullet(weapon, vTarget, this);
        // Only this beam type can be told its partner; another projectile type is fired without
        // one.
        if (auto* beam = dynamic_cast<TowerBulletTwin1*>(bullet); beam && partner) beam->SetPartner(partner);
    } else {
        engine::Log::Error("TowerTwin: the projectile \"" + weapon->Bullet->name() + "\" has no TowerBulletBase", go);
    }
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SfxShoot);
}
