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

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterMonstersTypes() {
    Register<RNS>("RNS");
    Register<FastRNS>("FastRNS");
    Register<GoToRandPath>("GoToRandPath");
    Register<ReturnToRandPath>("ReturnToRandPath");
    Register<Monster>("Monster");
    Register<MonsterBoss>("MonsterBoss");
    Register<MonsterHealthbar>("MonsterHealthbar");
    Register<MonsterOutAngle>("MonsterOutAngle");
    Register<MonsterCannon>("MonsterCannon");
    Register<Cannon>("Cannon");
    Register<MonsterManager>("MonsterManager");
    Register<Wave>("Wave");
    Register<WaveManager>("WaveManager");
}
