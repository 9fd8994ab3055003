/*
 * Gives the role of shared data holder to one component, either made on demand or the first to
 * wake in a scene.
 */
#include "foundation/GlobalGameData.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void GlobalGameData::Initialize() {
    if (m_initialized && instance) return;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    engine::GameObject* go = world->CreateGameObject(kObjectName);
    GlobalGameData* holder = go->AddComponent<GlobalGameData>();
    // Set here too, so the role is filled whether or not Awake has already run.
    instance = holder;
    m_initialized = true;
    world->DontDestroyOnLoad(go);
}

void GlobalGameData::Awake() {
    if (instance) return;
    instance = this;
    m_initialized = true;
    engine::World::Current().DontDestroyOnLoad(gameObject());
}
