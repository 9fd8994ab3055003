/*
 * Stretches a trail object between tower and target and scales the projectile up until its time
 * runs out. Awake makes the trail, InitBullet takes the weapon's figures, places the trail's two
 * ends and derives the growth rate, and each LogicUpdate in normal mode goes straight to
 * UpdateExploding. CheckHitExploding, HitMonster and GetPower form a separate damage path that
 * LogicUpdate does not call. Awake has to run before InitBullet, which uses the transform and
 * trail stored there.
 */
#include "towers/TowerBulletTwin.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "foundation/HelperClass.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletTwin::Describe(engine::TypeBuilder& b) {
    b.Field("FxFly", &TowerBulletTwin::FxFly);
    b.Field("ObjMoving", &TowerBulletTwin::ObjMoving);
    b.Field("ObjExploding", &TowerBulletTwin::ObjExploding);
    b.Field("TimeExplosionScale", &TowerBulletTwin::TimeExplosionScale);
    b.Field("ObjectTrail", &TowerBulletTwin::ObjectTrail);
    b.Field("TrailLifeTime", &TowerBulletTwin::TrailLifeTime);
    b.Field("_FxDie", &TowerBulletTwin::_FxDie);
}

void TowerBulletTwin::Awake() {
    TowerBulletBase::Awake();
    m_COTransform = transform();
    // UpdateExploding counts TimeExplosionScale itself down, so the set value is kept for OnReuse
    // to restore; without it a reused projectile would start with whatever time the last shot
    // left.
    m_fTimeExplosionScaleSet = TimeExplosionScale;
    if (ObjectTrail) m_GOLaser = MakeChild(ObjectTrail, m_COTransform->position(), false);
    else engine::Log::Error(std::string(kNoTrailError) + " (" + gameObject()->name() + ")", gameObject());
    m_eBulletState = STATE_EXPLODING;
    m_vBasicScale = m_COTransform->localScale();
    SetLateTick(false);
}

void TowerBulletTwin::OnReuse() {
    TowerBulletBase::OnReuse();
    m_eBulletState = STATE_EXPLODING;
    TimeExplosionScale = m_fTimeExplosionScaleSet;
    // InitBullet overwrites these only when it is given a weapon, so a shot without one runs on
    // these defaults.
    m_fBulletSpeed = m_fBulletScaleRadius = m_fBulletActiveTime = 1.0f;
    m_fSlow = m_fSlowTime = m_fDeltaScale = 0.0f;
    m_fCurrentScale = 1.0f;
    // Entries left from the last shot would make its monsters count as already touched and cost
    // them the first-touch slow.
    m_vHitObjList.clear();
    m_vColliders.clear();
}

float TowerBulletTwin::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    return InitBullet(weapon, monster ? monster->Position() : m_COTransform->position(), tower);
}

float TowerBulletTwin::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_COParentTower = tower;
    m_vDestPos = target;
    const Vector3 offset = weapon ? weapon->ShootOffset : Vector3();
    m_vStartPos = (tower ? tower->transform()->position() : m_COTransform->position()) + offset;
    m_COTransform->SetPosition(m_vStartPos);
    const Vector3 d = m_vDestPos - m_vStartPos;
    const float length = d.magnitude();
    // A shot of zero length has no direction; -x is the axis the trail is turned from below, so
    // the fallback leaves it unturned.
    m_vDir = length > 0.0f ? d / length : Vector3(-1.0f, 0.0f, 0.0f);
    if (weapon) {
        m_fBulletPower = weapon->WeaponMaxPower;
        m_fBulletSpeed = weapon->BulletSpeed;
        m_fBulletScaleRadius = weapon->BulletScaleRadius;
        m_fBulletActiveTime = weapon->BulletActiveTime;
        m_fSlow = weapon->Slow;
        m_fSlowTime = weapon->SlowTime;
    }
    engine::GameObject* laser = m_GOLaser.Get();
    engine::Transform* start = laser ? laser->transform()->Find("Laser_Start") : nullptr;
    engine::Transform* end = start ? start->Find("Laser_End") : nullptr;
    if (!start || !end) {
        engine::Log::Error(std::string(kNoEndsError) + " (" + gameObject()->name() + ")", gameObject());
    } else {
        m_GOStartTrail = start->gameObject();
        m_GOEndTrail = end->gameObject();
        // Laser_End sits under Laser_Start and is carried along when the start turns or moves, so
        // the end is placed last.
        start->SetRotation(engine::Quaternion::FromToRotation(Vector3(-1.0f, 0.0f, 0.0f), m_vDir));
        start->SetPosition(m_vStartPos);
        Vector3 endPos = m_vDestPos + offset;
        // The height is replaced, so the weapon's offset shifts the end only in x and z.
        endPos.y = HelperClass::instance ? HelperClass::instance->TOW_DEF_MIN_Y : HelperClass::kDefaultMinY;
        end->SetPosition(endPos);
    }
    // Turns the weapon's power into a rate per second, which GetPower multiplies by the step time:
    // 30 over 1.5 seconds is 20 a second, or 0.4 for a tick of 0.02.
    if (m_fBulletActiveTime > 0.0f) m_fBulletPower /= m_fBulletActiveTime;
    // Growth per second: from scale 1 to 3 in 0.5 seconds is 4.
    if (TimeExplosionScale > 0.0f) m_fDeltaScale = (m_fBulletScaleRadius - m_fCurrentScale) / TimeExplosionScale;
    return length;
}

void TowerBulletTwin::LogicUpdate() {
    if (IsRemoved() || Tower::StageState() != Level::MODE_NORMAL) return;
    UpdateExploding();
}

void TowerBulletTwin::UpdateExploding() {
    const float dt = LogicManager::deltaTime();
    m_fBulletActiveTime -= dt;
    if (m_fBulletActiveTime <= 0.0f) {
        EvDestroy();
        return;
    }
    // The tick that uses up the time still grows by a full step and can overshoot; the next one
    // sets the exact radius. Growing from 1 to 3 in 0.05 seconds with ticks of 0.02 reaches 3.4 on
    // the third tick and 3 on the fourth.
    if (TimeExplosionScale > 0.0f) {
        TimeExplosionScale -= dt;
        m_fCurrentScale += m_fDeltaScale * dt;
    } else {
        m_fCurrentScale = m_fBulletScaleRadius;
    }
    // Multiplies the scale stored in Awake, not the current one, so the growth does not compound
    // from tick to tick.
    m_COTransform->SetLocalScale(m_vBasicScale * m_fCurrentScale);
}

void TowerBulletTwin::CheckHitExploding() {
    const MonsterManager* monsters = MonsterManager::instance.Get();
    engine::GameObject* start = m_GOStartTrail.Get();
    engine::GameObject* end = m_GOEndTrail.Get();
    if (!monsters || !start || !end) return;
    monsters->GetMonstersRayCollision(m_vColliders, start->transform()->position(), end->transform()->position());
    for (const MonsterManager::CMonsterDistPair& pair : m_vColliders) {
        Monster* monster = pair.m_COObj;
        if (!monster) continue;
        const bool seen = std::any_of(m_vHitObjList.begin(), m_vHitObjList.end(),
                                      [monster](const MonsterRef& m) { return m.Holds(monster); });
        if (!seen) {
            m_vHitObjList.emplace_back(monster);
            monster->EvHitByLaser();
        }
        HitMonster(monster, !seen);
    }
    m_vColliders.clear();
}

float TowerBulletTwin::GetPower(Monster* /*monster*/) { return m_fBulletPower * LogicManager::deltaTime(); }

void TowerBulletTwin::HitMonster(Monster* monster, bool bHitFirstTime) {
    const Tower* tower = m_COParentTower.Get();
    if (!monster || !tower || !tower->CheckTarget(*monster)) return;
    bool killed = false;
    if (bHitFirstTime) {
        PlaySound(monster->SfxHit);
        // The slow goes with the first touch alone; later touches pass only power, so they do not
        // hand it over again on each pass.
        killed = monster->EvHitByBullet(GetPower(monster), m_fSlowTime, m_fSlow);
    } else {
        killed = monster->EvHitByBullet(GetPower(monster));
    }
    if (killed) CreditKill(monster);
}
