#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// A world with the engine's frame systems installed: input, physics triggers and the audio
// clock, and the immediate-mode layer fed from the input. The program runs one; a test that needs
// more than a bare world makes one too. Registers the engine's component types.
class EngineRuntime {
public:
    EngineRuntime();
    ~EngineRuntime();
    EngineRuntime(const EngineRuntime&) = delete;
    EngineRuntime& operator=(const EngineRuntime&) = delete;

    World& world() { return *m_world; }
    InputSystem& input() { return *m_input; }
    AudioSystem& audio() { return *m_audio; }

    // One frame of the given length.
    void Step(float unscaledDeltaTime) { m_world->Step(unscaledDeltaTime); }

    // Ends the run as the destructor does up to the freeing: the pointer sources go, then the
    // physics, then every object (their hooks run). What is left is memory: the empty world with
    // its cached content and the remaining systems, freed by the destructor (or, in a program that
    // is ending, by the system). No frame may be stepped after it. With `freeObjects` false the
    // objects' memory is left too (for a process that ends right after; see
    // World::DestroyAllObjects).
    void ShutDown(bool freeObjects = true);

private:
    std::unique_ptr<World> m_world;
    std::unique_ptr<InputSystem> m_input;
    std::unique_ptr<AudioSystem> m_audio;
    std::unique_ptr<PhysicsSystem> m_physics;
    bool m_shutDown = false;
};

} // namespace engine
