#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GUITowerButton.h"
#include "gui/GuiButtonBrainTower.h"
#include "monsters/MonsterManager.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/StageSnapshot.h"
#include "support/GuiPanelStage.h"
#include "towers/Tower.h"
#include "towers/TowerBrain.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

// Stage1.1 reached the way the program reaches it ("GUIpanel" loads the stage named by the
// routing), played a while, stored as a snapshot and taken up again in a fresh world.
namespace {

// What a player would see of the stage: the HUD's numbers and icons and the towers on their places.
struct Seen {
    float money = 0;
    int life = 0;
    int wave = 0;
    int gems = 0;
    int monsters = 0;
    std::vector<std::string> icons;
    // Per tower: template, place, upgrade, state, kills.
    std::vector<std::tuple<std::string, std::string, int, int, int>> towers;
    // The research building: its state, which entries are bought, the running research's index and
    // timer, its button, and per research button whether it was bought, is shown, and shows the
    // research's progress.
    int brainState = -1;
    std::vector<bool> researchOpen;
    int researchIndex = -1;
    float researchTimer = 0;
    std::string researchButton;
    std::vector<std::tuple<std::string, bool, bool, bool>> researchButtons;
};

class StageRoundTripTest : public ::testing::Test {
protected:
    // A fresh world on the kept store, through "GUIpanel" into Stage1.1, until the GUI is set up.
    void Open() {
        stage = std::make_unique<test_support::GuiPanelStage>(std::move(store));
        stage->LoadAndSetUp("Stage1.1");
    }
    // Ends the world and keeps its store for the next.
    void Close() {
        store = stage->Close();
        stage.reset();
    }
    void Step() { stage->Step(); }
    engine::World& world() { return stage->world(); }

    int Price(const std::string& tower) {
        if (const engine::JsonValue* data = world().TemplateData(tower))
            for (const auto& c : (*data)["object"]["components"])
                if (c["type"].text() == "Tower" && c.contains("TowerCost")) return c["TowerCost"][0].get<int>();
        return 1 << 30;
    }

    // One frame of a simple player: taps every coin, buys the HUD's towers in turn on free places
    // while the money covers them, then upgrades.
    void Play() {
        for (Coin* coin : world().FindObjectsOfType<Coin>())
            if (coin->CoinState() == Coin::STATE_ACTIVE)
                coin->gameObject()->SendMessage("EvMouseLBClick", coin->transform()->position());
        GameStatus* status = GameStatus::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        TowerPlaceManager* places = TowerPlaceManager::instance.Get();
        const std::vector<GUITowerButton*> icons = GUICamera::instance->GetActiveTowers();
        if (!status || !towers || !places || icons.empty()) return;
        const auto tower = icons[static_cast<size_t>(towers->NumTowers()) % icons.size()]->AvailableTower;
        if (tower && status->CurrentMoney() >= static_cast<float>(Price(tower->name())))
            for (const auto& h : places->Places())
                if (TowerPlace* place = h.Get(); place && place->IsFree()) {
                    towers->PlaceTowerOnPlace(tower, place);
                    return;
                }
        for (const auto& h : towers->Towers())
            if (Tower* t = h.Get(); t && t->IsUpgradeable() && t->TowerState() == Tower::TOWER_ACTIVE &&
                                    status->CurrentMoney() >= static_cast<float>(t->UpgradeCost()))
                t->BuyUpgrade();
    }

    // Buys the research of the building's entry `i` as a player does: the ring of research buttons
    // opens and the button is tapped once it is fully shown. The price is given to the player first.
    void Research(size_t i) {
        GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get();
        ASSERT_TRUE(menu && TowerBrain::instance);
        ASSERT_LT(i, menu->Buttons().size());
        GuiButtonBrainTower* button = menu->Buttons()[i].Get();
        ASSERT_NE(button, nullptr);
        GameStatus::instance->SetCurrentMoney(GameStatus::instance->CurrentMoney() + button->TowerCost());
        menu->ShowMenu();
        for (int f = 0; f < 120 && !button->WasPressed(); ++f) {
            button->EvClick();
            Step();
        }
        ASSERT_TRUE(button->WasPressed()) << "the research was not bought";
    }
    // Plays until the building is idle again with the research of entry `i` done (at most a minute).
    bool PlayUntilResearched(size_t i) {
        for (int f = 0; f < 60 * 60; ++f) {
            const TowerBrain* brain = TowerBrain::instance.Get();
            if (brain->BrainState() == TowerBrain::IDLE && !brain->privateData().m_tActiveTowers[i]) return true;
            Play();
            Step();
        }
        return false;
    }

    static bool HasIcon(const std::string& tower) {
        for (const GUITowerButton* icon : GUICamera::instance->GetActiveTowers())
            if (icon->AvailableTower && icon->AvailableTower->name() == tower) return true;
        return false;
    }

    Seen Look() const {
        Seen s;
        const GameStatus* status = GameStatus::instance.Get();
        s.money = status ? status->CurrentMoney() : -1;
        s.life = status ? status->CurrentLife() : -1;
        const WaveManager* waves = WaveManager::instance.Get();
        s.wave = waves ? waves->CurrWaveIndex() : -1;
        const Level* level = Level::instance.Get();
        const GemsPool* ring = level ? level->COMainGemsPool() : nullptr;
        s.gems = ring ? ring->NumGemsInThePool() : -1;
        const MonsterManager* monsters = MonsterManager::instance.Get();
        s.monsters = monsters ? monsters->NumMonsters() : -1;
        for (const GUITowerButton* icon : GUICamera::instance->GetActiveTowers())
            s.icons.push_back(icon->gameObject()->name());
        if (const TowerManager* towers = TowerManager::instance.Get())
            for (const auto& h : towers->Towers())
                if (const Tower* t = h.Get())
                    s.towers.emplace_back(t->PrefabName(), t->TowerPlaceName(), t->TowerUpgrade(),
                                          static_cast<int>(t->TowerState()), t->TotalMonstersKilled());
        if (const TowerBrain* brain = TowerBrain::instance.Get()) {
            const TowerBrain::PrivateData& d = brain->privateData();
            s.brainState = static_cast<int>(d.m_eBrainState);
            s.researchOpen = d.m_tActiveTowers;
            s.researchIndex = d.m_nResearchIndex;
            s.researchTimer = d.m_fTimerResearch;
            if (const GuiButtonBrainTower* b = brain->LastPressedButton()) s.researchButton = b->gameObject()->name();
        }
        if (const GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get())
            for (const auto& h : menu->Buttons())
                if (const GuiButtonBrainTower* b = h.Get())
                    s.researchButtons.emplace_back(b->gameObject()->name(), b->WasPressed(),
                                                   b->gameObject()->activeSelf(),
                                                   b->gameObject()->activeSelf() && b->IsResearchIcon());
        return s;
    }

    // Stores the running stage as a snapshot: every part's record and the two snapshot keys.
    static void StoreSnapshot() {
        GameStatus::instance->SaveGame();
        CoinsManager::instance->SaveGame();
        WaveManager::instance->SaveGame();
        MonsterManager::instance->SaveGame();
        Level::instance->COMainGemsPool()->SaveGame();
        TowerManager::instance->SaveGame();
        GUICamera::instance->SaveGame();
        TowerBrain::instance->Save();
        PlayerPrefsWrapper::SetIntSecure(StageSnapshot::kIsSaveGameKey, 1);
        PlayerPrefsWrapper::SetStringSecure(StageSnapshot::kSaveGameStageNameKey, "Stage1.1");
    }

    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<test_support::GuiPanelStage> stage;
};

} // namespace

// The money, the lives, the wave, the gem ring, the monsters, the HUD's icon row, every tower
// (template, place, upgrade, state, kills) and the research building (one research finished, one
// half way) come back; every taken place holds its tower, and the research carries on to its end.
TEST_F(StageRoundTripTest, AStageInPlayComesBackWhole) {
    Open();
    for (int i = 0; i < 5 * 60; ++i) {
        Play();
        Step();
    }
    Research(0);
    ASSERT_TRUE(PlayUntilResearched(0));
    EXPECT_TRUE(HasIcon("Tower Twin")) << "the finished research put its tower's buy icon in the HUD";
    Research(1);
    for (int i = 0; i < 10 * 60; ++i) {
        Play();
        Step();
    }
    const Seen before = Look();
    ASSERT_GE(before.towers.size(), 2u) << "the player built too little to test";
    ASSERT_GT(before.wave, 0);
    ASSERT_EQ(before.brainState, static_cast<int>(TowerBrain::THINKING)) << "the second research runs";
    ASSERT_GT(before.researchTimer, 0.0f);
    ASSERT_FALSE(HasIcon("Tower Laser"));
    StoreSnapshot();
    Close();

    Open();
    EXPECT_FALSE(StageSnapshot::IsSaveGame()) << "the snapshot was not restored";
    const Seen after = Look();
    EXPECT_FLOAT_EQ(after.money, before.money);
    EXPECT_EQ(after.life, before.life);
    EXPECT_EQ(after.wave, before.wave);
    EXPECT_EQ(after.gems, before.gems);
    EXPECT_EQ(after.monsters, before.monsters);
    EXPECT_EQ(after.icons, before.icons);
    EXPECT_EQ(after.towers, before.towers);
    EXPECT_EQ(after.brainState, before.brainState);
    EXPECT_EQ(after.researchOpen, before.researchOpen);
    EXPECT_EQ(after.researchIndex, before.researchIndex);
    EXPECT_FLOAT_EQ(after.researchTimer, before.researchTimer);
    EXPECT_EQ(after.researchButton, before.researchButton);
    EXPECT_EQ(after.researchButtons, before.researchButtons);
    int taken = 0;
    for (const auto& h : TowerPlaceManager::instance->Places())
        if (const TowerPlace* place = h.Get(); place && !place->IsFree()) {
            ++taken;
            EXPECT_TRUE(TowerManager::instance->GetTowerByPlace(place->gameObject()->name()))
                << place->gameObject()->name();
        }
    EXPECT_EQ(taken, static_cast<int>(before.towers.size()));

    // The restored research runs on to its end and unlocks its tower.
    EXPECT_TRUE(PlayUntilResearched(1));
    EXPECT_TRUE(HasIcon("Tower Laser"));
}
