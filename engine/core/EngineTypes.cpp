/*
 * Gathers the rendering, animation and particle, physics and audio registrations behind one call,
 * made in that fixed order.
 */
#include "engine/core/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleAnimTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterRenderTypes();
    RegisterAnimationAndParticleTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
}

} // namespace engine
