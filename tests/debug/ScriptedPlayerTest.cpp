// The scripted player on the shipped first stage: its steps wait for the money, and a step that
// cannot be done (a taken place, no tower to upgrade) is passed over instead of holding the plan.
#include <gtest/gtest.h>

#include "debug/ScriptedPlayer.h"
#include "tests/towers/RealStage.h"

using realstage::RealStage;

namespace {

void SetMoney(float money) { GameStatus::instance->m_PrivateData.m_fCurrentMoney = money; }

} // namespace

TEST(ScriptedPlayerTest, StepsWaitForMoneyAndSkipWhatCannotBeDone) {
    RealStage stage(1);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    EXPECT_EQ(ScriptedPlayer::TowerPrice(stage.world(), "Tower Red"), 60);
    EXPECT_EQ(ScriptedPlayer::TowerPrice(stage.world(), "Coin"), 0) << "not a tower";
    EXPECT_EQ(ScriptedPlayer::TowerPrice(stage.world(), "No Such Template"), 0);

    ScriptedPlayer player({{{0, "Tower Red"}, {0, "Tower Blue"}, {3, ""}, {0, ""}, {1, "Tower Blue"}},
                           /*tapCoins=*/false,
                           /*upgrade=*/false});
    const auto play = [&](int frames) {
        for (int i = 0; i < frames && !player.PlanDone(); ++i) {
            player.Frame(stage.world());
            stage.Step();
        }
    };
    SetMoney(0.0f);
    play(5 * 60);
    EXPECT_TRUE(player.Built().empty()) << "no money, no tower";

    SetMoney(1000.0f);
    play(20 * 60);
    ASSERT_TRUE(player.PlanDone());
    ASSERT_EQ(player.Built().size(), 2u) << "the taken place is passed over";
    EXPECT_EQ(player.Built()[0].second, "Tower Red");
    EXPECT_EQ(player.Built()[1].second, "Tower Blue");
    EXPECT_EQ(player.Upgrades(), 1) << "the empty place has nothing to upgrade";
    const auto& places = TowerPlaceManager::instance->Places();
    Tower* red = ScriptedPlayer::TowerOn(places[0].Get());
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->TowerType(), Tower::TOWER_RED);
    EXPECT_EQ(ScriptedPlayer::TowerOn(places[3].Get()), nullptr);
    EXPECT_NE(ScriptedPlayer::TowerOn(places[1].Get()), nullptr);
    for (int i = 0; i < 5 * 60; ++i) stage.Step();
    EXPECT_EQ(red->TowerUpgrade(), 1) << "the bought upgrade was gained";
}
