/*
 * Counts lifeTime down by frame time and destroys the owning object on the frame that brings it to
 * 0 or below.
 */
#include "effects/LifeTime.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

void LifeTime::Describe(engine::TypeBuilder& b) {
    b.Field("lifeTime", &LifeTime::lifeTime);
    b.Message("SetLifeTime", &LifeTime::SetLifeTime);
}

void LifeTime::Update() {
    if (lifeTime <= 0.0f) return;
    lifeTime -= engine::Time::deltaTime();
    if (lifeTime <= 0.0f) engine::World::Current().Destroy(gameObject());
}
