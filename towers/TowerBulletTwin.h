#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "monsters/MonsterManager.h"
#include "towers/MonsterRef.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class GameObject;
class Template;
} // namespace engine

// A twin beam that only shows itself: the ObjectTrail object (with "Laser_Start" and, under it,
// "Laser_End") is made when the projectile wakes, turned from the tower towards the target and kept
// for the weapon's BulletActiveTime seconds of logic time in MODE_NORMAL, growing to
// BulletScaleRadius over TimeExplosionScale seconds. It takes the logic tick only, so its hit routine
// (CheckHitExploding: the monsters on the line between the two ends, the first touch slowing them)
// is never reached in play; a template that wants the damage uses TowerBulletTwin1.
//
// Template errors are logged when met: no ObjectTrail ("Laser musi miec ustawionego traila"), an
// ObjectTrail without its two ends ("Nie znalazl konca lub poczatku").
class TowerBulletTwin : public TowerBulletBase {
public:
    static constexpr const char* kNoTrailError = "Laser musi miec ustawionego traila";
    static constexpr const char* kNoEndsError = "Nie znalazl konca lub poczatku";

    // ---- designer-set ----
    std::shared_ptr<engine::Template> FxFly;
    std::shared_ptr<engine::Template> ObjMoving;
    std::shared_ptr<engine::Template> ObjExploding;
    float TimeExplosionScale = 0.0f;
    std::shared_ptr<engine::Template> ObjectTrail;
    float TrailLifeTime = 1.0f;
    FxManager::EFxId _FxDie = FxManager::NONE;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void LogicUpdate() override;
    void UpdateExploding() override;
    void CheckHitExploding() override;
    float GetPower(Monster* monster) override;
    void HitMonster(Monster* monster, bool bHitFirstTime) override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;

    float Slow() const { return m_fSlow; }
    float SlowTime() const { return m_fSlowTime; }
    float ActiveTimeLeft() const { return m_fBulletActiveTime; }
    engine::GameObject* GOLaser() const { return m_GOLaser.Get(); }

protected:
    void OnReuse() override;

private:
    float m_fBulletSpeed = 1.0f;
    float m_fBulletScaleRadius = 1.0f;
    float m_fBulletActiveTime = 1.0f;
    float m_fSlow = 0.0f;
    float m_fSlowTime = 0.0f;
    float m_fDeltaScale = 0.0f;
    float m_fCurrentScale = 1.0f;
    float m_fTimeExplosionScaleSet = 0.0f;
    engine::Vector3 m_vBasicScale{1.0f, 1.0f, 1.0f};
    std::vector<MonsterRef> m_vHitObjList;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    engine::Handle<engine::GameObject> m_GOLaser;
    engine::Handle<engine::GameObject> m_GOStartTrail;
    engine::Handle<engine::GameObject> m_GOEndTrail;
};
