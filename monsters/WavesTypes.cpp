#include "monsters/WavesTypes.h"

#include "engine/core/ComponentType.h"
#include "monsters/BigDaddyAnimation.h"
#include "monsters/BigDaddyData.h"
#include "monsters/DeathSplashManager.h"
#include "monsters/DeathSplashObject.h"
#include "monsters/OXT_RNS.h"
#include "monsters/OXT_RNSRider.h"
#include "monsters/SNS.h"
#include "monsters/Wave.h"
#include "monsters/WaveEndless.h"
#include "monsters/WaveManager.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterWavesTypes() {
    Register<Wave>("Wave");
    Register<WaveEndless>("WaveEndless");
    Register<WaveManager>("WaveManager");
    Register<BigDaddyAnimation>("BigDaddyAnimation");
    Register<BigDaddyData>("BigDaddyData");
    Register<DeathSplashManager>("DeathSplashManager");
    Register<DeathSplashObject>("DeathSplashObject");
    Register<OXT_RNS>("OXT_RNS");
    Register<OXT_RNSRider>("OXT_RNSRider");
    Register<SNS>("SNS");
}
