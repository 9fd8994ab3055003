/*
 * Deals a bolt's damage at its creation and afterwards only ages and draws it. The monster
 * overload of InitBullet strikes and then passes the monster's position to the point overload,
 * which fixes the sprite's band, centre, angle and size; UpdateMoving runs down the time and steps
 * the frame, and LogicDraw submits the stored values. Awake must come first: it sets the band
 * width, and m_bRefused, which makes InitBullet and LogicDraw return before they index an empty
 * band list.
 */
#include "towers/TowerBulletTesla.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "monsters/Monster.h"
#include "stage/LogicManager.h"
#include "towers/BulletsSpriteManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

namespace {
constexpr float kRightAngle = 90.0f;
} // namespace

void TowerBulletTesla::BulletSpriteData::DescribeRecord(engine::RecordBuilder<BulletSpriteData>& b) {
    b.Field("_SpriteID", &BulletSpriteData::_SpriteID);
    b.Field("_NumFrames", &BulletSpriteData::_NumFrames);
    b.Field("_AnimationSpeed", &BulletSpriteData::_AnimationSpeed);
    b.Field("_ScaleH", &BulletSpriteData::_ScaleH);
}

void TowerBulletTesla::Describe(engine::TypeBuilder& b) {
    b.Field("_MaxRange", &TowerBulletTesla::_MaxRange);
    b.Field("_LifeTime", &TowerBulletTesla::_LifeTime);
    b.Field("_BulletSprites", &TowerBulletTesla::_BulletSprites);
}

void TowerBulletTesla::Awake() {
    TowerBulletBase::Awake();
    if (_BulletSprites.empty()) {
        engine::Log::Error(
            std::string(kNoSpritesError) + " (template \"" + gameObject()->name() + "\"); the bolt is not made",
            gameObject());
        m_bRefused = true;
        EvDestroy();
        return;
    }
    // A _MaxRange of 6 with three bands gives 2 units each. The empty check above keeps the
    // divisor from being zero.
    m_fMaxDeltaRange = _MaxRange / static_cast<float>(_BulletSprites.size());
    SetDrawTick(true);
}

void TowerBulletTesla::OnReuse() {
    TowerBulletBase::OnReuse();
    m_vPos = Vector3();
    m_fTimer = kUnsetTimer;
    m_fAngle = 0.0f;
    m_nRangeIndex = 0;
    m_vScale = Vector3(1.0f, 1.0f, 1.0f);
    m_nCurrentAnim = 0;
    m_fAnimTimer = 0.0f;
}

float TowerBulletTesla::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    if (m_bRefused) return 0.0f;
    if (monster) {
        const TowerWeapon* current = tower ? tower->COCurrentWeapon() : nullptr;
        if (!current) current = weapon;
        // Set ahead of the other overload's assignment, so that the parent is already in place
        // when CreditKill runs.
        m_COParentTower = tower;
        if (monster->EvHitByTesla(current ? current->WeaponMaxPower : 0.0f)) CreditKill(monster);
    }
    return InitBullet(weapon, monster ? monster->Position() : transform()->position(), tower);
}

float TowerBulletTesla::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    if (m_bRefused) return 0.0f;
    m_fTimer = _LifeTime;
    m_COParentTower = tower;
    m_vDestPos = target;
    const Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    m_vStartPos.x += m_fOffsetXWeapon;
    const Vector3 d = m_vDestPos - m_vStartPos;
    const float length = d.magnitude();
    const int bands = static_cast<int>(_BulletSprites.size());
    // With three bands of 2 units, a length of 2.9 gives 1.45 and band 1, 3 gives 1.5 and band 2,
    // and 9 gives band 4, which is limited to 2. A share of zero or less takes the last band
    // instead of dividing.
    const int band = m_fMaxDeltaRange > 0.0f ? engine::Mathf::RoundToInt(length / m_fMaxDeltaRange) : bands - 1;
    m_nRangeIndex = std::clamp(band, 0, bands - 1);
    const Vector3 half = d.normalized() * (length * 0.5f);
    m_vPos = m_vStartPos + half;
    m_fAngle = Vector3::Angle(Vector3(1.0f, 0.0f, 0.0f), half);
    // Vector3::Angle has no sign, so the z side is restored here: a bolt along +z gets -90 and one
    // along -z gets 90.
    if (Vector3::Angle(Vector3(0.0f, 0.0f, 1.0f), half) < kRightAngle) m_fAngle = -m_fAngle;
    const BulletSpriteData& data = _BulletSprites[static_cast<size_t>(m_nRangeIndex)];
    m_vScale = Vector3(length, 1.0f, data._ScaleH);
    m_nCurrentAnim = engine::Random::Range(0, std::max(data._NumFrames, 1));
    return length;
}

void TowerBulletTesla::UpdateMoving() {
    const float dt = LogicManager::deltaTime();
    m_fTimer -= dt;
    // Negated so that a NaN timer, for which the comparison is false, also ends the bolt.
    if (!(m_fTimer > 0.0f)) {
        EvDestroy();
        return;
    }
    const BulletSpriteData& data = _BulletSprites[static_cast<size_t>(m_nRangeIndex)];
    m_fAnimTimer += dt;
    if (m_fAnimTimer >= data._AnimationSpeed) {
        // Set to zero rather than reduced, so the excess is dropped and a tick advances one frame
        // at most: at 0.05 seconds a frame and ticks of 0.02, the frame changes every third tick.
        m_fAnimTimer = 0.0f;
        m_nCurrentAnim = data._NumFrames > 0 ? (m_nCurrentAnim + 1) % data._NumFrames : 0;
    }
}

void TowerBulletTesla::LogicDraw() {
    if (m_bRefused || m_eBulletState != STATE_MOVING) return;
    BulletsSpriteManager* batch = BulletsSpriteManager::instance.Get();
    if (!batch) return;
    const BulletSpriteData& data = _BulletSprites[static_cast<size_t>(m_nRangeIndex)];
    batch->DrawSpriteTRS(m_vPos, m_fAngle, m_vScale, Blend(), data._SpriteID + m_nCurrentAnim);
}
