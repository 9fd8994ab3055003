#include "foundation/FoundationTypes.h"

#include "engine/core/ComponentType.h"
#include "foundation/AutoStartPlaceObj.h"
#include "foundation/CoroutineManager.h"
#include "foundation/HelperClass.h"
#include "foundation/InitSaveGame.h"
#include "foundation/Preloader.h"
#include "foundation/SystemManager.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterFoundationTypes() {
    Register<AutoStartPlaceObj>("AutoStartPlaceObj");
    Register<CoroutineManager>("CoroutineManager");
    Register<HelperClass>("HelperClass");
    Register<InitSaveGame>("InitSaveGame");
    Register<Preloader>("Preloader");
    Register<SystemManager>("SystemManager");
}
