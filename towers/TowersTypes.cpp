#include "towers/TowersTypes.h"

#include "engine/core/ComponentType.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlaceManager.h"

void RegisterTowersTypes() {
    engine::ComponentRegistry::Register<Tower>("Tower");
    engine::ComponentRegistry::Register<TowerManager>("TowerManager");
    engine::ComponentRegistry::Register<TowerPlaceManager>("TowerPlaceManager");
}
