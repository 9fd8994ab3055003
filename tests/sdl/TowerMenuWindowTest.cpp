// Stage1.1 through "GUIpanel" in a 1280 x 720 window: a click on a built tower opens its menu, a
// click on the upgrade button buys the next level, and holding the sell button sells the tower; the
// money is checked after each step. Screenshots are written to a temporary folder to be looked at.
#include "StageWindowTest.h"

#include <SDL.h>

#include "app/GameTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "engine/render/TextMesh.h"
#include "gui/GUIButtonUpgrade.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "gui/GuiButtonSell.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/Coin.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

using namespace engine;

namespace {

class TowerMenuWindowTest : public sdltest::StageWindowTest {
protected:
    TowerMenuWindowTest() : StageWindowTest("towermenu") {}
};

TEST_F(TowerMenuWindowTest, AClickOpensTheMenuUpgradesThenHoldingSells) {
    PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
    ContentError error;
    ASSERT_TRUE(m_world->LoadSceneNow("GUIpanel", LoadSceneMode::Single, &error)) << error.ToString();
    ASSERT_TRUE(FramesUntil(
        [] {
            return Level::instance && GameplayInput::instance && !GameplayInput::instance->MouseInputLocked() &&
                   Level::instance->StageState() == Level::MODE_NORMAL && TowerPlaceManager::instance &&
                   TowerPlaceManager::instance->IndexPlacePopUp() >= 8;
        },
        900));
    GameStatus* status = GameStatus::instance.Get();
    GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get();
    ASSERT_TRUE(status && menu && menu->_BtnUpgrade && menu->_BtnSell);
    status->m_PrivateData.m_fCurrentMoney = 500.0f;
    TowerPlace* place = TowerPlaceManager::instance->Places()[4].Get();
    ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>("Tower Red"), place));
    Tower* tower = TowerManager::instance->Towers().back().Get();
    ASSERT_TRUE(FramesUntil([&] { return tower->IsActive(); }, 900)) << "built";
    Frames(30);

    // A click on the tower opens its menu beside it.
    Click(StagePoint(tower->transform()->position()));
    Frames(20);
    ASSERT_TRUE(menu->IsOverTower(tower)) << "the click opened the tower's menu";
    GUIButtonUpgrade* up = menu->_BtnUpgrade.Get();
    GuiButtonSell* sell = menu->_BtnSell.Get();
    Shot("1-menu-open");

    // The upgrade button buys the next level at its price.
    const float before = status->m_PrivateData.m_fCurrentMoney;
    const int price = tower->UpgradeCost();
    Click(GuiPoint(up->transform()->position()));
    EXPECT_FLOAT_EQ(status->m_PrivateData.m_fCurrentMoney, before - static_cast<float>(price));
    EXPECT_TRUE(tower->IsUpgrading());
    Frames(10);
    Shot("2-upgrading");
    ASSERT_TRUE(FramesUntil([&] { return !tower->IsUpgrading(); }, 900));
    EXPECT_EQ(tower->TowerUpgrade(), 1);
    Frames(30);

    // Held for more than half a second, the sell button sells the tower for the refund it shows.
    Click(StagePoint(tower->transform()->position()));
    Frames(20);
    ASSERT_TRUE(menu->IsOverTower(tower));
    Shot("3-menu-again");
    const std::string refund = sell->PriceText()->text();
    EXPECT_EQ(refund, std::to_string(status->TowerSellValue(*tower)));
    const Handle<Tower> sold = tower;
    const auto coins = [&] {
        float v = status->PendingCoinValue();
        for (Coin* c : m_world->FindObjectsOfType<Coin>()) v += c->Money();
        return v;
    };
    const float coinsBefore = coins();
    const float moneyBefore = status->m_PrivateData.m_fCurrentMoney;
    Click(GuiPoint(sell->transform()->position()), 45);
    EXPECT_FALSE(sold) << "sold";
    EXPECT_TRUE(place->IsFree());
    EXPECT_FLOAT_EQ(coins() - coinsBefore + status->m_PrivateData.m_fCurrentMoney - moneyBefore, std::stof(refund))
        << "the refund shown is thrown out as coins";
    Shot("4-sold");
    std::printf("screenshots: %s\n", m_shots.string().c_str());
}

} // namespace
