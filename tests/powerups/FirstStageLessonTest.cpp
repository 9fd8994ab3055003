// The first stage's lesson, "Stage1.0" from the game's own content, walked headless by a scripted
// player: pages closed by taps on the general's box, the help picture closed by a tap, and waits;
// what the HUD does for a player (dragging a tower from its icon, the new-enemy button, the tower
// menu's sell and upgrade) is done through the operations those controls call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "gui/DialogManager.h"
#include "gui/GUICamera.h"
#include "monsters/WaveManager.h"
#include "powerups/DialogGeneral.h"
#include "powerups/DialogTutorial.h"
#include "powerups/PowerUpManager.h"
#include "powerups/TutorialFirstStage2.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The program's curtain-lifter of "GUIpanel" (it lives with the program): the stage, once up,
// enters normal play and the camera's fly-in (no duration) activates the first wave.
class LiftCurtain : public engine::Component {
public:
    void Update() override {
        Level* level = Level::instance.Get();
        if (!level || m_bDone) return;
        m_bDone = true;
        if (level->StageState() == Level::FADE_IN) level->EvLoadingScreenFadeOutEnd();
    }

private:
    bool m_bDone = false;
};

struct EndCounter {
    int ends = 0;
    void On() { ++ends; }
};

class FirstStageLessonTest : public ::testing::Test {
protected:
    FirstStageLessonTest() : world(rt.world()) {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Random::InitState(7u);
        RegisterGameTypes();
        engine::ComponentRegistry::Register<LiftCurtain>("StageRunGui");
        Settings::Load(world.ContentRoot(), "");
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.0");
        engine::ContentError error;
        EXPECT_TRUE(world.LoadSceneNow("Stage1.0", engine::LoadSceneMode::Single, &error)) << error.ToString();
        DialogGeneral::EventMessageEndShow += engine::Callback<>(&ends, &EndCounter::On);
        Step(5);
    }
    ~FirstStageLessonTest() override {
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        PowerUpManager::ClearEvents();
        DialogGeneral::EventMessageEndShow.Clear();
        engine::Preferences::Install(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    TutorialFirstStage2* Script() const { return world.FindObjectOfType<TutorialFirstStage2>(); }
    DialogGeneral* General() const { return GUICamera::instance->_CODialogGeneral.Get(); }
    // The page on show, once its text has scaled in.
    bool PageUp() const { return General()->IsActive() && General()->TextShown(); }
    std::string PageText() const { return General()->GetText(); }

    // A tap of the mouse at a screen point.
    void Tap(const engine::Vector3& screen) {
        rt.input().events().MouseDown(engine::Vector2(screen.x, screen.y));
        Step();
        rt.input().events().MouseUp(engine::Vector2(screen.x, screen.y));
        Step();
    }
    engine::Vector3 ScreenOf(const engine::GameObject* go) const {
        return DialogManager::singleton()->_Camera->WorldToScreenPoint(go->transform()->position());
    }
    // Waits for a page, reads it and taps the box, and waits for the end of the message; the text
    // it showed.
    std::string ReadPage() {
        EXPECT_TRUE(StepUntil([&] { return PageUp(); }, 20.0f)) << "no page came";
        const std::string text = PageText();
        const int before = ends.ends;
        Tap(ScreenOf(General()->_WindowCollider->gameObject()));
        EXPECT_TRUE(StepUntil([&] { return ends.ends > before; }, 3.0f)) << "\"" << text << "\" did not close";
        return text;
    }
    // Waits for a page with this text (closing nothing).
    bool WaitForPage(const std::string& contains, float seconds = 60.0f) {
        return StepUntil([&] { return PageUp() && PageText().find(contains) != std::string::npos; }, seconds);
    }
    // What a drag of the tower from its icon onto the place does.
    Tower* Build(const char* tower, TowerPlace* place) {
        TowerManager::instance->PlaceTowerOnPlace(std::make_shared<engine::Template>(tower), place);
        Step();
        return TowerManager::instance->GetTowerByPlace(place->name());
    }
    void TapAllCoins() {
        for (Coin* coin : world.FindObjectsOfType<Coin>()) coin->EvMouseLBClick();
        Step();
    }

    engine::EngineRuntime rt;
    engine::World& world;
    EndCounter ends;
};

TEST_F(FirstStageLessonTest, AScriptedPlayerWalksTheLessonFromTheFirstPageToTheResults) {
    TutorialFirstStage2* script = Script();
    ASSERT_TRUE(script);
    ASSERT_TRUE(GUICamera::instance && General());
    EXPECT_TRUE(Level::instance->IsBonusStage());
    ASSERT_TRUE(WaitForPage("Welcome"));
    // The introduction: five pages, then the places pop up and the first task comes.
    for (int i = 0; i < 5; ++i) ReadPage();
    ASSERT_TRUE(WaitForPage("Drag the red-blue tower"));
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::WAIT_FOR_RB1);
    EXPECT_EQ(General()->CurrentMessage(), DialogGeneral::TASK_TO_DO);
    TowerPlace* first = script->_TowerPlaceFor1RB.Get();
    EXPECT_TRUE(first->IsFree());
    EXPECT_FALSE(script->_TowerPlaceFor2RB->IsFree()) << "only the marked place takes the first tower";
    Build("Tower RedBlue", first);
    ASSERT_EQ(General()->CurrentMessage(), DialogGeneral::TASK_COMPLETED);
    ReadPage();
    // Wave 0 comes and is beaten; its coins wait to be tapped.
    ASSERT_TRUE(WaitForPage("first wave is beaten", 90.0f));
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::COLLECT_COINS);
    ReadPage();
    ASSERT_TRUE(WaitForPage("Tap the coins"));
    TapAllCoins();
    ReadPage();
    ReadPage(); // about the money
    // The second red-blue tower.
    ReadPage();
    ASSERT_TRUE(WaitForPage("second red-blue tower"));
    Build("Tower RedBlue", script->_TowerPlaceFor2RB.Get());
    ReadPage();
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::ICON_NEW_MONSTER);
    // Wave 1 beaten: the new monster's help picture, opened by its button, closed by a tap.
    ASSERT_TRUE(WaitForPage("new kind of monster", 90.0f));
    ReadPage();
    ReadPage();
    ASSERT_TRUE(WaitForPage("Tap the new enemy button"));
    GUICamera::instance->ShowDialogTutorial(true, MenuHelp::MONSTER_RED_NORMAL);
    EXPECT_EQ(Level::instance->StageState(), Level::TUTORIAL);
    Step(30);
    Tap(engine::Vector3(640, 600, 0));
    ASSERT_TRUE(StepUntil([&] { return Level::instance->StageState() == Level::MODE_NORMAL; }, 2.0f));
    ReadPage(); // the completed help task
    // The red tower.
    ASSERT_TRUE(WaitForPage("Red towers"));
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::WAIT_FOR_R);
    ASSERT_TRUE(Build("Tower Red", script->_TowerPlaceForR.Get())) << "the lesson's money pays for the red tower";
    ASSERT_TRUE(WaitForPage("takes no notice", 90.0f));
    ReadPage();
    // Selling the first tower, when wave 4 starts.
    ASSERT_TRUE(WaitForPage("Blue monsters are coming", 120.0f));
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::SELL_TOWER);
    for (int i = 0; i < 4; ++i) ReadPage();
    ASSERT_TRUE(WaitForPage("then tap Sell"));
    ASSERT_TRUE(script->FirstTower());
    script->FirstTower()->SellTower();
    Step();
    ASSERT_TRUE(WaitForPage("blue tower onto the empty place"));
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::BUILD_BLUE_TOWER);
    ASSERT_TRUE(StepUntil([&] { return first->IsFree(); }, 5.0f));
    Build("Tower Blue", first);
    ReadPage();
    // The upgrade, after wave 4.
    ASSERT_TRUE(WaitForPage("stronger with every level", 120.0f));
    ReadPage();
    ReadPage();
    ASSERT_TRUE(WaitForPage("then tap Upgrade"));
    GameStatus::instance->SetCurrentMoney(1000.0f);
    script->FirstTower()->BuyUpgrade();
    ASSERT_TRUE(WaitForPage("Excellent", 10.0f));
    ReadPage();
    EXPECT_EQ(script->CurrentState(), TutorialFirstStage2::ELE_7_THE_END);
    // The last waves; the stage ends, the closing pages come, then the results.
    ASSERT_TRUE(WaitForPage("saved the gems", 240.0f));
    EXPECT_FALSE(GUICamera::instance->IsEndGameMenuVisible()) << "the results wait for the closing pages";
    ReadPage();
    ReadPage();
    EXPECT_TRUE(StepUntil([&] { return GUICamera::instance->IsEndGameMenuVisible(); }, 5.0f));
}

TEST_F(FirstStageLessonTest, ALossInTheMiddleOfTheLessonBringsTheResultsAtOnce) {
    TutorialFirstStage2* script = Script();
    ASSERT_TRUE(script);
    ASSERT_TRUE(WaitForPage("Welcome"));
    for (int i = 0; i < 5; ++i) ReadPage();
    ASSERT_TRUE(WaitForPage("Drag the red-blue tower"));
    // The player builds the first tower, lets wave 0 go and sells the tower again: the wave walks
    // off with the last gem while the lesson still waits for its first wave to be beaten.
    Build("Tower RedBlue", script->_TowerPlaceFor1RB.Get());
    ReadPage();
    ASSERT_TRUE(script->FirstTower());
    script->FirstTower()->SellTower();
    GameStatus::instance->m_PrivateData.m_nCurrentLife = 1;
    EXPECT_TRUE(StepUntil([&] { return GUICamera::instance->IsEndGameMenuVisible(); }, 120.0f))
        << "the results never came";
    EXPECT_EQ(GameStatus::instance->CurrentLife(), 0);
}

} // namespace
