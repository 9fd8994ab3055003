#include "monsters/MonstersTypes.h"

#include "engine/core/ComponentType.h"
#include "monsters/RNS.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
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
    Register<Monster>("Monster");
    Register<MonsterManager>("MonsterManager");
    Register<Wave>("Wave");
    Register<WaveManager>("WaveManager");
}
