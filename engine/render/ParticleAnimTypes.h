#pragma once

namespace engine {

// Registers the effect and animation components by data name: "ParticleSystem",
// "TrailRenderer", "Animation". Safe to call again.
void RegisterAnimationAndParticleTypes();

} // namespace engine
