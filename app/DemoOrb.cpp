/*
 * Moves the orb by its velocity and ages it every frame; its object is destroyed when the age
 * reaches _LifeTime or a click message arrives, whichever comes first.
 */
#include "app/DemoOrb.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void DemoOrb::Start() { m_fAge = 0.0f; }

void DemoOrb::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->SetPosition(transform()->position() + _Velocity * dt);
    m_fAge += dt;
    // With the default lifetime of 3 and frames of 1/60 second, this comes after about 180 frames.
    if (m_fAge >= _LifeTime) engine::World::Current().Destroy(gameObject());
}

void DemoOrb::EvMouseLBClick(engine::Vector3) {
    ++m_nClicks;
    engine::World::Current().Destroy(gameObject());
}

void DemoOrb::Describe(engine::TypeBuilder& b) {
    b.Field("_Velocity", &DemoOrb::_Velocity);
    b.Field("_LifeTime", &DemoOrb::_LifeTime);
    b.Message("EvMouseLBClick", &DemoOrb::EvMouseLBClick);
}
