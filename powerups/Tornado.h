#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"
#include "powerups/TiltSteering.h"

// The tornado power-up's whirlwind. When it wakes it stands on the release point and grows from
// nothing to its template's scale over _TimeScaleUpDown seconds; then, for _ActiveTime seconds, it
// follows the steered target (TiltSteering) at height 2 and throws every monster within _BSRadius
// (Monster::EvHitByTornado: walking monsters that are not bosses, which die on landing); then it
// shrinks away over _TimeScaleUpDown, tells the manager (which raises the end event) and removes
// itself. Stop makes it shrink away early from its current size.
//
// Runs on the logic clock, in MODE_NORMAL (a bare world without a stage root counts as normal
// play); on a tutorial page only a shrinking tornado goes on shrinking.
class Tornado : public engine::Component {
public:
    enum EState : int { SCALE_UP = 0, ACTIVE = 1, SCALE_DOWN = 2 };

    static constexpr float kHeight = 2.0f;

    // ---- designer-set ----
    float _ActiveTime = 10.0f;
    float _AccelerometrSpeed = 1.5f;
    float _BSRadius = 0.5f;
    float _TimeScaleUpDown = 0.2f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shrinks away from the present size (the end event still comes).
    void Stop();
    // Writing true sets the tornado up again and shows it; false hides it.
    bool Visible() const;
    void SetVisible(bool bVisible);
    // Taps do nothing; nothing is stored.
    void EvMouseLBClick() {}
    void Save(const std::string& /*strCoinName*/) const {}
    void LoadCoin(const std::string& /*strCoinName*/) {}

    EState State() const { return m_eState; }
    engine::Vector3 Postion() const { return m_vPostion; }
    engine::Vector3 DestPos() const { return m_Steering.DestPos(); }
    float ActiveTimeLeft() const { return m_fActiveTimer; }
    TiltSteering& Steering() { return m_Steering; }

    void LogicUpdate();

private:
    void SetUp();
    void Grow(float dt);
    void ActiveStep(float dt);
    void Shrink(float dt);
    void Throw();
    void ApplyScale();

    EState m_eState = SCALE_UP;
    float m_fTimer = 0.0f;
    float m_fActiveTimer = 0.0f;
    engine::Vector3 m_vPostion;
    engine::Vector3 m_vBasicScale{1.0f, 1.0f, 1.0f};
    TiltSteering m_Steering;
    std::vector<MonsterManager::CMonsterDistPair> m_vMonstersInCloud;
    bool m_bSubscribed = false;
};
