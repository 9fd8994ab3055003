#include "debug/DebugTypes.h"

#include "engine/core/ComponentType.h"
#include "debug/Console.h"
#include "debug/GubboBot2.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterDebugTypes() {
    Register<Console>("Console");
    Register<GubboBot2>("GubboBot2");
}
