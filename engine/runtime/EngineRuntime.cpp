#include "engine/runtime/EngineRuntime.h"

#include "engine/core/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/render/ImmediateGui.h"

namespace engine {

EngineRuntime::EngineRuntime() {
    RegisterEngineTypes();
    m_world = std::make_unique<World>();
    m_input = std::make_unique<InputSystem>();
    m_audio = std::make_unique<AudioSystem>();
    m_world->AddSystem(m_input.get());
    m_world->AddSystem(m_audio.get());
    m_physics = std::make_unique<PhysicsSystem>(*m_world);
    ImmediateGui::SetPointerSource([] {
        ImmediateGui::PointerState p;
        const Vector3 m = Input::mousePosition();
        p.present = true;
        p.position = Vector2(m.x, m.y);
        p.held = Input::GetMouseButton(0);
        p.pressedThisFrame = Input::GetMouseButtonDown(0);
        p.releasedThisFrame = Input::GetMouseButtonUp(0);
        return p;
    });
    ImmediateGui::SetTextSource([] { return Input::inputString(); });
}

EngineRuntime::~EngineRuntime() {
    ShutDown();
    m_world.reset();
    m_audio.reset();
    m_input.reset();
}

void EngineRuntime::ShutDown(bool freeObjects) {
    if (m_shutDown) return;
    m_shutDown = true;
    ImmediateGui::SetPointerSource(nullptr);
    ImmediateGui::SetTextSource(nullptr);
    // The physics goes first, so that no trigger hook runs on a neighbour being torn down; then the
    // objects, while the audio and input systems they talk to still exist.
    m_physics.reset();
    m_world->DestroyAllObjects(freeObjects);
}

} // namespace engine
