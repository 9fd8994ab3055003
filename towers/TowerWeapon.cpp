/*
 * Counts down a weapon's reload and reports readiness to the tower that owns it. Init must run
 * once before anything counts, since it finds the tower and subscribes LogicUpdate;
 * SetReadyToShoot(false) after a shot then starts the next countdown.
 */
#include "towers/TowerWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

void TowerWeapon::Describe(engine::TypeBuilder& b) {
    b.Field("_FxShootID", &TowerWeapon::_FxShootID);
    b.Field("WeaponFiringSpeed", &TowerWeapon::WeaponFiringSpeed);
    b.Field("WeaponRange", &TowerWeapon::WeaponRange);
    b.Field("WeaponMaxPower", &TowerWeapon::WeaponMaxPower);
    b.Field("BulletSpeed", &TowerWeapon::BulletSpeed);
    b.Field("BulletScaleRadius", &TowerWeapon::BulletScaleRadius);
    b.Field("BulletActiveTime", &TowerWeapon::BulletActiveTime);
    b.Field("Slow", &TowerWeapon::Slow);
    b.Field("SlowTime", &TowerWeapon::SlowTime);
    b.Field("Bullet", &TowerWeapon::Bullet);
    b.Field("_GeneralScaleRange", &TowerWeapon::_GeneralScaleRange);
    b.Field("ShootOffset", &TowerWeapon::ShootOffset);
    b.Field("_FxOffset", &TowerWeapon::_FxOffset);
}

void TowerWeapon::Start() { Init(); }

void TowerWeapon::Init() {
    // A second run would divide Slow again, turning 40 into 0.4 and then 0.004, and would
    // subscribe the tick twice.
    if (m_bStarted) return;
    m_bStarted = true;
    Slow /= kSlowPercent;
    if (engine::Transform* parent = transform()->parent()) m_COTower = parent->gameObject()->GetComponent<Tower>();
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &TowerWeapon::LogicUpdate);
}

void TowerWeapon::OnDestroy() { LogicManager::EventLogicUpdate -= engine::Callback<>(this, &TowerWeapon::LogicUpdate); }

void TowerWeapon::SetReadyToShoot(bool bReady) {
    m_fTimeToShoot = bReady ? 0.0f : WeaponFiringSpeed;
    m_bReadyToShoot = bReady;
}

float TowerWeapon::TimeToShootPercent() const {
    // Also avoids dividing by a zero reload time. With a reload of 2 s and 0.5 s left the result
    // is 0.75.
    if (m_bReadyToShoot || WeaponFiringSpeed <= 0.0f) return 1.0f;
    return 1.0f - m_fTimeToShoot / WeaponFiringSpeed;
}

void TowerWeapon::LogicUpdate() {
    const Level* level = Level::instance.Get();
    // Without a Level the reload still counts.
    if (level && level->StageState() != Level::MODE_NORMAL) return;
    if (m_bReadyToShoot) return;
    m_fTimeToShoot -= LogicManager::deltaTime();
    if (m_fTimeToShoot > 0.0f) return;
    m_fTimeToShoot = WeaponFiringSpeed;
    m_bReadyToShoot = true;
    // The disc keeps its own ready flag, so it has to be told through the tower.
    if (Tower* tower = m_COTower.Get()) tower->SetReadyToShoot(true);
}
