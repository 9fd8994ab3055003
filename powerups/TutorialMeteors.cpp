/*
 * Sets up the meteor shower variant of the bonus stage by filling in the rules the base class asks
 * for and stopping the shower on request.
 */
#include "powerups/TutorialMeteors.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpManager.h"

void TutorialMeteors::Describe(engine::TypeBuilder& b) {
    TutorialBonusStage::Describe(b);
    b.Field("_PowerUpMeteor", &TutorialMeteors::_PowerUpMeteor);
    b.Field("_TimeSpawnBonus", &TutorialMeteors::_TimeSpawnBonus);
}

TutorialBonusStage::Rules TutorialMeteors::rules() const {
    Rules r;
    r.releaseAtIntroEnd = false;
    r.newItemWhenEnded = false;
    r.spawnByTimer = true;
    r.kind = PowerUpStage::METEOR_SHOWER;
    return r;
}

// Does nothing when no manager has been created.
void TutorialMeteors::StopPowerUp() {
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->StopPowerMeteorShower();
}
