/*
 * Ties the core foundation components to their data names in the engine's component registry. The
 * strings are what data refers to, so they must stay the same when a class is renamed, and
 * registration must come before lookup by name.
 */
#include "foundation/FoundationTypes.h"

#include "engine/core/ComponentType.h"
#include "foundation/AutoStartPlaceObj.h"
#include "foundation/CoroutineManager.h"
#include "foundation/HelperClass.h"
#include "foundation/InitSaveGame.h"
#include "foundation/Preloader.h"
#include "foundation/SystemManager.h"

void RegisterFoundationTypes() {
    engine::ComponentRegistry::Register<AutoStartPlaceObj>("AutoStartPlaceObj");
    engine::ComponentRegistry::Register<CoroutineManager>("CoroutineManager");
    engine::ComponentRegistry::Register<HelperClass>("HelperClass");
    engine::ComponentRegistry::Register<InitSaveGame>("InitSaveGame");
    engine::ComponentRegistry::Register<Preloader>("Preloader");
    engine::ComponentRegistry::Register<SystemManager>("SystemManager");
}
