/*
 * Registers the console and the bot as components under their names as text.
 */
#include "debug/DebugTypes.h"

#include "engine/core/ComponentType.h"
#include "debug/Console.h"
#include "debug/GubboBot2.h"

void RegisterDebugTypes() {
    engine::ComponentRegistry::Register<Console>("Console");
    engine::ComponentRegistry::Register<GubboBot2>("GubboBot2");
}
