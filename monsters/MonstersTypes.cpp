/*
 * Registers the component classes of the monster code with the engine's ComponentRegistry, pairing
 * each C++ type with a string that matches its class name. The function keeps no state of its own;
 * it passes type and name pairs to the registry one after another.
 */
#include "monsters/MonstersTypes.h"

#include "engine/core/ComponentType.h"
#include "monsters/Cannon.h"
#include "monsters/FastRNS.h"
#include "monsters/GoToRandPath.h"
#include "monsters/Monster.h"
#include "monsters/MonsterBoss.h"
#include "monsters/MonsterCannon.h"
#include "monsters/MonsterHealthbar.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonsterOutAngle.h"
#include "monsters/RNS.h"
#include "monsters/ReturnToRandPath.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"

void RegisterMonstersTypes() {
    // The type argument and the string are independent, so renaming a class leaves its registered
    // name as it was until the string is edited too.
    engine::ComponentRegistry::Register<RNS>("RNS");
    engine::ComponentRegistry::Register<FastRNS>("FastRNS");
    engine::ComponentRegistry::Register<GoToRandPath>("GoToRandPath");
    engine::ComponentRegistry::Register<ReturnToRandPath>("ReturnToRandPath");
    engine::ComponentRegistry::Register<Monster>("Monster");
    engine::ComponentRegistry::Register<MonsterBoss>("MonsterBoss");
    engine::ComponentRegistry::Register<MonsterHealthbar>("MonsterHealthbar");
    engine::ComponentRegistry::Register<MonsterOutAngle>("MonsterOutAngle");
    engine::ComponentRegistry::Register<MonsterCannon>("MonsterCannon");
    engine::ComponentRegistry::Register<Cannon>("Cannon");
    engine::ComponentRegistry::Register<MonsterManager>("MonsterManager");
    engine::ComponentRegistry::Register<Wave>("Wave");
    engine::ComponentRegistry::Register<WaveManager>("WaveManager");
}
