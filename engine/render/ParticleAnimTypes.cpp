/*
 * Enters four component classes, LineRenderer among them, in the component registry; the strings
 * are the names data uses, so renaming a class must leave its string alone.
 */
#include "engine/render/ParticleAnimTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Animation.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterAnimationAndParticleTypes() {
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<Animation>("Animation");
}

} // namespace engine
