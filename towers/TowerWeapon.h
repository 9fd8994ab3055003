#pragma once
#include <memory>

#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

class Tower;

// The weapon of one tower level: a child object of the tower made from the level's weapon
// template. It holds the level's numbers, which every projectile reads from the weapon that made
// it, and the reload timer. A general's buff multiplies the numbers in place, so they are the
// template values times the factors of the generals met; a level-up replaces the weapon, so the
// timer, the ready flag and the factors start afresh (the generals are then applied again).
//
// When a general's weapon is the factor source, its WeaponFiringSpeed, WeaponMaxPower and SlowTime
// are factors and _GeneralScaleRange is the range factor.
//
// The reload runs on the logic clock in MODE_NORMAL only: a new weapon (timer 0, not ready) is
// ready after its first logic tick; after a shot the next is possible WeaponFiringSpeed seconds of
// logic time later.
class TowerWeapon : public engine::Component {
public:
    // ---- designer-set ----
    FxManager::EFxId _FxShootID = FxManager::NONE;
    // Reload seconds between two shots.
    float WeaponFiringSpeed = 1.0f;
    // The range diameter given to the active disc.
    float WeaponRange = 1.0f;
    float WeaponMaxPower = 1.0f;
    float BulletSpeed = 1.0f;
    float BulletScaleRadius = 1.0f;
    float BulletActiveTime = 1.0f;
    // Percent in the template; a fraction (divided by 100) once the weapon has started.
    float Slow = 100.0f;
    float SlowTime = 0.0f;
    std::shared_ptr<engine::Template> Bullet;
    // The range factor this weapon gives as a general's weapon.
    float _GeneralScaleRange = 1.1f;
    // Offsets of the projectile's start and of the shoot effect from the tower.
    engine::Vector3 ShootOffset;
    engine::Vector3 _FxOffset;

    static constexpr float kSlowPercent = 100.0f;

    static void Describe(engine::TypeBuilder& b);

    // Slow to a fraction, the tower found on the parent, the reload subscribed.
    void Start() override;
    void OnDestroy() override;

    // Writing true sets the timer to 0, false restarts it at WeaponFiringSpeed.
    bool ReadyToShoot() const { return m_bReadyToShoot; }
    void SetReadyToShoot(bool bReady);
    float TimeToShoot() const { return m_fTimeToShoot; }
    void SetTimeToShoot(float f) { m_fTimeToShoot = f; }
    // Reload progress 0..1 (1 while ready).
    float TimeToShootPercent() const;
    Tower* COTower() const { return m_COTower.Get(); }
    // Whether Start has turned Slow into a fraction.
    bool Started() const { return m_bStarted; }

    // The reload step: counts down in MODE_NORMAL while not ready; at 0 the weapon and the tower's
    // active disc become ready.
    void LogicUpdate();

private:
    void Init();

    float m_fTimeToShoot = 0.0f;
    bool m_bReadyToShoot = false;
    bool m_bStarted = false;
    engine::Handle<Tower> m_COTower;
};
