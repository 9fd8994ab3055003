#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animation;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

// Freezes and thaws the effects of every loaded scene: particle emitters, animation players, the
// game's behaviour components (except those on objects of layer kKeepLayer) and trails. A freeze
// remembers what it froze; the thaw undoes it for what still exists, newest first, and forgets it.
// Class-wide state, main thread only.
class PauseManager {
public:
    PauseManager() = delete;

    // Behaviours on objects of this layer keep running.
    static constexpr int kKeepLayer = 8;
    // The trail time that holds a frozen trail's points.
    static constexpr float kFrozenTrailTime = 100000000.0f;

    // true pauses the scenes (freezes), false resumes them (thaws): particles, animations,
    // behaviours and trails, in this order.
    static void Enable(bool bEnable);
    // Each of these freezes its kind given false and thaws it given true.
    static void EnableParticles(bool bEnable);
    static void EnableAnimations(bool bEnable);
    static void EnableScripts(bool bEnable);
    static void EnableTrailes(bool bEnable);
    // Forgets what was frozen without touching any object.
    static void Clear();

    // A game behaviour, as opposed to the engine's own components (renderers, colliders, cameras,
    // animation players, audio, mesh holders).
    static bool IsBehaviour(const engine::Component& component);

private:
    static inline std::vector<engine::Handle<engine::ParticleSystem>> m_vPausedEmitters;
    static inline std::vector<engine::Handle<engine::Animation>> m_vPausedAnimations;
    static inline std::vector<engine::Handle<engine::Component>> m_vPausedScripts;
    static inline std::vector<std::pair<engine::Handle<engine::TrailRenderer>, float>> m_vPausedTrailes;
};
