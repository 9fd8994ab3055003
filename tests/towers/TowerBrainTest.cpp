/*
 * Drives a research building, its menu and its buttons through a whole research: a held tap opens
 * the menu, a button click pays and starts the timer, and the finished tower is shown for a moment
 * before the event goes out. The fixture builds the menu, the buttons and the building in that
 * order, and its helpers replay the player's input. The tests then read the brain's state, the
 * money, the recorded events and the achievement count. The brain and the menu are reached through
 * static instances and the completion event is static too, so each test has to clear them when it
 * ends.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "foundation/GubboPrefs.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GuiButtonBrainTower.h"
#include "tests/towers/TowersFixture.h"
#include "towers/TowerBrain.h"

namespace towers_test {
namespace {

// Counts the reports, so a test can tell a single invention from a repeated one.
class RecordingInventions : public KWAchievements {
public:
    int invented = 0;
    void EvTowerInvented() override { ++invented; }
};

// Hears the research events.
class ResearchListener : public engine::Component {
public:
    std::vector<std::string> completed;
    void Hear(std::string name) { completed.push_back(std::move(name)); }
};

// A research building offering "Tower Laser" (20 s, 100) and "Tower Slow" (5 s, 60), a research menu
// with one button for each (no pop-in scaler: their pop-out hides them at once), and a mouse the
// test holds and releases.
class TowerBrainTest : public TowersTest {
protected:
    // The menu and the brain are each added to an inactive object and switched on after their
    // fields are filled, so whatever runs on activation finds the icon, the buttons and the list
    // of towers in place.
    void SetUp() override {
        BuildStage(StageSetup{{}, 0.0f, 1000});
        world.AddSystem(&input);
        achievements = world.CreateGameObject("Achievements")->AddComponent<RecordingInventions>();
        listener = world.CreateGameObject("Listener")->AddComponent<ResearchListener>();
        // The event is static and keeps this callback after the test unless TearDown clears it.
        TowerBrain::EventReasearchCompleted += engine::Callback<std::string>(listener, &ResearchListener::Hear);

        engine::GameObject* menuGo = world.CreateGameObject("BrainMenu");
        menuGo->SetActive(false);
        menu = menuGo->AddComponent<GUIMenuTowerBrain>();
        menu->_ThinkingIcon = world.CreateGameObject("Thinking", menuGo->transform());
        for (const char* tower : {"Tower Laser", "Tower Slow"}) {
            engine::GameObject* b = world.CreateGameObject(std::string("Button ") + tower, menuGo->transform());
            world.CreateGameObject("Price", b->transform());
            world.CreateGameObject("Tower-off", b->transform());
            GuiButtonBrainTower* button = b->AddComponent<GuiButtonBrainTower>();
            // The button gets its own Template object, separate from the one in the brain's list
            // below. The two are matched by what they hold, not by pointer: the tests also look
            // towers up with freshly made templates.
            button->AvailableTower = std::make_shared<engine::Template>(tower);
            buttons.push_back(button);
        }
        menuGo->SetActive(true);

        engine::GameObject* brainGo = world.CreateGameObject("Brain");
        brainGo->SetActive(false);
        brain = brainGo->AddComponent<TowerBrain>();
        // The order matters: index 0 is the laser here, in the buttons vector and in
        // m_tActiveTowers.
        brain->_AvailableTowers = {{std::make_shared<engine::Template>("Tower Laser"), 20.0f, 100.0f, true},
                                   {std::make_shared<engine::Template>("Tower Slow"), 5.0f, 60.0f, true}};
        brainGo->SetActive(true);
        for (GuiButtonBrainTower* b : buttons) {
            b->InitButton();
            menu->AddButton(b);
            b->gameObject()->SetActive(false);
        }
        Step();
    }
    // The static event and instances would otherwise carry pointers to this test's objects into
    // the next test. The input system is a member of this class and is destroyed before the world
    // of the base fixture, so the world must let go of it first.
    void TearDown() override {
        TowerBrain::EventReasearchCompleted.Clear();
        TowerBrain::instance.Reset();
        GUIMenuTowerBrain::instance.Reset();
        world.RemoveSystem(&input);
    }

    // Changes the mouse button without running a frame; the caller has to Step for time to pass
    // under the new state.
    void Hold(bool down) { input.events().MouseButton(0, down); }
    // A tap on the building held for `seconds` and then released.
    void Tap(float seconds) {
        // The button must be down before the click arrives, because the brain measures how long it
        // stays held. At least one frame runs even for a very short time, and the last Step lets a
        // frame pass with the button released.
        Hold(true);
        brain->EvMouseLBClick();
        Step(std::max(1, Frames(seconds)));
        Hold(false);
        Step();
    }
    // The menu open, the laser's research bought through its button.
    void BuyLaser() {
        // 0.2 s is twice the hold the menu needs. A failed ASSERT below leaves this helper but not
        // the calling test.
        Tap(0.2f);
        ASSERT_TRUE(menu->IsVisible());
        // The buttons were stored in creation order, so index 0 is the laser.
        buttons[0]->EvClick();
        Step();
    }
    float Money() const { return status->m_PrivateData.m_fCurrentMoney; }

    engine::InputSystem input;
    // These pointers refer to components living in the world; the fixture never deletes them.
    RecordingInventions* achievements = nullptr;
    ResearchListener* listener = nullptr;
    GUIMenuTowerBrain* menu = nullptr;
    std::vector<GuiButtonBrainTower*> buttons;
    TowerBrain* brain = nullptr;
};

TEST_F(TowerBrainTest, TheHoldOpensTheMenuOnlyAfterATenthOfASecondOfFrameTime) {
    // Half of the needed tenth of a second, so the release comes too early.
    Tap(0.05f);
    EXPECT_FALSE(menu->IsVisible()) << "a short tap opens nothing";
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    // Fast-forward: a frame of three sub-steps and three times the frame time (0.05 s). The hold
    // counts each frame once: a sub-step count would open the menu after the first frame.
    LogicManager::SetSpeedUp(3);
    // A new speed factor needs one frame to take effect, so the hold starts after it.
    Step();
    Hold(true);
    brain->EvMouseLBClick();
    // Counted per sub-step, this frame would give 3 x 0.05 = 0.15 s and pass the limit; counted
    // once it gives 0.05 s.
    Step();
    EXPECT_FALSE(menu->IsVisible()) << "one frame of 0.05 s";
    // Three frames make 0.15 s. Checking after the second would compare a float sum of 0.10 with a
    // limit of 0.1.
    Step(2);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    Hold(false);
    Step();
    brain->EvMouseLBClick();
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE) << "a tap while the menu is shown is ignored";
}

TEST_F(TowerBrainTest, AFinishedResearchUnlocksTheTowerAfterItsTimeAndTheShowingOnTheLogicClock) {
    BuyLaser();
    // 1000 at the start less the laser's price of 100.
    EXPECT_FLOAT_EQ(Money(), 900.0f);
    EXPECT_TRUE(buttons[0]->WasPressed());
    EXPECT_EQ(brain->BrainState(), TowerBrain::THINKING) << "the button's pop-out ended at once";
    EXPECT_TRUE(buttons[0]->IsResearchIcon());
    // The single thinking icon is moved under the pressed button instead of each button having its
    // own.
    EXPECT_EQ(menu->_ThinkingIcon->transform()->parent(), buttons[0]->transform());
    brain->EvMouseLBClick();
    EXPECT_EQ(brain->BrainState(), TowerBrain::THINKING) << "a tap during a research is ignored";

    // Paused, nothing advances; at fast-forward 20 s of logic time take a third of the frames.
    level->SetStageState(Level::PAUSE);
    Step(Frames(2.0f));
    // The timer is still at zero, so neither the paused frames nor the frame inside BuyLaser
    // counted towards the research.
    EXPECT_FLOAT_EQ(brain->privateData().m_fTimerResearch, 0.0f);
    level->SetStageState(Level::MODE_NORMAL);
    LogicManager::SetSpeedUp(2);
    // 5 s of frames at factor 2 are 10 s of logic time, half of the laser's 20 s.
    Step(Frames(5.0f));
    EXPECT_NEAR(buttons[0]->IconPercent(), 0.5f, 0.01f);
    // The remaining 10 s of logic time take another 5 s of frames. The limit of 20 s only stops
    // the loop if the state never changes.
    const int frames = FramesUntil([&] { return brain->BrainState() != TowerBrain::THINKING; }, Frames(20.0f));
    EXPECT_NEAR(frames, Frames(5.0f), 2);
    EXPECT_EQ(brain->BrainState(), TowerBrain::FINISHED_THINKING2) << "the popped-out button is shown again";
    EXPECT_EQ(buttons[0]->UvStart(), brain->_StartUvEureka);
    EXPECT_TRUE(listener->completed.empty());
    EXPECT_EQ(achievements->invented, 0);
    // 0.7 s at factor 2 is 1.4 s of logic time, just short of the 1.5 s showing. The next 0.1 s
    // brings it to 1.6 s, and then the event, the achievement and the return to IDLE are all due.
    Step(Frames(0.7f));
    EXPECT_TRUE(listener->completed.empty()) << "shown for 1.5 s of logic time";
    Step(Frames(0.1f));
    EXPECT_EQ(listener->completed, std::vector<std::string>{"Tower Laser"});
    EXPECT_EQ(achievements->invented, 1);
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    // A researched tower is no longer on offer, so the lookup finds nothing.
    EXPECT_EQ(brain->GetTowerResearchData(std::make_shared<engine::Template>("Tower Laser")), nullptr);
}

TEST_F(TowerBrainTest, NoMoneyIsTakenWithoutAResearchToStartAndARestartOffersEveryTowerAgain) {
    BuyLaser();
    const float money = Money();
    // A second laser button (the research is already bought): the tap takes nothing.
    buttons[0]->SetWasPressed(false);
    // With the pressed flag cleared, the button itself no longer stands in the way; the refusal
    // has to come from the brain having no such research left.
    buttons[0]->EvClick();
    EXPECT_FLOAT_EQ(Money(), money);
    // A button for a tower the building does not offer.
    buttons[1]->AvailableTower = std::make_shared<engine::Template>("Tower Red");
    // The tower is swapped after InitButton, so the click must ask the brain about the current
    // template. The button must also stay unpressed, since nothing was started.
    buttons[1]->EvClick();
    EXPECT_FLOAT_EQ(Money(), money);
    EXPECT_FALSE(buttons[1]->WasPressed());

    // The restart comes in the middle of the laser's research: it drops the running research and
    // puts the bought entry back on offer.
    brain->RestartStage();
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    EXPECT_NE(brain->GetTowerResearchData(std::make_shared<engine::Template>("Tower Laser")), nullptr);
    EXPECT_TRUE(brain->privateData().m_tActiveTowers[0]);
}

TEST_F(TowerBrainTest, ARestoredResearchResumesAndAFinishedOneDoesNotRaiseTheEventAgain) {
    BuyLaser();
    Step(Frames(5.0f));
    // The restart between Save and Load wipes the live state, so everything checked afterwards,
    // including the pressed button, must come from the record.
    brain->Save();
    const float saved = brain->privateData().m_fTimerResearch;
    brain->RestartStage();
    brain->Load();
    EXPECT_EQ(brain->BrainState(), TowerBrain::THINKING);
    EXPECT_FLOAT_EQ(brain->privateData().m_fTimerResearch, saved);
    EXPECT_EQ(brain->LastPressedButton(), buttons[0]);
    EXPECT_EQ(brain->GetTowerResearchData(std::make_shared<engine::Template>("Tower Laser")), nullptr)
        << "the bought research stays bought";

    // A record taken while the finished tower was being shown, before its event. Loading it goes
    // straight to IDLE, and the 2 s that follow outlast the 1.5 s showing, so a late event would
    // be heard.
    TowerBrain::PrivateData finished = brain->privateData();
    finished.m_eBrainState = TowerBrain::FINISHED_THINKING2;
    GubboPrefs::SaveObject(TowerBrain::kSaveKey, &finished);
    brain->Load();
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    Step(Frames(2.0f));
    EXPECT_TRUE(listener->completed.empty());

    // No record, or a record of another list: nothing changes.
    GubboPrefs::SaveObject<TowerBrain::PrivateData>(TowerBrain::kSaveKey, nullptr);
    brain->Load();
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    // A fresh record does not carry this building's two towers. Load must refuse it as a whole:
    // the state stays IDLE although the record says THINKING.
    TowerBrain::PrivateData wrong;
    wrong.m_eBrainState = TowerBrain::THINKING;
    GubboPrefs::SaveObject(TowerBrain::kSaveKey, &wrong);
    // Opened just before the Load, so the count covers that call alone.
    engine::LogCapture capture;
    brain->Load();
    EXPECT_EQ(brain->BrainState(), TowerBrain::IDLE);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "BrainTower"), 1);
}

} // namespace
} // namespace towers_test
