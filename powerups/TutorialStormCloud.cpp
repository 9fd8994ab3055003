/*
 * Sets up the storm cloud variant of the bonus stage, with the tilt hint switched on in its rules.
 */
#include "powerups/TutorialStormCloud.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpManager.h"

void TutorialStormCloud::Describe(engine::TypeBuilder& b) {
    TutorialBonusStage::Describe(b);
    b.Field("_PowerUpStormCloud", &TutorialStormCloud::_PowerUpStormCloud);
}

TutorialBonusStage::Rules TutorialStormCloud::rules() const {
    Rules r;
    r.tiltHint = true;
    r.kind = PowerUpStage::STORM_CLOUD;
    return r;
}

// Without a created manager there is nothing to stop.
void TutorialStormCloud::StopPowerUp() {
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->StopStormCloud();
}
