#pragma once
#include "engine/core/Component.h"

// Spins its object about its own vertical axis with a speed that decays towards 0 (frame time).
// At wake it turns the object by a random angle and takes `_Speed`.
class RotateWithDamping : public engine::Component {
public:
    static constexpr float kFullTurn = 360.0f;

    float _Speed = 10.0f;  // degrees per second
    float _Damping = 0.9f; // fraction of the speed lost per second (linear blend to 0)

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    float currentSpeed() const { return m_fCurrSpeed; }

private:
    float m_fCurrSpeed = 0.0f;
};
