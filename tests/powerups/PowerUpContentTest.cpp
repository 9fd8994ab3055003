// The game's own power-up templates load cleanly and are wired the way the code expects.
#include <gtest/gtest.h>

#include "effects/EffectsTypes.h"
#include "effects/LifeTime.h"
#include "effects/ScaleObjFromZero.h"
#include "effects/ScaleObjToZero.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/EngineRuntime.h"
#include "gui/GuiTypes.h"
#include "monsters/MonstersTypes.h"
#include "powerups/MonsterCrasher.h"
#include "powerups/PowerUpMeteor.h"
#include "powerups/PowerUpMeteorShower.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerupsTypes.h"
#include "powerups/SlowCloud.h"
#include "powerups/StormCloud.h"
#include "powerups/Tornado.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"

namespace {

// Registers the game's component types, then instantiates its power-up templates by name from the
// game's own content folder and checks the fields the code depends on. The eight pick-up items go
// through one table-driven loop; the objects they bring into play, such as the meteor, the crasher
// and the clouds, are checked one after another afterwards. One log capture spans the
// instantiations, so a template that loads with a complaint fails the test even when its fields
// look right. Type registration has to come before the first Instantiate.
TEST(PowerUpContent, TheItemsAndTheirObjectsLoadWithoutAWordAndAreWired) {
    engine::EngineRuntime rt;
    RegisterEffectsTypes();
    RegisterStageTypes();
    RegisterStageEconomyTypes();
    RegisterMonstersTypes();
    RegisterGuiTypes();
    RegisterPowerupsTypes();
    engine::World& world = rt.world(); // the game's own content folder

    // Pairs a template name with the kind whose number gives its expected sprite: a kind of value
    // 3 must show cell 8 + 3 = 11.
    struct Item {
        const char* name;
        PowerUpStage::EPowerUp kind;
    };
    const Item items[] = {{"PowerUpEarthquake", PowerUpStage::EARTHQUAKE},
                          {"PowerUpMoneyRain", PowerUpStage::MONEY_RAIN},
                          {"PowerUpUpgradeAllTowers", PowerUpStage::UPGRADE_ALL_TOWERS},
                          {"PowerUpMeteorShower", PowerUpStage::METEOR_SHOWER},
                          {"PowerUpSlowCloud", PowerUpStage::SLOW_CLOUD},
                          {"PowerUpStormCloud", PowerUpStage::STORM_CLOUD},
                          {"PowerUpMonsterCrasher", PowerUpStage::MONSTER_CRASHER},
                          {"PowerUpTornado", PowerUpStage::TORNADO}};
    // Opened before the first Instantiate so that messages from loading the items are counted as
    // well.
    engine::LogCapture log;
    for (const Item& it : items) {
        engine::GameObject* go = world.Instantiate(it.name);
        // Stops the whole test rather than this row, because the lines below dereference the
        // object.
        ASSERT_TRUE(go) << it.name;
        EXPECT_EQ(go->layer(), PowerUpStage::kItemLayer) << it.name;
        EXPECT_TRUE(go->GetComponent<engine::Collider>()) << it.name;
        const PowerUpStage* item = go->GetComponent<PowerUpStage>();
        ASSERT_TRUE(item) << it.name;
        // The atlas holds the items in power-up order from cell 9.
        EXPECT_EQ(item->_SpriteId, 8 + static_cast<int>(it.kind)) << it.name;
        EXPECT_TRUE(go->GetComponentInChildren<ScaleObjFromZero>(true)) << it.name;
        const ScaleObjToZero* shrink = go->GetComponentInChildren<ScaleObjToZero>(true);
        ASSERT_TRUE(shrink) << it.name;
        // The shrink needs both a sprite to scale and a time above zero.
        EXPECT_TRUE(shrink->ScaleSprite && shrink->ScaleTime > 0.0f) << it.name;
    }
    const auto* shower = world.Instantiate("PowerUpMeteorShower")->GetComponent<PowerUpMeteorShower>();
    EXPECT_FLOAT_EQ(shower->_PowerUpData._NumMeteors, 10.0f);
    EXPECT_FLOAT_EQ(shower->_PowerUpData._ActiveTime, 10.0f);
    EXPECT_FLOAT_EQ(shower->_PowerUpData._ShootRange, 1.0f);
    ASSERT_TRUE(shower->_PowerUpData._Meteor);

    // Goes by the name of the template the shower refers to, so the meteor checked here is the one
    // the shower would drop, whatever it is called.
    const auto* meteor = world.Instantiate(shower->_PowerUpData._Meteor->name())->GetComponent<PowerUpMeteor>();
    ASSERT_TRUE(meteor);
    ASSERT_TRUE(meteor->_FxFlames);
    EXPECT_TRUE(meteor->_FxFlames->GetComponent<LifeTime>());
    // A timer already enabled in the template would run while the meteor is still falling, and the
    // flames could vanish before the landing.
    EXPECT_FALSE(meteor->_FxFlames->GetComponent<LifeTime>()->enabled()) << "timed only once the meteor lands";

    engine::GameObject* crasher = world.Instantiate("MonsterCrasher");
    ASSERT_TRUE(crasher->GetComponent<MonsterCrasher>());
    ASSERT_TRUE(crasher->GetComponent<engine::Animation>());
    // The dying crasher is removed once this clip has played, so the state has to exist under the
    // constant the code uses.
    EXPECT_TRUE(crasher->GetComponent<engine::Animation>()->GetState(MonsterCrasher::kDeadClip));

    const auto* storm = world.Instantiate("StormCloud")->GetComponent<StormCloud>();
    ASSERT_TRUE(storm);
    EXPECT_TRUE(storm->_FxStorm && storm->_Car && storm->_Bolt);
    // The cloud has a separate clip for coming in; a length of zero would leave nothing to play.
    EXPECT_GT(storm->_AnimShowing.length(), 0);
    EXPECT_TRUE(storm->GetComponent<engine::Animation>()->clip) << "the leaving clip";

    EXPECT_TRUE(world.Instantiate("Tornado")->GetComponent<Tornado>());
    const auto* slow = world.Instantiate("SlowCloud")->GetComponent<SlowCloud>();
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->_FxMist);
    EXPECT_TRUE(world.Instantiate("FxEarthquakeRumble")->GetComponent<engine::ParticleSystem>());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // The two counts above say only that something was logged; this repeats each message in the
    // test output so the faulty template can be found.
    for (const auto& e : log.Entries())
        if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.message;
}

} // namespace
