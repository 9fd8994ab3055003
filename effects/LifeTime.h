#pragma once
#include "engine/core/Component.h"

// Removes its object once `lifeTime` seconds of frame time have passed. At 0 or less it never
// fires; SetLifeTime starts a new count.
class LifeTime : public engine::Component {
public:
    float lifeTime = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;
    void SetLifeTime(float fLifeTime) { lifeTime = fLifeTime; }
};
