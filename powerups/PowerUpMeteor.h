#pragma once
#include <vector>

#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/SoundManager.h"
#include "monsters/MonsterManager.h"

namespace engine {
class MeshRenderer;
}

// One meteor of the meteor shower. The power-up manager makes it at its landing point and aims it
// (SetStartEnd): it starts 11 units away towards the screen's upper right and flies in a straight
// line at _Speed to the landing point, its shadow sliding in onto the landing point meanwhile. On
// impact it plays its sound, starts a one-second camera shake, hands its flames to the effect
// manager (their LifeTime, if they carry one, is switched on so they go once burnt out), emits
// its explosion and hits every monster within _MeteorRange with _MeteorPower (only in normal
// play). Then it fades out over _FadeTime and removes itself.
//
// Runs on the logic clock, in MODE_NORMAL and END_GAME (a bare world without a stage root counts
// as normal play); at the end of a stage it still lands and explodes but hurts no monster.
class PowerUpMeteor : public engine::Component {
public:
    enum EMeteorState : int { FALLING = 0, FADE_OUT = 1 };

    // How far from its landing point a meteor starts.
    static constexpr float kStartDistance = 11.0f;
    // A landing point at or beyond the top edge moves this far inside it.
    static constexpr float kTopEdgeMargin = 0.1f;
    // The depth from which the flight height is measured.
    static constexpr float kFlightBaseZ = 5.0f;
    // The impact shake: no damage, one second.
    static constexpr float kShakeTime = 1.0f;

    // ---- designer-set ----
    float _Speed = 5.0f;
    int _ShadowSpriteId = 25;
    engine::Handle<engine::GameObject> _FxFlames;
    FxManager::EFxId _FxExplosion = FxManager::METEOR;
    SoundManager::ESoundID _HitSFX = SoundManager::METEOR_HIT_GROUND;
    float _MeteorRange = 2.0f;
    float _MeteorPower = 4.0f;
    float _FadeTime = 0.5f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Aims the meteor made at its landing point: only the z of vRightTop (the screen's top edge)
    // is used; fAngle is the flight's angle to the ground's x axis.
    void SetStartEnd(const engine::Vector3& vRightTop, float fAngle);

    EMeteorState MeteorState() const { return m_eMeteorState; }
    engine::Vector3 Postion() const { return m_vPostion; }
    void SetPostion(const engine::Vector3& v) { m_vPostion = v; }
    engine::Vector3 StartPos() const { return m_vStartPos; }
    engine::Vector3 DestPos() const { return m_vDestPos; }
    // Where the shadow is queued this frame while falling.
    engine::Vector3 ShadowPos() const;

    void LogicUpdate();
    void DrawLogic();
    // Nothing is stored for a meteor.
    void Save(const std::string& /*strCoinName*/) const {}
    void LoadCoin(const std::string& /*strCoinName*/) {}

private:
    void UpdateFall(float dt);
    void UpdateFade(float dt);
    void Impact();

    engine::Vector3 m_vStartPos;
    engine::Vector3 m_vDestPos;
    engine::Vector3 m_vPostion;
    engine::Vector3 m_vVecUpShadow{0.0f, 1.0f, 0.0f};
    engine::Vector3 m_vVecShadow{1.0f, 0.0f, -0.5f};
    EMeteorState m_eMeteorState = FALLING;
    float m_fFadeTimer = 0.5f;
    std::vector<engine::Handle<engine::MeshRenderer>> m_MeshRenderers;
    engine::Color m_Color = engine::Color::White();
    std::vector<MonsterManager::CMonsterDistPair> m_vMonsters;
    bool m_bSubscribed = false;
};
