/*
 * Sets up the tornado variant of the bonus stage, with the tilt hint switched on in its rules.
 */
#include "powerups/TutorialTornado.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpManager.h"

void TutorialTornado::Describe(engine::TypeBuilder& b) {
    TutorialBonusStage::Describe(b);
    b.Field("_PowerUpTornado", &TutorialTornado::_PowerUpTornado);
}

TutorialBonusStage::Rules TutorialTornado::rules() const {
    Rules r;
    r.tiltHint = true;
    r.kind = PowerUpStage::TORNADO;
    return r;
}

// Skipped when the manager has not been created.
void TutorialTornado::StopPowerUp() {
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->StopTornado();
}
