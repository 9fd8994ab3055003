#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "monsters/MonsterManager.h"
#include "towers/TowerBulletBase.h"

namespace engine {
class Mesh;
}

// A sniper shot: a tracer mesh from the tower's shoot point to the aim point (where the monster
// stood when the shot was made), turned so that its -x axis points along the shot, whose texture
// runs along it at 4 units a second. The mesh is a lower row of n vertices followed by an upper row
// of n; each tick vertex i of each row gets u = 0.08 i + _Position and is shown (alpha 1) while
// i / n is at most _SelectedLen, the visible share (the shot's length / 4.301684).
//
// When the tracer has run out (_Position at or below -_SelectedLen, (1 + _SelectedLen) / 4 seconds
// after its start) it strikes the monster furthest along its path within _BulletRadius of the aim
// point, of either colour, with the weapon's power, and is removed. Its logic tick runs in every
// stage state, also during a pause. A sniper kill earns its tower nothing.
class TowerBulletSniper : public TowerBulletBase {
public:
    static constexpr float kTracerSpeed = 4.0f;
    static constexpr float kUStep = 0.08f;
    static constexpr float kLengthPerShare = 4.301684f;

    // ---- designer-set ----
    float _Position = 1.0f;
    float _SelectedLen = 0.5f;
    float _BulletRadius = 0.2f;

    static void Describe(engine::TypeBuilder& b);

    void Start() override;
    void LogicUpdate() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    void CheckHitCollisions();

    float TracerSpeed() const { return m_vSpeed; }

protected:
    void OnReuse() override;

private:
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<MonsterManager::CMonsterDistPair> m_vColliders;
    float m_vSpeed = kTracerSpeed;
};
