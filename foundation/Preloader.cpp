#include "foundation/Preloader.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void Preloader::Describe(engine::TypeBuilder& b) { b.Field("_PreloadObjects", &Preloader::_PreloadObjects); }

void Preloader::Awake() {
    engine::World& world = engine::World::Current();
    for (const auto& slot : _PreloadObjects) {
        if (!slot) continue;
        // Never an immediate destroy: it would run the world's whole flush from inside this wake.
        if (engine::GameObject* go = world.Instantiate(slot->name())) world.Destroy(go);
    }
}
