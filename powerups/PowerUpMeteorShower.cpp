/*
 * Registers the meteor shower item's record and marks the item as that kind.
 */
#include "powerups/PowerUpMeteorShower.h"

#include "engine/core/ComponentType.h"

void PowerUpMeteorShower::PowerUpDataMeteorShower::DescribeRecord(engine::RecordBuilder<PowerUpDataMeteorShower>& b) {
    b.Field("_NumMeteors", &PowerUpDataMeteorShower::_NumMeteors);
    b.Field("_ActiveTime", &PowerUpDataMeteorShower::_ActiveTime);
    b.Field("_ShootPos", &PowerUpDataMeteorShower::_ShootPos);
    b.Field("_ShootRange", &PowerUpDataMeteorShower::_ShootRange);
    b.Field("_Meteor", &PowerUpDataMeteorShower::_Meteor);
}

void PowerUpMeteorShower::Describe(engine::TypeBuilder& b) {
    PowerUpStage::Describe(b);
    b.Field("_PowerUpData", &PowerUpMeteorShower::_PowerUpData);
}

// The kind is assigned after the base Start, so it stands whatever the base writes; before Start
// this class has not set it.
void PowerUpMeteorShower::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = METEOR_SHOWER;
}
