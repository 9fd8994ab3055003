/*
 * Runs the beam's life as a state machine and deals its damage apart from it. UpdateMoving steps
 * from FADE_IN through ACTIVE and FADE_OUT to NOT_ACTIVE, driving width and texture, while
 * LogicLateUpdate hurts the monsters on the line. The two share m_fBulletActiveTime, counted down
 * by the first and tested by the second, and m_vHitObjList, filled by the second and counted in
 * the first's final report. InitBullet must come before the first tick, as it sets the phase
 * length, the damage line and the quad.
 */
#include "towers/TowerBulletTwin1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "monsters/Monster.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerTwin.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletTwin1::Describe(engine::TypeBuilder& b) {
    b.Field("_LaserWidth", &TowerBulletTwin1::_LaserWidth);
    b.Field("_NumFrames", &TowerBulletTwin1::_NumFrames);
    b.Field("_FrameSpeed", &TowerBulletTwin1::_FrameSpeed);
    b.Field("_LineRenderer", &TowerBulletTwin1::_LineRenderer);
    b.Field("_LaserRoot", &TowerBulletTwin1::_LaserRoot);
    b.Field("_LaserRenderer", &TowerBulletTwin1::_LaserRenderer);
    b.Field("_OffsetSpeedX", &TowerBulletTwin1::_OffsetSpeedX);
    b.Field("_TailPerWorldUnit", &TowerBulletTwin1::_TailPerWorldUnit);
}

float TowerBulletTwin1::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    return InitBullet(weapon, monster ? monster->Position() : transform()->position(), tower);
}

float TowerBulletTwin1::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_COParentTower = tower;
    transform()->SetParent(nullptr, true);
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    m_fBulletActiveTime = weapon ? weapon->BulletActiveTime : 0.0f;
    // A BulletActiveTime of 0.9 gives phases of 0.3. Without a weapon this is 0 and the beam
    // passes one phase per tick.
    m_fStateTime = m_fBulletActiveTime / 3.0f;
    m_vDestPos = target;
    const Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    // Has to come before the direction, length and damage start are taken from these points:
    // heights of 1.2 and 1.5 both become 1.5, which leaves the length purely horizontal.
    const float y = std::max(m_vDestPos.y, m_vStartPos.y);
    m_vStartPos.y = y;
    m_vDestPos.y = y;
    m_fCurrLaserWidth = 0.0f;
    // The cast gives null for a null tower or one of another type, and the offset is then zero.
    // Only the damage line's start moves; the visible quad keeps m_vStartPos.
    const auto* twin = dynamic_cast<const TowerTwin*>(tower);
    m_vCollStartPos = m_vStartPos + (twin ? twin->_OffsetCollider : Vector3());

    Vector3 d = m_vDestPos - m_vStartPos;
    const float length = d.magnitude();
    d = length > 0.0f ? d / length : Vector3(1.0f, 0.0f, 0.0f);
    if (engine::MeshRenderer* renderer = _LaserRenderer.Get()) {
        const std::shared_ptr<engine::Material>& material = renderer->material();
        const engine::Vector2 scale = material->mainTextureScale();
        // A 5-unit beam at 0.5 repeats per unit shows 2.5 repeats; the scale across the beam is
        // kept.
        material->SetMainTextureScale(engine::Vector2(length * _TailPerWorldUnit, scale.y));
        if (const std::shared_ptr<engine::Texture>& picture = material->mainTexture())
            picture->wrapMode = engine::TextureWrapMode::Repeat;
    }
    if (engine::Transform* root = _LaserRoot.Get()) {
        root->SetRotation(engine::Quaternion::FromToRotation(Vector3(1.0f, 0.0f, 0.0f), d));
        // The z scale is the beam's width, zero until the first ApplyWidth.
        root->SetLocalScale(Vector3(length, 1.0f, 0.0f));
        // Placed at the middle because the quad is stretched about its centre: a 6-unit beam
        // starting at x = 2 is centred at 5 and reaches 8.
        root->SetPosition(m_vStartPos + d * (length / 2.0f));
    }
    return length;
}

void TowerBulletTwin1::OnReuse() {
    TowerBulletBase::OnReuse();
    m_eLaserState = FADE_IN;
    m_fBulletActiveTime = 0.0f;
    m_vColliders.clear();
    m_vHitObjList.clear();
    m_fTimer = 0.0f;
    m_fStateTime = 0.0f;
    m_fFrameTimer = 0.0f;
    m_nCurrentFrame = 0;
    m_vCollStartPos = Vector3();
    m_fCurrLaserWidth = 1.0f;
    m_fCurrOffsetX = 0.0f;
    m_COPartnerTower.Reset();
    m_bHasPartner = false;
}

bool TowerBulletTwin1::TowersStand() const {
    const Tower* tower = m_COParentTower.Get();
    if (!tower || tower->IsDestroying()) return false;
    // The flag tells a beam that was never given a partner from one whose partner is gone, since
    // the handle gives null in both cases. OnReuse clears both, or a reused beam without a partner
    // would end on its first tick.
    if (m_bHasPartner) {
        const Tower* partner = m_COPartnerTower.Get();
        if (!partner || partner->IsDestroying()) return false;
    }
    return true;
}

void TowerBulletTwin1::ApplyWidth() {
    if (engine::Transform* root = _LaserRoot.Get()) {
        Vector3 scale = root->localScale();
        // Only z changes, so the length that InitBullet put in x survives.
        scale.z = m_fCurrLaserWidth;
        root->SetLocalScale(scale);
    }
}

void TowerBulletTwin1::UpdateMoving() {
    if (!TowersStand()) {
        m_eLaserState = NOT_ACTIVE;
        EvDestroy();
        return;
    }
    const float dt = LogicManager::deltaTime();
    m_fBulletActiveTime -= dt;
    m_fCurrOffsetX += _OffsetSpeedX * engine::Time::deltaTime();
    if (engine::MeshRenderer* renderer = _LaserRenderer.Get())
        renderer->material()->SetMainTextureOffset(engine::Vector2(m_fCurrOffsetX, 0.0f));
    switch (m_eLaserState) {
    case FADE_IN:
        m_fTimer += dt;
        if (m_fTimer >= m_fStateTime) {
            // The timer counts up in this phase and down in the next two. Holding it at the phase
            // length keeps the width from passing _LaserWidth and gives ACTIVE its full time to
            // count down.
            m_fTimer = m_fStateTime;
            m_eLaserState = ACTIVE;
        }
        m_fCurrLaserWidth = m_fStateTime > 0.0f ? _LaserWidth * m_fTimer / m_fStateTime : _LaserWidth;
        ApplyWidth();
        break;
    case ACTIVE:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_fTimer = m_fStateTime;
            m_eLaserState = FADE_OUT;
        }
        break;
    case FADE_OUT:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) {
            m_fTimer = 0.0f;
            m_eLaserState = NOT_ACTIVE;
            // Only a beam that runs its full course reports; one cut short by a lost tower leaves
            // at the top of this method without doing so.
            if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvBulletRedHit(NumTouched());
            EvDestroy();
            return;
        }
        m_fCurrLaserWidth = m_fStateTime > 0.0f ? _LaserWidth * m_fTimer / m_fStateTime : 0.0f;
        ApplyWidth();
        m_fFrameTimer += dt;
        if (m_fFrameTimer >= _FrameSpeed) {
            m_fFrameTimer = 0.0f;
            m_nCurrentFrame = _NumFrames > 0 ? (m_nCurrentFrame + 1) % _NumFrames : 0;
        }
        break;
    case NOT_ACTIVE: break;
    }
}

void TowerBulletTwin1::LogicLateUpdate() {
    if (IsRemoved()) return;
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    // Checked again here, so that a tower lost since UpdateMoving last ran deals no more damage.
    if (!TowersStand()) return;
    HitMonsters();
}

void TowerBulletTwin1::HitMonsters() {
    // Each phase ends on a whole tick, so the life can run out before the fade does: 0.3 seconds
    // with ticks of 0.04 takes nine ticks to fade, but is used up on the eighth, and the damage
    // stops there.
    if (!(m_fBulletActiveTime > 0.0f)) return;
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    monsters->GetMonstersRayCollision(m_vColliders, m_vCollStartPos, m_vDestPos);
    for (const MonsterManager::CMonsterDistPair& pair : m_vColliders) {
        Monster* monster = pair.m_COObj;
        const Tower* tower = m_COParentTower.Get();
        // Tested before the monster is listed, so those the tower may not hit are left out of
        // NumTouched. The tower is fetched anew for each monster, so losing it midway ends the
        // damage.
        if (!monster || !tower || !tower->CheckTarget(*monster)) continue;
        const bool seen = std::any_of(m_vHitObjList.begin(), m_vHitObjList.end(),
                                      [monster](const MonsterRef& m) { return m.Get() == monster; });
        if (seen) {
            OnHitExploding(monster, false);
        } else {
            m_vHitObjList.emplace_back(monster);
            OnHitExploding(monster, true);
            monster->EvHitByLaser();
        }
    }
    m_vColliders.clear();
}

void TowerBulletTwin1::OnHitExploding(Monster* monster, bool /*bHitFirstTime*/) {
    // Keeps damage per second independent of the step: a power of 2 takes 2 at a step of 1/60 and
    // 4 at 1/30, which is 120 a second either way.
    const float power = m_fBulletPower * LogicManager::deltaTime() * kReferenceStepsPerSecond;
    if (monster->EvHitByBullet(power)) CreditKill(monster);
}
