#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "monsters/AngleRange.h"

// The jump settings of a sub-wave's path, found under the path object: the ranges from which a
// monster leaving the carrier draws its jump angle and force.
class MonsterOutAngle : public engine::Component {
public:
    // ---- designer-set ----
    std::vector<AngleRange> MonsterOutAngles;

    static void Describe(engine::TypeBuilder& b);

    // One jump, as Monster::InitEnterData takes it: x a random angle, y a random force of a
    // randomly picked range (with one range that one); with none, angle 0 and a force in
    // [0.04, 0.08].
    engine::Vector2 ForceAndAnge() const;
};
