/*
 * Exposes the list of jump ranges to the engine and draws one random angle and force from it,
 * falling back to the default force range.
 */
#include "monsters/MonsterOutAngle.h"

#include "engine/math/Random.h"

void MonsterOutAngle::Describe(engine::TypeBuilder& b) {
    b.Field("MonsterOutAngles", &MonsterOutAngle::MonsterOutAngles);
}

engine::Vector2 MonsterOutAngle::ForceAndAnge() const {
    if (MonsterOutAngles.empty())
        return {0.0f, engine::Random::Range(AngleRange::kDefaultStartForce, AngleRange::kDefaultEndForce)};
    size_t index = 0;
    // Integer Range must exclude its upper bound here: three ranges allow indices 0 to 2.
    if (MonsterOutAngles.size() >= 2)
        index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(MonsterOutAngles.size())));
    const AngleRange& r = MonsterOutAngles[index];
    const float angle = engine::Random::Range(r.StartAngle, r.EndAngle);
    return {angle, engine::Random::Range(r.StartForce, r.EndForce)};
}
