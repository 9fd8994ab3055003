#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle of a ParticleSystem. Position and velocity are in the system's simulation
// space (the object's local space or the world); angles in degrees about the view axis.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;      // seconds since it was emitted
    float lifetime = 1.0f; // seconds it lives in all
    float startSize = 1.0f;
    float size = 1.0f; // startSize times the size-over-lifetime curve
    Color startColor = Color::White();
    Color color = Color::White(); // startColor times the colour over lifetime
    float rotation = 0.0f;
    float angularVelocity = 0.0f; // degrees per second

    // 0 at emission, 1 at death.
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

} // namespace engine
