/*
 * Registers the money rain item's record, with its coin count, duration and area, and sets the
 * item's kind.
 */
#include "powerups/PowerUpMoneyRain.h"

#include "engine/core/ComponentType.h"

void PowerUpMoneyRain::PowerUpDataMoneyRain::DescribeRecord(engine::RecordBuilder<PowerUpDataMoneyRain>& b) {
    b.Field("_NumCoins", &PowerUpDataMoneyRain::_NumCoins);
    b.Field("_ActiveTime", &PowerUpDataMoneyRain::_ActiveTime);
    b.Field("_WholeStage", &PowerUpDataMoneyRain::_WholeStage);
    b.Field("_LeftTopRect", &PowerUpDataMoneyRain::_LeftTopRect);
    b.Field("_RightBottomRect", &PowerUpDataMoneyRain::_RightBottomRect);
}

void PowerUpMoneyRain::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpMoneyRain::_PowerUpData);
}

// The base Start runs first, so MONEY_RAIN is the kind left standing once this returns.
void PowerUpMoneyRain::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = MONEY_RAIN;
}
