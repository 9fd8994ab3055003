/*
 * Sets up the money rain variant of the bonus stage through its rules; fields not set in rules()
 * keep their defaults, and StopPowerUp is left to the base class.
 */
#include "powerups/TutorialMoneyRain.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpManager.h"

void TutorialMoneyRain::Describe(engine::TypeBuilder& b) {
    TutorialBonusStage::Describe(b);
    b.Field("_PowerUpMoneyRain", &TutorialMoneyRain::_PowerUpMoneyRain);
}

TutorialBonusStage::Rules TutorialMoneyRain::rules() const {
    Rules r;
    r.holdWave0 = false;
    r.allIntroPages = false;
    r.countsCoins = true;
    r.kind = PowerUpStage::MONEY_RAIN;
    return r;
}
