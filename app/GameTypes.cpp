#include "app/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "stage/StageEconomyTypes.h"
#include "foundation/FoundationTypes.h"
#include "services/ServicesTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterServicesTypes();
    RegisterStageEconomyTypes();
}
