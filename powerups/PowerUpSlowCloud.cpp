/*
 * Registers the slow cloud item's template reference on top of the base fields, and marks the item
 * SLOW_CLOUD once the base start has run.
 */
#include "powerups/PowerUpSlowCloud.h"

#include "engine/core/ComponentType.h"

void PowerUpSlowCloud::PowerUpDataSlowClound::DescribeRecord(engine::RecordBuilder<PowerUpDataSlowClound>& b) {
    b.Field("_SlowCloud", &PowerUpDataSlowClound::_SlowCloud);
}

void PowerUpSlowCloud::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpSlowCloud::_PowerUpData);
}

void PowerUpSlowCloud::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = SLOW_CLOUD;
}
