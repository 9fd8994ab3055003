#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUICamera.h"
#include "gui/GUITowerButton.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "monsters/MonsterManager.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageSnapshot.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

// Stage1.1 reached the way the program reaches it ("GUIpanel" loads the stage named by the
// routing), played a while, stored as a snapshot and taken up again in a fresh world.
namespace {

constexpr float kFrame = 1.0f / 60.0f;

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
};

class StageRoundTripTest : public ::testing::Test {
protected:
    StageRoundTripTest() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::Screen::SetResolution(1280, 720);
        store = std::make_unique<engine::MemoryPreferenceStore>();
    }
    ~StageRoundTripTest() override {
        runtime.reset();
        GameStatus::ClearEvents();
        Wave::ClearEvents();
        engine::Screen::Reset();
        engine::Preferences::Install(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // A fresh world on the kept store, through "GUIpanel" into Stage1.1, until the GUI is set up.
    void Open() {
        engine::Preferences::Install(std::move(store));
        engine::Time::Reset();
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        Wave::ClearEvents();
        GameInput::ResetStatics();
        GameplayInput::IsActive(true);
        runtime = std::make_unique<engine::EngineRuntime>();
        RegisterGameTypes();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        engine::ContentError error;
        ASSERT_TRUE(runtime->world().LoadSceneNow("GUIpanel", engine::LoadSceneMode::Single, &error))
            << error.ToString();
        for (int i = 0; i < 600 && !(GUICamera::instance && GUICamera::instance->SetUpDone()); ++i) Step();
        ASSERT_TRUE(GUICamera::instance && GUICamera::instance->SetUpDone());
    }
    // Ends the world and keeps its store for the next.
    void Close() {
        store = engine::Preferences::Uninstall();
        runtime.reset();
    }
    void Step() { runtime->Step(kFrame); }

    int Price(const std::string& tower) {
        if (const nlohmann::json* data = runtime->world().TemplateData(tower))
            for (const auto& c : (*data)["object"]["components"])
                if (c.value("type", "") == "Tower" && c.contains("TowerCost")) return c["TowerCost"][0].get<int>();
        return 1 << 30;
    }

    // One frame of a simple player: taps every coin, buys the HUD's towers in turn on free places
    // while the money covers them, then upgrades.
    void Play() {
        for (Coin* coin : runtime->world().FindObjectsOfType<Coin>())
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
        PlayerPrefsWrapper::SetIntSecure(StageSnapshot::kIsSaveGameKey, 1);
        PlayerPrefsWrapper::SetStringSecure(StageSnapshot::kSaveGameStageNameKey, "Stage1.1");
    }

    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::EngineRuntime> runtime;
};

} // namespace

// The money, the lives, the wave, the gem ring, the monsters, the HUD's icon row and every tower
// (template, place, upgrade, state, kills) come back, and every taken place holds its tower.
TEST_F(StageRoundTripTest, AStageInPlayComesBackWhole) {
    Open();
    for (int i = 0; i < 35 * 60; ++i) {
        Play();
        Step();
    }
    const Seen before = Look();
    ASSERT_GE(before.towers.size(), 2u) << "the player built too little to test";
    ASSERT_GT(before.wave, 0);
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
    int taken = 0;
    for (const auto& h : TowerPlaceManager::instance->Places())
        if (const TowerPlace* place = h.Get(); place && !place->IsFree()) {
            ++taken;
            EXPECT_TRUE(TowerManager::instance->GetTowerByPlace(place->gameObject()->name()))
                << place->gameObject()->name();
        }
    EXPECT_EQ(taken, static_cast<int>(before.towers.size()));
}
