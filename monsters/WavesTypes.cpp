/*
 * Ties the component classes of this group to the names by which the registry knows them, through
 * one function that registers them in turn.
 */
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

// The string, not the class, is what data refers to, so it must stay as it is when a class is
// renamed. A new component type needs a line of its own here, even when it derives from a
// registered one.
void RegisterWavesTypes() {
    engine::ComponentRegistry::Register<Wave>("Wave");
    engine::ComponentRegistry::Register<WaveEndless>("WaveEndless");
    engine::ComponentRegistry::Register<WaveManager>("WaveManager");
    engine::ComponentRegistry::Register<BigDaddyAnimation>("BigDaddyAnimation");
    engine::ComponentRegistry::Register<BigDaddyData>("BigDaddyData");
    engine::ComponentRegistry::Register<DeathSplashManager>("DeathSplashManager");
    engine::ComponentRegistry::Register<DeathSplashObject>("DeathSplashObject");
    engine::ComponentRegistry::Register<OXT_RNS>("OXT_RNS");
    engine::ComponentRegistry::Register<OXT_RNSRider>("OXT_RNSRider");
    engine::ComponentRegistry::Register<SNS>("SNS");
}
