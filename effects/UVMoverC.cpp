/*
 * Scrolls a mesh's texture by adding a frame-time step to each UV in place. Start fetches the mesh
 * from the MeshFilter; without a filter m_mesh stays null and Update returns at once.
 */
#include "effects/UVMoverC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void UVMoverC::Describe(engine::TypeBuilder& b) { b.Field("_SpeedUV", &UVMoverC::_SpeedUV); }

void UVMoverC::Start() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("UVMoverC: no mesh filter on " + gameObject()->Path(), gameObject());
        return;
    }
    m_mesh = filter->mesh();
}

void UVMoverC::Update() {
    if (!m_mesh) return;
    const engine::Vector2 step = _SpeedUV * engine::Time::deltaTime();
    for (engine::Vector2& uv : m_mesh->MutableUV()) uv += step;
    // The UVs were edited in place, so the mesh is told once, after the loop.
    m_mesh->MarkChanged();
}
