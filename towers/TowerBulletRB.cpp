/*
 * Separates the blow from the picture: the InitBullet that takes a monster deals the damage and
 * then calls the one that takes a point, which only sets up the rays. After that UpdateMoving runs
 * the phases, which look alike and differ only in how m_fTimer counts, and UpdateFrame steps the
 * texture in each of them. Both rays share one offset, written to their materials through
 * ShowOffset.
 */
#include "towers/TowerBulletRB.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "monsters/Monster.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletRB::Describe(engine::TypeBuilder& b) {
    b.Field("_NumFrames", &TowerBulletRB::_NumFrames);
    b.Field("_FrameTime", &TowerBulletRB::_FrameTime);
    b.Field("_FxDie", &TowerBulletRB::_FxDie);
    b.Field("_LineRendererRed", &TowerBulletRB::_LineRendererRed);
    b.Field("_LineRendererBlue", &TowerBulletRB::_LineRendererBlue);
}

void TowerBulletRB::Awake() {
    TowerBulletBase::Awake();
    // Its late tick does nothing.
    SetLateTick(false);
}

float TowerBulletRB::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    if (!monster) return InitBullet(weapon, transform()->position(), tower);
    // Set before the blow because a kill is credited straight away, ahead of the call below that
    // would also set it.
    m_COParentTower = tower;
    if (monster->EvHitByBullet(weapon ? weapon->WeaponMaxPower : 0.0f)) CreditKill(monster);
    EmitFx(_FxDie, monster->Position());
    return InitBullet(weapon, monster->Position(), tower);
}

void TowerBulletRB::OnReuse() {
    TowerBulletBase::OnReuse();
    m_eLaserState = FADE_IN;
    m_fBulletActiveTime = 0.0f;
    m_fTimer = 0.0f;
    m_fStateTime = 0.0f;
    m_fFrameTimer = 0.0f;
    m_nCurrentFrame = 0;
    m_vOffset = engine::Vector2();
    // Forced, so the materials start on frame 0 whatever offset was recorded as shown.
    ShowOffset(true);
}

void TowerBulletRB::ShowOffset(bool bAlways) {
    // Nothing else writes the rays' texture offset, so one the materials already show is left.
    if (!bAlways && m_bOffsetShown && m_vOffset == m_vShownOffset) return;
    for (engine::LineRenderer* line : {_LineRendererRed.Get(), _LineRendererBlue.Get()})
        if (line) line->material()->SetMainTextureOffset(m_vOffset);
    m_vShownOffset = m_vOffset;
    m_bOffsetShown = true;
}

// The points are world positions, hence useWorldSpace; a ray without a renderer is skipped.
void TowerBulletRB::SetLine(engine::LineRenderer* line, const Vector3& a, const Vector3& b) {
    if (!line) return;
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, a);
    line->SetPosition(1, b);
}

float TowerBulletRB::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_COParentTower = tower;
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    m_fBulletActiveTime = weapon ? weapon->BulletActiveTime : 0.0f;
    m_fStateTime = m_fBulletActiveTime / 3.0f;
    m_vDestPos = target;
    const Vector3 towerPos = tower ? tower->transform()->position() : transform()->position();
    const Vector3 offset = weapon ? weapon->ShootOffset : Vector3();
    m_vRedStart = towerPos + offset;
    SetLine(_LineRendererRed.Get(), m_vRedStart, m_vDestPos);
    // With the tower at x 5 and an offset x of 0.3, red starts at 5.3 and blue at 4.7. The blue
    // start is kept as m_vStartPos, so the returned distance is the blue ray's length.
    m_vStartPos = towerPos + Vector3(-offset.x, offset.y, offset.z);
    SetLine(_LineRendererBlue.Get(), m_vStartPos, m_vDestPos);
    return Vector3::Distance(m_vStartPos, m_vDestPos);
}

void TowerBulletRB::UpdateMoving() {
    const float dt = LogicManager::deltaTime();
    switch (m_eLaserState) {
    case FADE_IN: UpdateFadeIn(dt); break;
    case ACTIVE: UpdateActive(dt); break;
    case FADE_OUT: UpdateFadeOut(dt); break;
    case NOT_ACTIVE: break;
    }
}

// Counts up to the phase length, and the two later phases count down from it. A BulletActiveTime
// of 3 gives 1 s each; with 0 every phase ends on its first tick, so the shot is removed on its
// third without stepping a frame.
void TowerBulletRB::UpdateFadeIn(float dt) {
    m_fTimer += dt;
    if (m_fTimer < m_fStateTime) {
        UpdateFrame(dt);
        return;
    }
    m_fTimer = m_fStateTime;
    m_eLaserState = ACTIVE;
}

void TowerBulletRB::UpdateActive(float dt) {
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) {
        UpdateFrame(dt);
        return;
    }
    m_fTimer = m_fStateTime;
    m_eLaserState = FADE_OUT;
}

void TowerBulletRB::UpdateFadeOut(float dt) {
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) {
        UpdateFrame(dt);
        return;
    }
    m_fTimer = 0.0f;
    m_eLaserState = NOT_ACTIVE;
    EvDestroy();
}

// The frame timer is not reset between phases, so a frame may span two of them. With 4 frames the
// offset runs 0, 0.25, 0.5, 0.75 and back to 0; a frame count of 0 or less keeps it at 0 and
// avoids dividing by zero.
void TowerBulletRB::UpdateFrame(float dt) {
    m_fFrameTimer += dt;
    if (m_fFrameTimer >= _FrameTime) {
        m_fFrameTimer = 0.0f;
        m_nCurrentFrame = _NumFrames > 0 ? (m_nCurrentFrame + 1) % _NumFrames : 0;
    }
    m_vOffset = engine::Vector2(0.0f, _NumFrames > 0 ? static_cast<float>(m_nCurrentFrame) / _NumFrames : 0.0f);
    // Called on each tick that steps the frame, but the materials are written only when the offset
    // has changed.
    ShowOffset(false);
}
