// Stage1.1 through "GUIpanel" in a 1280 x 720 window, played with SDL mouse events as a person
// would: a buy icon dragged onto a free tower place buys and builds the tower, the tower shoots, a
// tap on a coin banks it, fast-forward and pause work. Screenshots of each step are written next
// to the test's temporary folder to be looked at.
#include "StageWindowTest.h"

#include <SDL.h>

#include <algorithm>

#include "app/GameTypes.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/TextMesh.h"
#include "gui/DialogManager.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUICamera.h"
#include "gui/GUITowerButton.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "gui/GUIButtonPlay.h"
#include "monsters/Monster.h"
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

class StageGuiWindowTest : public sdltest::StageWindowTest {
protected:
    StageGuiWindowTest() : StageWindowTest("stagegui") {}
};

TEST_F(StageGuiWindowTest, APlayerBuysATowerThatShootsBanksACoinAndUsesFastForwardAndPause) {
    // The loading road: the stage's name for the routing, then the in-stage GUI.
    PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
    ContentError error;
    ASSERT_TRUE(m_world->LoadSceneNow("GUIpanel", LoadSceneMode::Single, &error)) << error.ToString();
    // The curtain lifts and the camera flies in; the first wave is on its way.
    ASSERT_TRUE(FramesUntil(
        [] {
            const WaveManager* waves = WaveManager::instance.Get();
            return Level::instance && GameplayInput::instance && !GameplayInput::instance->MouseInputLocked() &&
                   Level::instance->StageState() == Level::MODE_NORMAL && waves && waves->NumActivated() > 0;
        },
        600));
    Shot("1-started");
    GameStatus* status = GameStatus::instance.Get();
    ASSERT_NE(status, nullptr);

    // Drag the red tower's icon onto the second tower place.
    const std::vector<GUITowerButton*> icons = GUICamera::instance->GetActiveTowers();
    ASSERT_EQ(icons.size(), 3u);
    GUITowerButton* red = icons[0];
    ASSERT_EQ(red->TowerName(), "Tower Red");
    ASSERT_GE(status->CurrentMoney(), static_cast<float>(red->TowerValue()));
    TowerPlace* place = TowerPlaceManager::instance->Places()[1].Get();
    ASSERT_NE(place, nullptr);
    const SDL_Point from = GuiPoint(red->transform()->position() + Vector3(25, 25, 0));
    const SDL_Point to = StagePoint(place->transform()->position());
    Motion(from);
    Frame();
    Button(true, from);
    Frame();
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        Motion({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Frame();
    }
    Frames(10);
    Shot("2-dragging");
    int bought = 0;
    GameStatus::EventTowerBought += engine::Callback<Tower*>::Bind(&bought, [&](Tower*) { ++bought; });
    const float beforeDrop = status->CurrentMoney();
    Button(false, to);
    Frame();
    ASSERT_EQ(TowerManager::instance->NumTowers(), 1) << "the tower stands on its place";
    EXPECT_EQ(bought, 1) << "and was bought";
    EXPECT_LT(status->CurrentMoney(), beforeDrop - static_cast<float>(red->TowerValue()) + 1.0f) << "at its price";
    Frames(2);
    Shot("3-building");

    // It is built and shoots: a monster dies (fast-forward helps the wait).
    const Tower* tower = TowerManager::instance->Towers().front().Get();
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return tower->IsActive(); }, 900)) << "built";
    const SDL_Point ff = GuiPoint(GUICamera::instance->_BtnFastForward->transform()->position());
    Click(ff);
    Frames(2);
    EXPECT_EQ(LogicManager::speedUp(), status->SpeedUp()) << "fast-forward is on";
    Shot("4-fast-forward");
    ASSERT_TRUE(FramesUntil([&] { return status->MonstersKilled() > 0; }, 3600)) << "the tower shoots monsters";
    Shot("5-shooting");

    // A coin lies on the ground: a tap banks it.
    Click(ff);
    Frames(2);
    EXPECT_EQ(LogicManager::speedUp(), 1);
    Coin* coin = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&] {
            for (Coin* c : m_world->FindObjectsOfType<Coin>())
                if (c->CoinState() == Coin::STATE_ACTIVE) coin = c;
            return coin != nullptr;
        },
        1200))
        << "a killed monster left a coin";
    Shot("6-coin");
    const float before = status->CurrentMoney();
    Click(StagePoint(coin->transform()->position()));
    Frames(5);
    EXPECT_GT(status->CurrentMoney(), before) << "the coin is banked";

    // Pause: the menu opens over the stage; Resume closes it.
    Click(GuiPoint(GUICamera::instance->_GOBtnPause->transform()->position()));
    Frames(30);
    EXPECT_EQ(Level::instance->StageState(), Level::PAUSE);
    EXPECT_TRUE(GUICamera::instance->IsPauseMenuVisible());
    Shot("7-paused");
    // The pause menu's Resume button (half scale: (0, 100) in the dialog is (0, 50) here).
    Click(GuiPoint(Vector3(0, 50, -30)));
    Frames(30);
    EXPECT_EQ(Level::instance->StageState(), Level::MODE_NORMAL);
    EXPECT_FALSE(GUICamera::instance->IsPauseMenuVisible());
    Shot("8-resumed");
    std::printf("screenshots: %s\n", m_shots.string().c_str());
}

// The first waves played as a person would: the red tower bought with the start money, coins
// tapped until the blue one is affordable, the next wave called with the mouse and then with N,
// fast-forward with F, a pause with P resumed with Escape. Every change of the money is one of
// those acts, and every kill is counted.
TEST_F(StageGuiWindowTest, APlayerPlaysTheFirstWavesWithTheMouseAndTheKeys) {
    PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
    ContentError error;
    ASSERT_TRUE(m_world->LoadSceneNow("GUIpanel", LoadSceneMode::Single, &error)) << error.ToString();
    ASSERT_TRUE(FramesUntil(
        [] {
            const WaveManager* waves = WaveManager::instance.Get();
            return Level::instance && GameplayInput::instance && !GameplayInput::instance->MouseInputLocked() &&
                   Level::instance->StageState() == Level::MODE_NORMAL && waves && waves->NumActivated() > 0;
        },
        600));
    GameStatus* status = GameStatus::instance.Get();
    ASSERT_NE(status, nullptr);
    const float startMoney = status->CurrentMoney();
    float spent = 0.0f, banked = 0.0f, bonus = 0.0f;
    int kills = 0, emitting = 0;
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>::Bind(&emitting, [&](Wave*) { ++emitting; });
    Coin::EventCoinPressed += engine::Callback<Coin*>::Bind(&banked, [&](Coin* c) { banked += c->Money(); });
    GameStatus::EventMonsterKilled += engine::Callback<Monster*>::Bind(&kills, [&](Monster*) { ++kills; });

    // The free place nearest the gem ring, where every path ends (places pop up as the stage starts).
    const Vector3 ring = Level::instance->GOMainGemsPool()->transform()->position();
    auto nearestFreePlace = [&]() -> TowerPlace* {
        TowerPlace* best = nullptr;
        for (const auto& h : TowerPlaceManager::instance->Places())
            if (TowerPlace* p = h.Get(); p && p->IsFree() && p->gameObject()->activeInHierarchy() &&
                                         (!best || (p->transform()->position() - ring).sqrMagnitude() <
                                                       (best->transform()->position() - ring).sqrMagnitude()))
                best = p;
        return best;
    };

    auto tapCoins = [&] {
        for (Coin* c : m_world->FindObjectsOfType<Coin>())
            if (c->CoinState() == Coin::STATE_ACTIVE) {
                Click(StagePoint(c->transform()->position()));
                return;
            }
        Frame();
    };
    auto buy = [&](size_t icon) {
        GUITowerButton* btn = GUICamera::instance->GetActiveTowers()[icon];
        TowerPlace* place = nullptr;
        const float price = static_cast<float>(btn->TowerValue());
        ASSERT_TRUE(FramesUntil(
            [&] {
                tapCoins();
                place = nearestFreePlace();
                return place && status->CurrentMoney() >= price;
            },
            3000))
            << btn->TowerName() << " never became affordable, or no place is free";
        const int towers = TowerManager::instance->NumTowers();
        const float before = status->CurrentMoney();
        const float coinsBefore = banked;
        const SDL_Point from = GuiPoint(btn->transform()->position() + Vector3(25, 25, 0));
        const SDL_Point to = StagePoint(place->transform()->position());
        PressAndDrag(from, to);
        Frames(5);
        Button(false, to);
        Frame();
        ASSERT_EQ(TowerManager::instance->NumTowers(), towers + 1) << btn->TowerName() << " stands on its place";
        spent += price;
        EXPECT_NEAR(status->CurrentMoney(), before - price + (banked - coinsBefore), 0.01f) << "bought at its price";
    };

    buy(0);
    Shot("play-1-red");
    buy(1);
    Shot("play-2-blue");

    // The next wave, called with the mouse as soon as it is offered: the bonus is the only other
    // money that changes in that frame.
    GUIButtonPlay* next = GUICamera::instance->_BtnSpeedUp.Get();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(FramesUntil(
        [&] {
            tapCoins();
            return !next->Locked() && next->gameObject()->activeInHierarchy();
        },
        3000));
    int emitted = emitting;
    float before = status->CurrentMoney() - banked;
    Click(GuiPoint(next->transform()->position()));
    EXPECT_TRUE(next->Locked()) << "the button took the click";
    EXPECT_TRUE(FramesUntil([&] { return emitting > emitted; }, 900)) << "the next wave came early";
    bonus += status->CurrentMoney() - banked - before;
    Shot("play-3-next-wave");

    // Fast-forward with F; a pause with P, resumed with Escape.
    PressKey(SDLK_f);
    Frames(2);
    EXPECT_EQ(LogicManager::speedUp(), status->SpeedUp()) << "F turns fast-forward on";
    PressKey(SDLK_p);
    Frames(30);
    EXPECT_EQ(Level::instance->StageState(), Level::PAUSE);
    Shot("play-4-paused");
    PressKey(SDLK_ESCAPE);
    Frames(30);
    EXPECT_EQ(Level::instance->StageState(), Level::MODE_NORMAL) << "Escape resumes";
    EXPECT_EQ(LogicManager::speedUp(), 1) << "a pause ends fast-forward";
    PressKey(SDLK_f);

    // N calls the wave after that one, once it is offered.
    ASSERT_TRUE(FramesUntil(
        [&] {
            tapCoins();
            return !next->Locked();
        },
        4000));
    emitted = emitting;
    before = status->CurrentMoney() - banked;
    PressKey(SDLK_n);
    EXPECT_TRUE(next->Locked()) << "N acted through the button";
    EXPECT_TRUE(FramesUntil([&] { return emitting > emitted; }, 900)) << "N called the next wave";
    bonus += status->CurrentMoney() - banked - before;

    // Play on, tapping coins, until three waves are gone.
    int destroyed = 0;
    GameStatus::EventWaveDestroid += engine::Callback<Wave*>::Bind(&destroyed, [&](Wave*) { ++destroyed; });
    ASSERT_TRUE(FramesUntil(
        [&] {
            tapCoins();
            return destroyed >= 3 || Level::instance->StageState() == Level::END_GAME;
        },
        20000));
    Shot("play-5-waves");
    PressKey(SDLK_f);
    Frames(120); // the last tapped coins reach the ring

    EXPECT_GT(banked, 0.0f) << "coins were banked";
    EXPECT_GE(bonus, 0.0f);
    EXPECT_NEAR(status->CurrentMoney(), startMoney - spent + banked + bonus, 0.01f)
        << "the money is the start money, less the towers, plus the coins and the early-wave bonuses";
    EXPECT_EQ(status->MonstersKilled(), kills);
    EXPECT_GT(kills, 0) << "the towers shoot";
    // The ring shows the money.
    const TextMesh* shown = Level::instance->GOMainGemsPool()->GetComponentInChildren<TextMesh>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), std::to_string(static_cast<int>(status->DestMoney())));
    EXPECT_NEAR(status->DestMoney(), status->CurrentMoney(), 1.0f);
}

} // namespace
