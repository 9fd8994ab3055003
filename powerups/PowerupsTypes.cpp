#include "powerups/PowerupsTypes.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerUpManager.h"

void RegisterPowerupsTypes() {
    engine::ComponentRegistry::Register<PowerUpStage>("PowerUpStage");
    engine::ComponentRegistry::Register<PowerUpManager>("PowerUpManager");
}
