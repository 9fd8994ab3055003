// The stage scripts against a small stage: the hint scripts' pages and holds, and each timed bonus
// stage from its intro to the end of the bonus stage with its thresholds and score.
#include "StageTalkFixture.h"

#include "gui/GUIMenuTowerSelect.h"
#include "powerups/Tutorial.h"
#include "powerups/TutorialGeneral.h"
#include "powerups/TutorialMeteors.h"
#include "powerups/TutorialMoneyRain.h"
#include "powerups/TutorialStage13.h"
#include "powerups/TutorialStageEndless.h"
#include "powerups/TutorialStageTalk.h"
#include "powerups/TutorialStormCloud.h"
#include "powerups/TutorialTornado.h"
#include "stage/Coin.h"
#include "towers/Tower.h"

using namespace talk_test;

namespace {

// The failure and success texts default to empty, so a test gives only the ones its script is to
// show. The strings are text keys, not the shown words: TEST_PAGE_A comes up as "Page A".
TTutorial::TutorialData Pages(std::vector<std::string> pages, std::string fail = {}, std::string success = {}) {
    TTutorial::TutorialData d;
    d._ThingsToDo = std::move(pages);
    d._ToDoFail = std::move(fail);
    d._ToDoSuccess = std::move(success);
    return d;
}

class StageScriptTest : public StageTalkTest {
protected:
    Wave* WaveAt(int i) const { return waves->GetWave(i); }
};

// ---------------------------------------------------------------------------------------------
// Hint scripts

TEST_F(StageScriptTest, TheStageTalkHoldsTheFirstWaveWhileItsPagesAreRead) {
    auto* talk = BuildStage<TutorialStageTalk>([](TutorialStageTalk& t) {
        t._TutorialData = {Pages({"TEST_PAGE_A", "TEST_PAGE_B"})};
    });
    // Wave 1 has to come before wave 0. Once wave 0 has brought up the dialog, its being visible
    // would no longer tell whether wave 1 was ignored.
    GameStatus::EventWaveActivated.Invoke(WaveAt(1));
    EXPECT_FALSE(general->Visible()) << "only wave 0 brings the talk";
    GameStatus::EventWaveActivated.Invoke(WaveAt(0));
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(Held(0));
    EXPECT_EQ(general->GetText(), "Page A");
    Read();
    EXPECT_EQ(general->GetText(), "Page B");
    EXPECT_TRUE(Held(0));
    Read();
    EXPECT_FALSE(Held(0)) << "the last page read lets the wave go";
    // The count goes by talks, not pages: two pages were read and it stands at 1.
    EXPECT_EQ(talk->NumShowed(), 1);
}

TEST_F(StageScriptTest, TheNewTowerTalkWaitsForTheFirstTowerWhileWaveZeroIsCurrent) {
    auto* talk = BuildStage<TutorialGeneral>([](TutorialGeneral& t) {
        t._TutorialData = {Pages({"TEST_PAGE_A", "TEST_PAGE_B"}, {}, "TEST_DONE")};
    });
    // The menu is made after the stage, so it gets a step of its own before the fly-in event that
    // must find and lock it.
    auto* menu = world.CreateGameObject("Menu")->AddComponent<GUIMenuTowerSelect>();
    Step();
    GameStatus::EventCameraZoomOutEnded.Invoke();
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(menu->Locked());
    EXPECT_TRUE(Held(0));
    EXPECT_EQ(general->GetText(), "Page A") << "page 0 at the end of the fly-in";
    Read();
    EXPECT_EQ(general->GetText(), "Page B");
    // No step lies between this event and the checks, so the script has to react inside the call.
    // It must also cope with a null tower, since it needs only the fact of the drop.
    GameStatus::EventTowerDropped.Invoke(nullptr);
    EXPECT_EQ(general->GetText(), "Well done!");
    EXPECT_EQ(general->CurrentMessage(), DialogGeneral::TASK_COMPLETED);
    // Page B was still open when the tower fell, so it is the drop that frees the wave here, not
    // the reading of the last page as in the stage talk.
    EXPECT_FALSE(Held(0));
    EXPECT_FALSE(talk->WaitForTowerDrop());
    // A restart: the talk again, wave 0 held again; the menu stays locked.
    Read();
    // The success page is read first, so the dialog is closed when the restart comes and "Page A"
    // below can only be from the new talk.
    Level::EventGameRestart.Invoke();
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(Held(0));
    EXPECT_TRUE(talk->WaitForTowerDrop());
    EXPECT_EQ(general->GetText(), "Page A");
    EXPECT_TRUE(menu->Locked());
}

TEST_F(StageScriptTest, HintsComeForWavesEveryTimeAndForACaughtPowerUpOncePerRestart) {
    auto* hints = BuildStage<Tutorial>([](Tutorial& t) {
        // The second value of a wave hint is the wave's index, so this one answers to wave 1 and
        // stays silent for wave 0.
        t._TutorialWaveActivated = {{MenuHelp::MONSTER_RED_FAST, 1}};
        t._TutorialCatchPowerup = {{MenuHelp::BONUS_QUAKE, PowerUpStage::EARTHQUAKE, false}};
    });
    GameStatus::EventWaveActivated.Invoke(WaveAt(1));
    GameStatus::EventWaveActivated.Invoke(WaveAt(0));
    GameStatus::EventWaveActivated.Invoke(WaveAt(1));
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::EARTHQUAKE);
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::EARTHQUAKE);
    // Five events leave three calls. Wave 1 came twice and gave "new enemy 0" twice, wave 0 gave
    // nothing, and the two catches gave a single "new enemy 8".
    EXPECT_EQ(gui->calls, (std::vector<std::string>{"new enemy 0", "new enemy 0", "new enemy 8"}));
    Level::EventGameRestart.Invoke();
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::EARTHQUAKE);
    // The recorder is not cleared between the checks, so the first three calls stand again at the
    // front and only the last two are new.
    EXPECT_EQ(gui->calls,
              (std::vector<std::string>{"new enemy 0", "new enemy 0", "new enemy 8", "hide new enemy", "new enemy 8"}))
        << "a restart puts the button away and offers the hint again";
    // The hint could come again only because the restart had cleared this flag; the catch after it
    // has set the flag once more.
    EXPECT_TRUE(hints->_TutorialCatchPowerup[0].m_bDone);
}

TEST_F(StageScriptTest, TheEndlessTalkShowsAGroupPerWaveAndLetsItsWaveGoAfterTheLastMessage) {
    auto* talk = BuildStage<TutorialStageEndless>([](TutorialStageEndless& t) {
        // The number before each text is its wave. Entries with the same number form one group,
        // here two messages for wave 0 and one for wave 2, with none for wave 1.
        t._TutorialData = {{0, "TEST_PAGE_A"}, {0, "TEST_PAGE_B"}, {2, "TEST_DONE"}};
    });
    GameStatus::EventWaveStartedEntering.Invoke(WaveAt(1));
    EXPECT_FALSE(Held(1)) << "a wave of another group gets no talk";
    GameStatus::EventWaveStartedEntering.Invoke(WaveAt(0));
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(Held(0));
    Read();
    EXPECT_EQ(general->GetText(), "Page B");
    EXPECT_TRUE(Held(0));
    Read();
    EXPECT_FALSE(Held(0));
    // The entry is an index into the message list. After messages 0 and 1 it points at 2, the
    // first one of the next group, and waits there until wave 2 enters.
    EXPECT_EQ(talk->Entry(), 2);
    GameStatus::EventWaveStartedEntering.Invoke(WaveAt(2));
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(Held(2));
    EXPECT_EQ(general->GetText(), "Well done!");
}

TEST_F(StageScriptTest, TheEarthquakeTalkComesOnlyForTheFirstQuakeCaught) {
    auto* talk = BuildStage<TutorialStage13>([](TutorialStage13& t) {
        t._TutorialData = {Pages({"TEST_PAGE_A", "TEST_PAGE_B"})};
    });
    // The tornado goes first, while the dialog has not been shown yet, so a talk started by the
    // wrong kind would be seen.
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::TORNADO);
    StepSeconds(3.0f * kFade);
    EXPECT_FALSE(general->Visible());
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::EARTHQUAKE);
    StepSeconds(3.0f * kFade);
    EXPECT_EQ(general->GetText(), "Page A");
    Read();
    Read();
    EXPECT_EQ(talk->NumShowed(), 1);
    PowerUpManager::EventPowerUpCatched.Invoke(PowerUpStage::EARTHQUAKE);
    StepSeconds(3.0f * kFade);
    EXPECT_FALSE(general->Visible()) << "once until the next restart";
}

TEST(TutorialEvents, PowerUpsAndResearchesMapToTheirEventsAndStrangersAreReported) {
    EXPECT_EQ(TTutorial::GetPowerUpEvent(PowerUpStage::EARTHQUAKE), TTutorial::TAKE_EARTHQUAKE);
    EXPECT_EQ(TTutorial::GetPowerUpEvent(PowerUpStage::MONEY_RAIN), TTutorial::TAKE_SHOWER_COIN);
    EXPECT_EQ(TTutorial::GetPowerUpEvent(PowerUpStage::MONSTER_CRASHER), TTutorial::TAKE_MONSTER_KILLER);
    EXPECT_EQ(TTutorial::GetReasearchEvent("Tower Drop Coins"), TTutorial::END_RESEARCH_TOWER_MONEY);
    // The capture starts after the known names and covers just the two lookups that must fail.
    // Each has to return NOTHING and leave one error that names the value.
    engine::LogCapture log;
    EXPECT_EQ(TTutorial::GetPowerUpEvent(PowerUpStage::NONE), TTutorial::NOTHING);
    EXPECT_EQ(TTutorial::GetReasearchEvent("Tower Banana"), TTutorial::NOTHING);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nie obsluzono Power Up - NONE"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Tower Banana"), 1);
}

// ---------------------------------------------------------------------------------------------
// Bonus stages

template <class S>
void BonusData(S& s, float seconds) {
    s._PlayingTime = seconds;
    s._InitPos = engine::Vector3(2.0f, 0.0f, 1.0f);
    // The sets go by phase: the five-page intro, the page shown before the first item is thrown,
    // and the texts for the end. The stages share this data but do not use all of it: the money
    // rain shows one intro page and puts its coin count into a single end page.
    s._TutorialData = {Pages({"TEST_INTRO_0", "TEST_INTRO_1", "TEST_INTRO_2", "TEST_INTRO_3", "TEST_TILT_PAGE"}),
                       Pages({"TEST_CATCH"}, "TEST_LOST"),
                       Pages({"TEST_WIN", "TEST_RESULT_1"}, "TEST_FAIL", "TEST_COINS_WIN")};
}

class BonusStageTest : public StageScriptTest {
protected:
    // Reads the intro and the catch page; the timed phase starts.
    void ReadIntro(int pages) {
        GameStatus::EventCameraZoomOutEnded.Invoke();
        StepSeconds(3.0f * kFade);
        // The count decides where the test stands afterwards. Six reads close the five intro pages
        // and the catch page, so the timed phase runs; five leave the catch page open.
        for (int i = 0; i < pages; ++i) Read();
    }
    void Kill(int n) {
        // The event carries no monster, so the scripts can only count these kills, not look at
        // what was killed.
        for (int i = 0; i < n; ++i) GameStatus::EventMonsterKilled.Invoke(nullptr);
    }
};

// The storm stage from its intro to its end with that many kills; the page shown at the time-up.
class StormStageTest : public BonusStageTest, public ::testing::WithParamInterface<int> {};

TEST_P(StormStageTest, RunsFromItsIntroToTheEndOfTheBonusStage) {
    const int kills = GetParam();
    auto* storm = BuildStage<TutorialStormCloud>([](TutorialStormCloud& s) {
        BonusData(s, 2.0f);
        s._PowerUpStormCloud = std::make_shared<engine::Template>("PUItemStormCloud");
    });
    EXPECT_TRUE(level->IsBonusStage());
    GameStatus::EventCameraZoomOutEnded.Invoke();
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(Held(0));
    // The timer already shows the full playing time, 2 s as "00:02", though it does not run before
    // the catch page is closed.
    EXPECT_EQ(timer->Text(), "00:02");
    for (int i = 0; i < 4; ++i) Read();
    // Intro page 4 carries the tilt hint: the desktop's here.
    EXPECT_EQ(general->GetText(), "Use the arrow keys or hold the mouse to steer");
    Read();
    EXPECT_EQ(general->GetText(), "Catch it");
    EXPECT_EQ(storm->CurrState(), TutorialBonusStage::CATCH_POWERUP);
    EXPECT_FALSE(Held(0)) << "wave 0 goes with the end of the intro";
    EXPECT_TRUE(Items().empty());
    Read();
    EXPECT_EQ(storm->CurrState(), TutorialBonusStage::KILLING_MONSTERS);
    EXPECT_EQ(Items().size(), 1u) << "the first item is thrown";
    EXPECT_TRUE(timer->Enable());
    Kill(kills);
    // The kills all fall inside the timed phase, and this step then uses up its 2 s. The stage
    // ends by time with four kills as well as with five.
    StepSeconds(2.0f);
    ASSERT_EQ(storm->CurrState(), TutorialBonusStage::END_GAME);
    EXPECT_EQ(level->StageState(), Level::TUTORIAL);
    StepSeconds(3.0f * kFade);
    // Exactly four kills fail, five win.
    EXPECT_EQ(general->GetText(), kills > 4 ? "You won" : "You lost");
    Read();
    // The second result page gives the count after a loss too: "4 monsters" follows "You lost".
    EXPECT_EQ(general->GetText(), std::to_string(kills) + " monsters");
    Read();
    EXPECT_EQ(level->StageState(), Level::END_GAME) << "the bonus stage has ended";
    // Ten points a kill, so 40 and 50 for the two runs. A lost stage still pays for its kills.
    EXPECT_EQ(status->MonstersPoints(), kills * 10);
}

INSTANTIATE_TEST_SUITE_P(Kills, StormStageTest, ::testing::Values(4, 5));

TEST_F(BonusStageTest, ALostItemIsReplacedInTheTimedPhaseAndTheRestartStartsTheIntroAgain) {
    auto* tornado = BuildStage<TutorialTornado>([](TutorialTornado& s) {
        BonusData(s, 10.0f);
        s._PowerUpTornado = std::make_shared<engine::Template>("PUItemTornado");
    });
    ReadIntro(6);
    ASSERT_EQ(Items().size(), 1u);
    // The event is raised by hand and the item itself stays in the stage. The counts therefore
    // grow from 1 to 2 to 3 rather than staying at 1.
    PowerUpStage::EventPowerUpLost.Invoke(Items()[0]->GetComponent<PowerUpStage>());
    Step();
    EXPECT_EQ(Items().size(), 2u) << "a new item at once";
    PowerUpManager::EventPowerUpEnded.Invoke(PowerUpStage::TORNADO);
    Step();
    EXPECT_EQ(Items().size(), 3u) << "and when the power-up has ended";
    // These kills make the zero count after the restart mean something: without them it would hold
    // even if nothing were reset.
    Kill(3);
    Level::EventGameRestart.Invoke();
    // No second fly-in event is sent; the restart alone has to bring back the intro, the hold on
    // wave 0 and the full, stopped timer.
    StepSeconds(3.0f * kFade);
    EXPECT_EQ(tornado->CurrState(), TutorialBonusStage::GREETINGS);
    EXPECT_EQ(tornado->Count(), 0);
    EXPECT_EQ(general->GetText(), "Intro 0");
    EXPECT_TRUE(Held(0));
    EXPECT_EQ(timer->Text(), "00:10");
    EXPECT_FALSE(timer->Enable());
}

TEST_F(BonusStageTest, MeteorsComeEveryThreeSecondsAndTheWaveGoesWithTheTimedPhase) {
    auto* meteors = BuildStage<TutorialMeteors>([](TutorialMeteors& s) {
        BonusData(s, 7.0f);
        s._PowerUpMeteor = std::make_shared<engine::Template>("PUItemMeteorShower");
    });
    ReadIntro(5);
    // The storm stage lets wave 0 go as soon as the catch page appears; this one keeps it until
    // that page is closed.
    EXPECT_TRUE(Held(0)) << "still held on the catch page";
    Read();
    EXPECT_FALSE(Held(0));
    EXPECT_EQ(Items().size(), 1u);
    // Just past one interval of 3 s and well short of the second at 6 s, so exactly one more item
    // is due.
    StepSeconds(3.05f);
    EXPECT_EQ(Items().size(), 2u);
    PowerUpManager::EventPowerUpEnded.Invoke(PowerUpStage::METEOR_SHOWER);
    Step();
    EXPECT_EQ(Items().size(), 2u) << "the end of a shower brings nothing";
    // With the 3.05 s before, this makes 7.05 s, just over the playing time of 7 s.
    StepSeconds(4.0f);
    EXPECT_EQ(meteors->CurrState(), TutorialBonusStage::END_GAME);
}

// The money-rain stage with that many coins tapped.
class MoneyStageTest : public BonusStageTest, public ::testing::WithParamInterface<int> {};

TEST_P(MoneyStageTest, NeedsSixCoinsAndEndsAtTheFirstPageClosed) {
    const int tapped = GetParam();
    auto* rain = BuildStage<TutorialMoneyRain>([](TutorialMoneyRain& s) {
        BonusData(s, 3.0f);
        s._PowerUpMoneyRain = std::make_shared<engine::Template>("PUItemMoneyRain");
    });
    GameStatus::EventCameraZoomOutEnded.Invoke();
    EXPECT_FALSE(Held(0)) << "the money rain holds no wave";
    StepSeconds(3.0f * kFade);
    Read();
    EXPECT_EQ(general->GetText(), "Catch it") << "only the first intro page";
    Read();
    ASSERT_EQ(rain->CurrState(), TutorialBonusStage::KILLING_MONSTERS);
    // Only the press event is raised, without a coin, so the script's own count is tested and no
    // coin has to be caught on the screen.
    for (int i = 0; i < tapped; ++i) Coin::EventCoinPressed.Invoke(nullptr);
    Kill(3); // kills do not count here
    StepSeconds(1.6f + 3.0f * kFade);
    // The count is filled into the localized success text.
    EXPECT_EQ(general->GetText(), tapped > 5 ? std::to_string(tapped) + " coins caught" : std::string("You lost"));
    Read();
    // One page closed is enough here, while the storm stage needs both of its result pages read.
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    EXPECT_EQ(status->MonstersPoints(), 0);
}

// The two values lie on either side of the bound: 5 coins still lose, 6 win and show "6 coins
// caught".
INSTANTIATE_TEST_SUITE_P(Coins, MoneyStageTest, ::testing::Values(5, 6));

} // namespace
