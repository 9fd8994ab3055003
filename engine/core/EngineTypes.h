#pragma once

namespace engine {

// Registers every component type of the engine layer by its data name. Safe to call again.
void RegisterEngineTypes();

} // namespace engine
