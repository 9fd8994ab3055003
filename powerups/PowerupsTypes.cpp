#include "powerups/PowerupsTypes.h"

#include "engine/core/ComponentType.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerUpManager.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterPowerupsTypes() {
    Register<PowerUpStage>("PowerUpStage");
    Register<PowerUpManager>("PowerUpManager");
}
