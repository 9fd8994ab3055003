/*
 * Ties the demo component classes to the strings the component registry knows them by; here each
 * string equals its class name.
 */
#include "app/DemoTypes.h"

#include "app/DemoClicker.h"
#include "app/DemoOrb.h"
#include "app/DemoProbe.h"
#include "app/DemoSpawner.h"
#include "app/DemoSpinner.h"

void RegisterDemoTypes() {
    engine::ComponentRegistry::Register<DemoSpinner>("DemoSpinner");
    engine::ComponentRegistry::Register<DemoOrb>("DemoOrb");
    engine::ComponentRegistry::Register<DemoSpawner>("DemoSpawner");
    engine::ComponentRegistry::Register<DemoProbe>("DemoProbe");
    engine::ComponentRegistry::Register<DemoClicker>("DemoClicker");
}
