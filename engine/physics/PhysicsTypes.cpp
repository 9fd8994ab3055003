/*
 * Ties three concrete collider types to string names in ComponentRegistry; renaming one here
 * breaks the match with data spelling the old name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

} // namespace engine
