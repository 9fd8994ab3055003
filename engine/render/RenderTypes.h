#pragma once

namespace engine {

// Registers the render components by data name: "Camera", "MeshFilter", "MeshRenderer",
// "TextMesh". Called once by the program and by tests.
void RegisterRenderTypes();

} // namespace engine
