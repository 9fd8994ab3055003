#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

// The launcher object of a MonsterCannon: the shot effect and where it appears.
class Cannon : public engine::Component {
public:
    // ---- designer-set ----
    std::shared_ptr<engine::Template> FxShoot;
    // The effect's local position under the launcher.
    engine::Vector3 FxOffsetPos;

    static void Describe(engine::TypeBuilder& b);
};
