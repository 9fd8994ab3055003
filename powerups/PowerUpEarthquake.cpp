/*
 * Describes the quake item's settings and stamps the item as EARTHQUAKE, the kind by which the
 * manager picks the effect. The stamp follows the base Start(), so it replaces any kind set there.
 */
#include "powerups/PowerUpEarthquake.h"

#include "engine/core/ComponentType.h"

void PowerUpEarthquake::PowerUpDataEarthquake::DescribeRecord(engine::RecordBuilder<PowerUpDataEarthquake>& b) {
    b.Field("_EarthquakeActiveTime", &PowerUpDataEarthquake::_EarthquakeActiveTime);
    b.Field("_EarthquakeAmplitude", &PowerUpDataEarthquake::_EarthquakeAmplitude);
    b.Field("_EarthquakePower", &PowerUpDataEarthquake::_EarthquakePower);
}

void PowerUpEarthquake::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpEarthquake::_PowerUpData);
}

void PowerUpEarthquake::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = EARTHQUAKE;
}
