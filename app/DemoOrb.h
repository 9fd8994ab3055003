/*
 * A component whose speed and lifetime are data fields and which a click message can end early.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Drifts for its lifetime, then removes itself.
class DemoOrb : public engine::Component {
public:
    // Units a second: over the default lifetime the orb drifts about 3 units towards -z.
    engine::Vector3 _Velocity{0, 0, -1};
    float _LifeTime = 3.0f;
    void Start() override;
    void Update() override;
    void EvMouseLBClick(engine::Vector3 hitPoint);
    int clicks() const { return m_nClicks; }
    static void Describe(engine::TypeBuilder& b);

private:
    float m_fAge = 0.0f;
    int m_nClicks = 0;
};
