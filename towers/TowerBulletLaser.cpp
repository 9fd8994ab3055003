/*
 * Keeps a fixed ray whose look and damage run separately. UpdateMoving drives width, scroll and
 * texture frames through the phases, while LogicLateUpdate looks up the monsters on the ray and
 * hurts them. The two share m_fBulletActiveTime, which UpdateMoving counts down and HitMonsters
 * tests. m_vHitObjList gathers the monsters touched, and its size is reported when the last frame
 * has passed.
 */
#include "towers/TowerBulletLaser.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "monsters/Monster.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletLaser::Describe(engine::TypeBuilder& b) {
    b.Field("_LaserWidth", &TowerBulletLaser::_LaserWidth);
    b.Field("_LaserRange", &TowerBulletLaser::_LaserRange);
    b.Field("_NumFrames", &TowerBulletLaser::_NumFrames);
    b.Field("_FrameSpeed", &TowerBulletLaser::_FrameSpeed);
    b.Field("_OffsetSpeedX", &TowerBulletLaser::_OffsetSpeedX);
    b.Field("_LineRenderer", &TowerBulletLaser::_LineRenderer);
}

// Takes the monster's position once; the ray does not turn to follow it afterwards.
float TowerBulletLaser::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    return InitBullet(weapon, monster ? monster->Position() : transform()->position(), tower);
}

float TowerBulletLaser::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_COParentTower = tower;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    m_fBulletActiveTime = weapon ? weapon->BulletActiveTime : 0.0f;
    // Times the widening and the hold only: with a BulletActiveTime of 3 each lasts 1 s, but the
    // fade lasts as long as its frames, 4 x 2 s = 8 s at the default settings.
    m_fStateTime = m_fBulletActiveTime / 3.0f;
    const Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    m_vStartPos.y = std::max(m_vStartPos.y, kMinHeight);
    // Giving the target the start's height keeps the ray level, so height adds nothing to its
    // direction.
    m_vDir = (Vector3(target.x, m_vStartPos.y, target.z) - m_vStartPos).normalized();
    m_vDestPos = m_vStartPos + m_vDir * _LaserRange;
    m_fCurrLaserWidth = 0.0f;
    if (engine::LineRenderer* line = _LineRenderer.Get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        line->SetPosition(0, m_vStartPos);
        line->SetPosition(1, m_vDestPos);
        line->SetWidth(0.0f, 0.0f);
        // The picture scrolls along the ray.
        if (const std::shared_ptr<engine::Texture>& picture = line->material()->mainTexture())
            picture->wrapMode = engine::TextureWrapMode::Repeat;
    }
    return Vector3::Distance(m_vStartPos, m_vDestPos);
}

void TowerBulletLaser::OnReuse() {
    TowerBulletBase::OnReuse();
    m_eLaserState = FADE_IN;
    m_fBulletActiveTime = 0.0f;
    m_vColliders.clear();
    m_vHitObjList.clear();
    m_fTimer = 0.0f;
    m_fStateTime = 0.0f;
    m_fFrameTimer = 0.0f;
    m_nCurrentFrame = 0;
    m_fCurrLaserWidth = 1.0f;
    m_fCurrOffsetX = 0.0f;
    // Pushes the zero offset to the material at once, otherwise a reused ray would still show the
    // scroll and frame of its last shot.
    ApplyOffset(0.0f);
}

void TowerBulletLaser::ApplyWidth() {
    if (engine::LineRenderer* line = _LineRenderer.Get()) line->SetWidth(m_fCurrLaserWidth, m_fCurrLaserWidth);
}

void TowerBulletLaser::ApplyOffset(float y) {
    if (engine::LineRenderer* line = _LineRenderer.Get())
        line->material()->SetMainTextureOffset(engine::Vector2(m_fCurrOffsetX, y));
}

void TowerBulletLaser::UpdateMoving() {
    const float dt = LogicManager::deltaTime();
    // Runs in every phase and may go below 0 during the fade; from then on the ray is still drawn
    // but hurts nobody.
    m_fBulletActiveTime -= dt;
    switch (m_eLaserState) {
    case FADE_IN: UpdateFadeIn(dt); break;
    case ACTIVE: UpdateActive(dt); break;
    case FADE_OUT: UpdateFadeOut(dt); break;
    case NOT_ACTIVE: break;
    }
}

void TowerBulletLaser::UpdateFadeIn(float dt) {
    m_fCurrOffsetX += _OffsetSpeedX * dt;
    m_fTimer += dt;
    if (m_fTimer >= m_fStateTime) {
        // Clamped so that the width ends exactly at _LaserWidth and the hold counts down from a
        // full phase. With a phase of 0.5 s, a timer of 0.1 gives a fifth of the width; a phase of
        // 0 goes straight to full width without dividing by it.
        m_fTimer = m_fStateTime;
        m_eLaserState = ACTIVE;
    }
    m_fCurrLaserWidth = m_fStateTime > 0.0f ? _LaserWidth * m_fTimer / m_fStateTime : _LaserWidth;
    ApplyWidth();
    ApplyOffset(0.0f);
}

void TowerBulletLaser::UpdateActive(float dt) {
    m_fCurrOffsetX += _OffsetSpeedX * dt;
    m_fTimer -= dt;
    if (m_fTimer <= 0.0f) {
        m_fTimer = m_fStateTime;
        m_eLaserState = FADE_OUT;
    }
    ApplyOffset(0.0f);
}

void TowerBulletLaser::UpdateFadeOut(float dt) {
    m_fCurrOffsetX += _OffsetSpeedX * dt;
    m_fFrameTimer += dt;
    if (m_fFrameTimer < _FrameSpeed) return;
    m_fFrameTimer = 0.0f;
    ++m_nCurrentFrame;
    if (m_nCurrentFrame >= _NumFrames) {
        m_nCurrentFrame = 0;
        m_eLaserState = NOT_ACTIVE;
        if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvBulletBlueHit(NumTouched());
        EvDestroy();
    }
    const float frames = static_cast<float>(std::max(_NumFrames, 1));
    // With 4 frames the offset steps through 0.25, 0.5 and 0.75; the fourth step wraps to 0 as the
    // shot ends. The lower bound of 1 on the divisor covers a frame count of 0.
    ApplyOffset(static_cast<float>(m_nCurrentFrame) / frames);
}

void TowerBulletLaser::LogicLateUpdate() {
    if (IsRemoved()) return;
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    HitMonsters();
}

void TowerBulletLaser::HitMonsters() {
    if (!(m_fBulletActiveTime > 0.0f)) return;
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    monsters->GetMonstersRayCollision(m_vColliders, m_vStartPos, m_vDestPos);
    for (const MonsterManager::CMonsterDistPair& pair : m_vColliders) {
        Monster* monster = pair.m_COObj;
        if (!monster) continue;
        // The list outlives the tick, so a monster that stays on the ray is entered once and
        // NumTouched counts distinct monsters.
        const bool seen = std::any_of(m_vHitObjList.begin(), m_vHitObjList.end(),
                                      [monster](const MonsterRef& m) { return m.Holds(monster); });
        if (seen) {
            OnHitExploding(monster, false);
        } else {
            m_vHitObjList.emplace_back(monster);
            OnHitExploding(monster, true);
            // Outside the colour test in OnHitExploding, which may return without doing damage.
            monster->EvHitByLaser();
        }
    }
    m_vColliders.clear();
}

// Without a tower there is no colour to test, so the ray does no damage once its tower is gone.
// Power 2 costs 2 per tick at 60 steps a second and 4 at 30, which is 120 a second either way.
void TowerBulletLaser::OnHitExploding(Monster* monster, bool /*bHitFirstTime*/) {
    const Tower* tower = m_COParentTower.Get();
    if (!monster || !tower || !tower->CheckTarget(*monster)) return;
    const float power = m_fBulletPower * LogicManager::deltaTime() * kReferenceStepsPerSecond;
    if (monster->EvHitByBullet(power)) CreditKill(monster);
}
