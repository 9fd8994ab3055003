// The shipped tower menu on the real first stage: made from its template, it opens over a built
// tower with the next level's price and the refund, buys the level through its upgrade button's
// tap message, and sells the tower when its sell button is held, without a content error.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "gui/GUIButtonUpgrade.h"
#include "gui/GUIIconUpgrade.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GuiButtonSell.h"
#include "tests/towers/RealStage.h"

using realstage::RealStage;

// Plays one tower through its life on a loaded stage: placed, activated, upgraded once, then sold,
// with the menu reopened by OnClick before each purchase or sale. The buttons are driven by
// sending "EvClick" to their objects, and results are read from the tower, the money and the
// world. Waits are counted in stage steps, so each stage of the tower's life must finish before
// the next begins.
TEST(ShippedTowerMenuTest, OpensBuysAndSellsOnTheRealStage) {
    RealStage stage(5);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    // The capture starts after the stage has loaded, so the error count at the end covers the menu
    // and tower work and not the load.
    engine::LogCapture log(false);
    engine::World& world = stage.world();
    engine::GameObject* camGo = world.CreateGameObject("GUICamera");
    camGo->transform()->SetPosition(engine::Vector3(0, 0, -100));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 180.0f;
    GUICamera::instance->_GUICamera = cam;
    ASSERT_TRUE(world.Instantiate("TowerMenu"));
    GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get();
    ASSERT_TRUE(menu && menu->_BtnUpgrade && menu->_BtnSell) << "the template wires its buttons";
    while (TowerPlaceManager::instance->IndexPlacePopUp() < 8) stage.Step();

    GameStatus* status = GameStatus::instance.Get();
    status->m_PrivateData.m_fCurrentMoney = 1000.0f;
    TowerPlace* place = TowerPlaceManager::instance->Places()[2].Get();
    ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<engine::Template>("Tower Red"), place));
    Tower* tower = TowerManager::instance->Towers().back().Get();
    // The cap of 600 steps makes a tower that never activates fail the assertion below instead of
    // hanging the test.
    for (int f = 0; f < 600 && !tower->IsActive(); ++f) stage.Step();
    ASSERT_TRUE(tower->IsActive());

    tower->OnClick();
    for (int f = 0; f < 30; ++f) stage.Step();
    GUIButtonUpgrade* up = menu->_BtnUpgrade.Get();
    GuiButtonSell* sell = menu->_BtnSell.Get();
    EXPECT_EQ(up->PriceText()->text(), std::to_string(tower->UpgradeCost()));
    EXPECT_EQ(sell->PriceText()->text(), std::to_string(status->TowerSellValue(*tower)));

    // Money and price are both read before the click: placing the tower is already behind, so the
    // difference is the upgrade alone, and the price is the one for the level being bought.
    const float money = status->m_PrivateData.m_fCurrentMoney;
    const int price = tower->UpgradeCost();
    up->gameObject()->SendMessage("EvClick");
    EXPECT_FLOAT_EQ(status->m_PrivateData.m_fCurrentMoney, money - static_cast<float>(price));
    EXPECT_TRUE(tower->IsUpgrading());
    ASSERT_TRUE(world.FindObjectOfType<GUIIconUpgrade>()) << "the upgrade icon stands over the tower";
    for (int f = 0; f < 600 && tower->IsUpgrading(); ++f) stage.Step();
    EXPECT_EQ(tower->TowerUpgrade(), 1);
    // The icon is looked for only after 60 more steps, which gives it time to disappear once the
    // upgrade has ended.
    for (int f = 0; f < 60; ++f) stage.Step();
    EXPECT_FALSE(world.FindObjectOfType<GUIIconUpgrade>()) << "the icon went with the level's end";

    tower->OnClick();
    for (int f = 0; f < 30; ++f) stage.Step();
    // The handle tests false once its tower is destroyed, which the raw pointer could not show;
    // tower must not be used after the sale.
    const engine::Handle<Tower> sold = tower;
    // The press goes in and is stepped before the click message, so the button finds the pointer
    // already down. It stays down through the 40 steps and is lifted only after the sale is
    // checked, because selling needs a hold and not a tap.
    stage.runtime->input().events().MouseDown(engine::Vector2(10, 10));
    stage.Step();
    sell->gameObject()->SendMessage("EvClick");
    for (int f = 0; f < 40; ++f) stage.Step();
    EXPECT_FALSE(sold) << "held half a second: sold";
    stage.runtime->input().events().MouseUp(engine::Vector2(10, 10));
    stage.Step();
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? std::string() : log.Entries().front().message);
}
