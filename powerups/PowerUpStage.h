#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class Monster;

// A power-up item lying on the stage, thrown out by a killed monster. This first form holds only
// what the game status calls; the power-up work completes it (flight, catching, firing).
class PowerUpStage : public engine::Component {
public:
    enum EPowerUp : int {
        NONE = 0,
        EARTHQUAKE = 1,
        MONEY_RAIN = 2,
        UPGRADE_ALL_TOWERS = 3,
        METEOR_SHOWER = 4,
        SLOW_CLOUD = 5,
        STORM_CLOUD = 6,
        MONSTER_CRASHER = 7,
        TORNADO = 8
    };

    // Chooses where the thrown item lands, across the direction `vSplineDir`.
    virtual void SetSplineDir(engine::Vector3 vSplineDir) { m_vSplineDir = vSplineDir; }
    // Nothing for ordinary items; the monster crasher takes the monster's path as its own.
    virtual void SetMonsterCarring(Monster* monster) { (void)monster; }

    engine::Vector3 SplineDir() const { return m_vSplineDir; }

private:
    engine::Vector3 m_vSplineDir;
};
