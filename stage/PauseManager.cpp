/*
 * Freezes the running scene and later brings back exactly what it froze. Each pass records the
 * components it touches in its own list, so a component that was already disabled before the pause
 * stays disabled after it. Trails are the exception: they stay enabled and only have their time
 * replaced. Resuming works from the lists alone and empties them.
 */
#include "stage/PauseManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace {
// Disables every enabled T of the active objects and remembers it (false), or re-enables what was
// remembered, newest first (true).
template <class T, class Pred>
void Toggle(std::vector<engine::Handle<T>>& remembered, bool bEnable, Pred include) {
    if (bEnable) {
        for (auto it = remembered.rbegin(); it != remembered.rend(); ++it)
            if (T* t = it->Get()) t->SetEnabled(true);
        remembered.clear();
        return;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    // Pausing twice is harmless here: what the first pause disabled fails the enabled check, so it
    // is not remembered again.
    for (T* t : world->FindObjectsOfType<T>())
        if (t->enabled() && include(*t)) {
            t->SetEnabled(false);
            remembered.emplace_back(t);
        }
}
} // namespace

bool PauseManager::IsBehaviour(const engine::Component& c) {
    return !dynamic_cast<const engine::Renderer*>(&c) && !dynamic_cast<const engine::Collider*>(&c) &&
           !dynamic_cast<const engine::Camera*>(&c) && !dynamic_cast<const engine::Animation*>(&c) &&
           !dynamic_cast<const engine::AudioSource*>(&c) && !dynamic_cast<const engine::AudioListener*>(&c) &&
           !dynamic_cast<const engine::MeshFilter*>(&c);
}

void PauseManager::Enable(bool bEnable) {
    // The flag is inverted: true pauses, while the passes below take true as resume. Particles
    // precede scripts because IsBehaviour does not name them; once disabled, the scripts pass
    // skips them.
    EnableParticles(!bEnable);
    EnableAnimations(!bEnable);
    EnableScripts(!bEnable);
    EnableTrailes(!bEnable);
}

void PauseManager::EnableParticles(bool bEnable) {
    Toggle(m_vPausedEmitters, bEnable, [](const engine::ParticleSystem&) { return true; });
}

void PauseManager::EnableAnimations(bool bEnable) {
    Toggle(m_vPausedAnimations, bEnable, [](const engine::Animation&) { return true; });
}

void PauseManager::EnableScripts(bool bEnable) {
    // Objects on kKeepLayer keep their scripts running during the pause.
    Toggle(m_vPausedScripts, bEnable,
           [](const engine::Component& c) { return IsBehaviour(c) && c.gameObject()->layer() != kKeepLayer; });
}

void PauseManager::EnableTrailes(bool bEnable) {
    if (bEnable) {
        for (auto& [trail, time] : m_vPausedTrailes)
            if (engine::TrailRenderer* t = trail.Get()) t->time = time;
        m_vPausedTrailes.clear();
        return;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    for (engine::TrailRenderer* t : world->FindObjectsOfType<engine::TrailRenderer>()) {
        if (!t->enabled()) continue;
        bool frozen = false;
        // A frozen trail is still enabled, so the list itself must be searched. Otherwise a second
        // pause would record kFrozenTrailTime as the original, and a trail of 0.5 would resume
        // with the frozen time.
        for (const auto& entry : m_vPausedTrailes) frozen = frozen || entry.first.Get() == t;
        if (frozen) continue;
        m_vPausedTrailes.emplace_back(t, t->time);
        t->time = kFrozenTrailTime;
    }
}

// Forgets without restoring: whatever is still paused stays that way, and a later resume does not
// touch it.
void PauseManager::Clear() {
    m_vPausedEmitters.clear();
    m_vPausedAnimations.clear();
    m_vPausedScripts.clear();
    m_vPausedTrailes.clear();
}
