/*
 * Registers the storm cloud item's template reference beside the base fields, and marks the item
 * STORM_CLOUD once the base start has run.
 */
#include "powerups/PowerUpStormCloud.h"

#include "engine/core/ComponentType.h"

void PowerUpStormCloud::PowerUpDataStormClound::DescribeRecord(engine::RecordBuilder<PowerUpDataStormClound>& b) {
    b.Field("_StormCloud", &PowerUpDataStormClound::_StormCloud);
}

void PowerUpStormCloud::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpStormCloud::_PowerUpData);
}

void PowerUpStormCloud::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = STORM_CLOUD;
}
