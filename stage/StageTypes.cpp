#include "stage/StageTypes.h"

#include "engine/core/ComponentType.h"
#include "stage/LogicManager.h"
#include "stage/Level.h"
#include "stage/GameStatus.h"
#include "stage/GameStatusBonusStage.h"
#include "stage/GameStatusChristmas.h"
#include "stage/GameStatusEndless.h"
#include "stage/GameStatusTutorial.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterStageTypes() {
    Register<LogicManager>("LogicManager");
    Register<Level>("Level");
    Register<GameStatus>("GameStatus");
    Register<GameStatusBonusStage>("GameStatusBonusStage");
    Register<GameStatusChristmas>("GameStatusChristmas");
    Register<GameStatusEndless>("GameStatusEndless");
    Register<GameStatusTutorial>("GameStatusTutorial");
}
