#include "app/GameTypes.h"

#include "engine/core/EngineTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
}
