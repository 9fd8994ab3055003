/*
 * Registers the tornado item's template reference beside the base fields, and marks the item
 * TORNADO after the base start has run.
 */
#include "powerups/PowerUpTornado.h"

#include "engine/core/ComponentType.h"

void PowerUpTornado::PowerUpDataTornado::DescribeRecord(engine::RecordBuilder<PowerUpDataTornado>& b) {
    b.Field("_Tornado", &PowerUpDataTornado::_Tornado);
}

void PowerUpTornado::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpTornado::_PowerUpData);
}

void PowerUpTornado::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = TORNADO;
}
