#include "app/DemoTypes.h"

#include "app/DemoClicker.h"
#include "app/DemoOrb.h"
#include "app/DemoProbe.h"
#include "app/DemoSpawner.h"
#include "app/DemoSpinner.h"
#include "app/StageRunGui.h"

void RegisterDemoTypes() {
    engine::ComponentRegistry::Register<DemoSpinner>("DemoSpinner");
    engine::ComponentRegistry::Register<DemoOrb>("DemoOrb");
    engine::ComponentRegistry::Register<DemoSpawner>("DemoSpawner");
    engine::ComponentRegistry::Register<DemoProbe>("DemoProbe");
    engine::ComponentRegistry::Register<DemoClicker>("DemoClicker");
    engine::ComponentRegistry::Register<StageRunGui>("StageRunGui");
}
