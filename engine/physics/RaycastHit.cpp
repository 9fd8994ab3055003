/*
 * Leads from a ray hit to its collider's transform.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

// Needs the full Collider type, which the header only forward-declares.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

} // namespace engine
