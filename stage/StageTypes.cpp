/*
 * Gives the stage's root, logic and game status components the names under which data asks for
 * them. GameStatus and its four sibling kinds are separate entries, so the name in the data
 * decides which one a stage gets.
 */
#include "stage/StageTypes.h"

#include "engine/core/ComponentType.h"
#include "stage/LogicManager.h"
#include "stage/Level.h"
#include "stage/GameStatus.h"
#include "stage/GameStatusBonusStage.h"
#include "stage/GameStatusChristmas.h"
#include "stage/GameStatusEndless.h"
#include "stage/GameStatusTutorial.h"

void RegisterStageTypes() {
    engine::ComponentRegistry::Register<LogicManager>("LogicManager");
    engine::ComponentRegistry::Register<Level>("Level");
    engine::ComponentRegistry::Register<GameStatus>("GameStatus");
    engine::ComponentRegistry::Register<GameStatusBonusStage>("GameStatusBonusStage");
    engine::ComponentRegistry::Register<GameStatusChristmas>("GameStatusChristmas");
    engine::ComponentRegistry::Register<GameStatusEndless>("GameStatusEndless");
    engine::ComponentRegistry::Register<GameStatusTutorial>("GameStatusTutorial");
}
