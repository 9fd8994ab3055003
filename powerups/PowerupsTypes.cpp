/*
 * Ties component classes of the power-up subsystem to the strings that name them in data: the
 * items on the stage, their manager, the effect components and the stage talk. The entries are
 * made only when RegisterPowerupsTypes is called, so that call has to come before any data naming
 * these types is resolved.
 */
#include "powerups/PowerupsTypes.h"

#include "engine/core/ComponentType.h"
#include "powerups/DialogGeneral.h"
#include "powerups/DialogTimer.h"
#include "powerups/DialogTutorial.h"
#include "powerups/MonsterCrasher.h"
#include "powerups/PowerUpEarthquake.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpMeteor.h"
#include "powerups/PowerUpMeteorShower.h"
#include "powerups/PowerUpMoneyRain.h"
#include "powerups/PowerUpMonsterCrasher.h"
#include "powerups/PowerUpSlowCloud.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerUpStormCloud.h"
#include "powerups/PowerUpTornado.h"
#include "powerups/PowerUpUpgradeAllTowers.h"
#include "powerups/SlowCloud.h"
#include "powerups/StormCloud.h"
#include "powerups/Tornado.h"
#include "powerups/Tutorial.h"
#include "powerups/TutorialFirstStage2.h"
#include "powerups/TutorialGeneral.h"
#include "powerups/TutorialLaser.h"
#include "powerups/TutorialTesla.h"
#include "powerups/TutorialTwin.h"
#include "powerups/TutorialStage13.h"
#include "powerups/TutorialStageEndless.h"
#include "powerups/TutorialStageTalk.h"
#include "powerups/TutorialStormCloud.h"
#include "powerups/TutorialTornado.h"
#include "powerups/TutorialMeteors.h"
#include "powerups/TutorialMoneyRain.h"

// A new component needs its header above and a line here. The string is the name used in data, so
// renaming a class must leave it unchanged or the data has to follow.
void RegisterPowerupsTypes() {
    using engine::ComponentRegistry;
    // The base class has an entry of its own. An item made directly from it keeps the kind NONE,
    // because the kind is set by the subclasses' Start.
    ComponentRegistry::Register<PowerUpStage>("PowerUpStage");
    ComponentRegistry::Register<PowerUpEarthquake>("PowerUpEarthquake");
    ComponentRegistry::Register<PowerUpMoneyRain>("PowerUpMoneyRain");
    ComponentRegistry::Register<PowerUpUpgradeAllTowers>("PowerUpUpgradeAllTowers");
    ComponentRegistry::Register<PowerUpMeteorShower>("PowerUpMeteorShower");
    ComponentRegistry::Register<PowerUpSlowCloud>("PowerUpSlowCloud");
    ComponentRegistry::Register<PowerUpStormCloud>("PowerUpStormCloud");
    ComponentRegistry::Register<PowerUpMonsterCrasher>("PowerUpMonsterCrasher");
    ComponentRegistry::Register<PowerUpTornado>("PowerUpTornado");
    ComponentRegistry::Register<PowerUpManager>("PowerUpManager");
    ComponentRegistry::Register<PowerUpMeteor>("PowerUpMeteor");
    ComponentRegistry::Register<MonsterCrasher>("MonsterCrasher");
    // Differs from the item's entry only by the missing PowerUp prefix: PowerUpStormCloud is the
    // thing the player catches, StormCloud a separate component.
    ComponentRegistry::Register<StormCloud>("StormCloud");
    ComponentRegistry::Register<Tornado>("Tornado");
    ComponentRegistry::Register<SlowCloud>("SlowCloud");
    // Stage talk.
    ComponentRegistry::Register<DialogGeneral>("DialogGeneral");
    ComponentRegistry::Register<DialogTutorial>("DialogTutorial");
    ComponentRegistry::Register<DialogTimer>("DialogTimer");
    ComponentRegistry::Register<Tutorial>("Tutorial");
    ComponentRegistry::Register<TutorialFirstStage2>("TutorialFirstStage2");
    ComponentRegistry::Register<TutorialGeneral>("TutorialGeneral");
    ComponentRegistry::Register<TutorialLaser>("TutorialLaser");
    ComponentRegistry::Register<TutorialTesla>("TutorialTesla");
    ComponentRegistry::Register<TutorialTwin>("TutorialTwin");
    ComponentRegistry::Register<TutorialStage13>("TutorialStage13");
    ComponentRegistry::Register<TutorialStageEndless>("TutorialStageEndless");
    ComponentRegistry::Register<TutorialStageTalk>("TutorialStageTalk");
    ComponentRegistry::Register<TutorialStormCloud>("TutorialStormCloud");
    // TutorialTornado, PowerUpTornado and Tornado are three separate entries, so data has to give
    // the full name.
    ComponentRegistry::Register<TutorialTornado>("TutorialTornado");
    ComponentRegistry::Register<TutorialMeteors>("TutorialMeteors");
    ComponentRegistry::Register<TutorialMoneyRain>("TutorialMoneyRain");
}
