/*
 * Clears inactive children and, in a later Update that finds none left, destroys its own object.
 */
#include "effects/NoChildsHarakiri.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void NoChildsHarakiri::Update() {
    engine::Transform* t = transform();
    if (t->childCount() == 0) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    for (engine::Transform* child : t->children()) {
        engine::GameObject* goChild = child->gameObject();
        // A child already being destroyed is skipped, so it isn't destroyed twice.
        if (!goChild->activeSelf() && !goChild->IsDestroying()) engine::World::Current().Destroy(goChild);
    }
}
