#pragma once
#include "engine/core/Handle.h"
#include "towers/TowerBullet.h"

// The mortar shot. It hits nothing in flight: it travels in a straight line from the tower to the
// point where its target stood, always in the weapon's BulletSpeed seconds (for a mortar the bullet
// speed is the flight time), while its visible mesh is lifted on a half-sine arc along the stage's
// depth (0.5 at the top, halfway) and set at the stage height of the lifted point. On landing it
// explodes exactly like the exploding straight shot, already hurting in the late tick of the landing
// sub-step; a mortar with no active time lands and ends without damage. Every first explosion hit
// plays the monster's hit sound. When its explosion is over it reports the number of distinct
// monsters it caught, of either colour, to the achievements (once per shot).
//
// It shares the straight shot's fields and explosion; its trail lies at a fixed height.
class TowerBulletLob : public TowerBullet {
public:
    // Height of the arc along the stage's depth axis.
    static constexpr float kMaxZ = 0.5f;

    static void Describe(engine::TypeBuilder& b);

    void UpdateMoving() override;
    void CheckHitMoving() override {}
    void CheckHitExploding() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;

    float ExplosionRadius() const { return GetExplosionRadius(); }
    float Distance() const { return m_fDistance; }

protected:
    void OnReuse() override;

public:
    // The lifted point of the last flight tick.
    const engine::Vector3& LiftedPoint() const { return m_vTmpVec; }

private:
    float m_fMaxZ = kMaxZ;
    float m_fDistance = 0.0f;
    engine::Handle<engine::GameObject> m_GOMesh;
    engine::Vector3 m_vTmpVec;
};
