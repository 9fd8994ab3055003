/*
 * Binds four component classes to string names in ComponentRegistry, each string matching its
 * class name; nothing is registered here until RegisterRenderTypes() is called.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderTypes() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
}

} // namespace engine
