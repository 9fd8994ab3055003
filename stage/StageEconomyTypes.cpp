#include "stage/StageEconomyTypes.h"

#include "engine/core/ComponentType.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/Gem.h"
#include "stage/GemLikeCoin.h"
#include "stage/GemsPool.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterStageEconomyTypes() {
    Register<CoinsManager>("CoinsManager");
    Register<Coin>("Coin");
    Register<GemsPool>("GemsPool");
    Register<Gem>("Gem");
    Register<GemLikeCoin>("GemLikeCoin");
}
