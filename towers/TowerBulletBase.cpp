#include "towers/TowerBulletBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

void TowerBulletBase::Awake() {
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &TowerBulletBase::LogicUpdate);
    LogicManager::EventLogicLateUpdate += engine::Callback<>(this, &TowerBulletBase::LogicLateUpdate);
}

void TowerBulletBase::OnDestroy() {
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &TowerBulletBase::LogicUpdate);
    LogicManager::EventLogicLateUpdate -= engine::Callback<>(this, &TowerBulletBase::LogicLateUpdate);
}

void TowerBulletBase::LogicUpdate() {
    if (IsDestroying()) return;
    const int stage = Tower::StageState();
    if (stage != Level::MODE_NORMAL && stage != Level::END_GAME) return;
    switch (m_eBulletState) {
    case STATE_MOVING: UpdateMoving(); break;
    case STATE_EXPLODING: UpdateExploding(); break;
    case STATE_NOT_ACTIVE: break;
    }
}

void TowerBulletBase::LogicLateUpdate() {
    if (IsDestroying()) return;
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    switch (m_eBulletState) {
    case STATE_MOVING: CheckHitMoving(); break;
    case STATE_EXPLODING: CheckHitExploding(); break;
    case STATE_NOT_ACTIVE: break;
    }
}

float TowerBulletBase::GetPower(Monster* /*monster*/) { return m_fBulletPower; }

void TowerBulletBase::HitMonster(Monster* monster, bool /*bHitFirstTime*/) {
    if (!monster) return;
    if (monster->EvHitByBullet(m_fBulletPower))
        if (Tower* tower = m_COParentTower.Get(); tower && !tower->IsDestroying()) tower->EvKillMonster(monster);
}

float TowerBulletBase::InitBullet(TowerWeapon* /*weapon*/, Monster* /*monster*/, Tower* /*tower*/) { return 0.0f; }

float TowerBulletBase::InitBullet(TowerWeapon* /*weapon*/, const engine::Vector3& /*target*/, Tower* /*tower*/) {
    return 0.0f;
}

void TowerBulletBase::EvDestroy() {
    m_eBulletState = STATE_NOT_ACTIVE;
    engine::World::Current().Destroy(gameObject());
}

void TowerBulletBase::SetVisible(bool bVisible) {
    m_bVisible = bVisible;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(bVisible);
}
