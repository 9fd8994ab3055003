#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ParticleSystem;
}

// Stops the particle emitters of its object and children once `lifeTime` seconds of frame time
// have passed (the object stays; live particles die out on their own). At 0 or less it never
// fires; it fires once, until SetLifeTime gives it a new count.
class EmitterLifeTime : public engine::Component {
public:
    float lifeTime = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;
    void SetLifeTime(float fLifeTime) { lifeTime = fLifeTime; }

private:
    std::vector<engine::Handle<engine::ParticleSystem>> m_Fx;
};
