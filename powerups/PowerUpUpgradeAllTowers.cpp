/*
 * Adds only the kind UPGRADE_ALL_TOWERS to the base item; it has no data record.
 */
#include "powerups/PowerUpUpgradeAllTowers.h"

#include "engine/core/ComponentType.h"

void PowerUpUpgradeAllTowers::Describe(engine::TypeBuilder& b) { PowerUpStage::Describe(b); }

void PowerUpUpgradeAllTowers::Start() {
    PowerUpStage::Start();
    m_ePowerUpType = UPGRADE_ALL_TOWERS;
}
