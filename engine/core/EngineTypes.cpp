#include "engine/core/EngineTypes.h"

namespace engine {

void RegisterEngineTypes() {
}

} // namespace engine
