/*
 * Binds the economy's component classes to the names that data uses for them, so a class may be
 * renamed here only if its string stays the same.
 */
#include "stage/StageEconomyTypes.h"

#include "engine/core/ComponentType.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/Gem.h"
#include "stage/GemLikeCoin.h"
#include "stage/GemsPool.h"

void RegisterStageEconomyTypes() {
    engine::ComponentRegistry::Register<CoinsManager>("CoinsManager");
    engine::ComponentRegistry::Register<Coin>("Coin");
    engine::ComponentRegistry::Register<GemsPool>("GemsPool");
    engine::ComponentRegistry::Register<Gem>("Gem");
    engine::ComponentRegistry::Register<GemLikeCoin>("GemLikeCoin");
}
