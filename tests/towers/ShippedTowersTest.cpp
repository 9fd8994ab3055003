// Every shipped tower kind on the real first stage: it is placed, built, raised to its top level
// and sold without a content error, and its levels look different.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/towers/RealStage.h"
#include "towers/TowerBulletLaser.h"
#include "towers/TowerLaser.h"

using realstage::RealStage;

TEST(ShippedTowersTest, EveryKindIsPlacedBuiltRaisedAndSoldCleanly) {
    RealStage stage(3);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    while (TowerPlaceManager::instance->IndexPlacePopUp() < 8) stage.Step();
    const char* kinds[] = {"Tower Red",        "Tower Blue",    "Tower RedBlue", "Tower General",
                           "Tower Drop Coins", "Tower Red Lob", "Tower Slow",    "Tower Laser"};
    // The capture opens after the stage has loaded and the places have popped up, so the final
    // error count covers just the work with towers.
    engine::LogCapture log(false);
    // Money is set directly so that prices do not decide whether a tower can be placed or raised.
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 100000.0f;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kinds[i]);
        // Kind i goes on place i, which is why the test first waits for the pop-up index to reach
        // 8.
        TowerPlace* place = TowerPlaceManager::instance->Places()[static_cast<size_t>(i)].Get();
        ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<engine::Template>(kinds[i]), place));
        // The manager appends new towers, so the last entry is the one just placed.
        Tower* t = TowerManager::instance->Towers().back().Get();
        ASSERT_TRUE(t && t->IsValid());
        EXPECT_EQ(t->PrefabName(), kinds[i]);
        // Waits at most 300 frames, five seconds of game time, and stops as soon as the tower is
        // built.
        for (int f = 0; f < 300 && !t->IsActive(); ++f) stage.Step();
        EXPECT_TRUE(t->IsActive()) << "built";
        std::string bodies;
        for (int level = 1; level <= Tower::m_nMaxTowerUpgrade; ++level) {
            ASSERT_TRUE(t->UpgradeTower(false)) << "level " << level;
            // Ten frames pass before the body's name is read, so the name belongs to the new
            // level. The collected names are printed if the last check fails.
            for (int f = 0; f < 10; ++f) stage.Step();
            bodies += t->GOTower()->name() + ";";
        }
        EXPECT_EQ(t->TowerUpgrade(), 3);
        EXPECT_NE(t->GOTower()->name().find("Body3"), std::string::npos) << bodies;
    }
    // Two more seconds with all eight towers at their top level, so errors from running them are
    // counted too.
    for (int f = 0; f < 120; ++f) stage.Step();
    TowerManager::instance->SellAllTowers();
    stage.Step();
    EXPECT_EQ(TowerManager::instance->NumTowers(), 0);
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? std::string() : log.Entries().front().message);
}

// The laser tower sleeps through the red waves and, once blue monsters come, fires laser rays
// credited to it.
TEST(ShippedTowersTest, TheLaserTowerFiresTheLaserProjectile) {
    RealStage stage(11);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    while (TowerPlaceManager::instance->IndexPlacePopUp() < 8) stage.Step();
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 100000.0f;
    TowerPlace* place = TowerPlaceManager::instance->Places()[6].Get();
    ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<engine::Template>("Tower Laser"), place));
    Tower* laser = TowerManager::instance->Towers().back().Get();
    ASSERT_TRUE(dynamic_cast<TowerLaser*>(laser));
    TowerBulletLaser* ray = nullptr;
    // At most 36000 frames, ten minutes of game time. Searching after each step finds a ray in the
    // frame it appears, and no step follows before its parent is checked, so the pointer is still
    // good.
    for (int f = 0; f < 60 * 600 && !ray && !stage.Ended(); ++f) {
        stage.Step();
        ray = stage.world().FindObjectOfType<TowerBulletLaser>();
    }
    ASSERT_TRUE(ray) << "a laser ray was fired";
    EXPECT_EQ(ray->COParentTower(), laser);
}
