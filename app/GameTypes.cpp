/*
 * Gathers the registration of the engine's and the game's component types into one call, made by
 * GameApp during set-up before any scene is loaded. The work is done by one function per group,
 * each declared in that group's own header.
 */
#include "app/GameTypes.h"

#include "debug/DebugTypes.h"
#include "effects/Effects2Types.h"
#include "effects/EffectsTypes.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EngineTypes.h"
#include "foundation/FoundationAudioTextTypes.h"
#include "foundation/FoundationTypes.h"
#include "frontend/FrontendTypes.h"
#include "gui/GuiTypes.h"
#include "monsters/MonstersTypes.h"
#include "monsters/WavesTypes.h"
#include "powerups/PowerupsTypes.h"
#include "services/ServicesTypes.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "towers/TowersTypes.h"

void RegisterGameTypes() {
    // The engine's types go in first, ahead of the game's. A new group needs both its include
    // above and its call here.
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterFoundationAudioTextTypes();
    RegisterEffectsTypes();
    RegisterEffects2Types();
    RegisterStageTypes();
    RegisterStageEconomyTypes();
    RegisterMonstersTypes();
    RegisterWavesTypes();
    RegisterTowersTypes();
    RegisterGuiTypes();
    RegisterFrontendTypes();
    RegisterPowerupsTypes();
    RegisterServicesTypes();
    RegisterDebugTypes();
}
