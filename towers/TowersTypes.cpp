#include "towers/TowersTypes.h"

#include "engine/core/ComponentType.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlaceManager.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterTowersTypes() {
    Register<Tower>("Tower");
    Register<TowerManager>("TowerManager");
    Register<TowerPlaceManager>("TowerPlaceManager");
}
