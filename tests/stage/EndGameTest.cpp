/*
 * Checks what the end of a stage computes, stores and reports: final score, best-score and gem
 * records, stage state, leaderboard values and analytics events. A test builds the stage, presets
 * secure preferences, loads known points into the game status, and then calls the end or recording
 * method directly or lets logic steps reach the end. Results are read back through the status
 * getters, the preference store, the cached leaderboard scores and the call log g_calls. Store and
 * log outlive a single ending, so the table tests wipe the store before each row, and the log is
 * emptied after setup where calls are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "services/OXEtceteraWrapper.h"
#include "services/OXGameCenterWrapper.h"
#include "stage/GameStatusBonusStage.h"
#include "stage/GameStatusChristmas.h"
#include "stage/GameStatusEndless.h"
#include "stage/GameStatusTutorial.h"
#include "tests/stage/StageFixture.h"

using namespace stage_test;

class EndGameTest : public StageTest {
protected:
    // Replaces the stage's game status by a new one of the form GS, started.
    template <class GS>
    GameStatus* ReplaceStatus() {
        // The old status is destroyed at once, so it is gone before the new component wakes;
        // GameStatus is reached through one static instance, and two of them must not compete for
        // it.
        if (status) world.DestroyImmediate(status->gameObject());
        GameStatus* s = world.CreateGameObject("GameStatus")->AddComponent<GS>();
        status = s;
        // One step lets the new component start before a test writes to it; values set earlier
        // could be overwritten by its start values.
        world.Step(kFrame);
        return s;
    }
    // The result of the worked example: towers worth 1000, 250 money, 80 gem points, 300 monster
    // points, 15 time points, 8 of 10 lives; 12 kills and 7 tapped coins.
    void SetUpExample(GameStatus* s) {
        // The parts go in unscaled, because EndGame applies the lives factor. With 8 of 10 lives,
        // 250 money gives 200, 80 gem points 64, 300 monster points 240 and 15 time points 12;
        // towers worth 1000 give 720, which is 0.8 of 900. The sum is 1236, the total that recurs
        // below.
        towers->value = 1000.0f;
        s->SetCurrentMoney(250.0f);
        s->SetGemsPoints(80);
        s->SetMonstersPoints(300);
        s->SetTimePoints(15);
        s->m_PrivateData.m_nCurrentLife = 8;
        s->m_PrivateData.m_nMonstersKilled = 12;
        s->m_PrivateData.m_nCollectedCoins = 7;
    }
    bool Called(const std::string& call) const {
        return std::find(g_calls.begin(), g_calls.end(), call) != g_calls.end();
    }
    long long Reported(const std::string& leaderboard) {
        const auto& scores = OXGameCenterWrapper::singleton()->CachedScores();
        const auto it = scores.find(leaderboard);
        // The -1 tells a leaderboard that was never reported from one that holds a score of 0.
        return it == scores.end() ? -1 : it->second;
    }
};

TEST_F(EndGameTest, FinalScoreScalesEveryPartByTheLivesKeptAndTheFinishedGames) {
    BuildStage();
    // Finished games raise the multiplier up to a limit: 0 gives 1236 x 1, 1 gives x 2, 3 gives x
    // 4, and 7 still gives x 4.
    const std::pair<int, int> rows[] = {{0, 1236}, {1, 2472}, {3, 4944}, {7, 4944}};
    for (const auto& [finished, total] : rows) {
        SCOPED_TRACE("finished " + std::to_string(finished) + " times");
        // Wiping the store makes HiScore depend on this row alone. The finished count has to be
        // written after the wipe, and it is in place before the new status starts.
        engine::Preferences::Get().DeleteAll();
        PlayerPrefsWrapper::SetIntSecure("NumFinishedGame", finished);
        GameStatus* s = ReplaceStatus<GameStatus>();
        SetUpExample(s);
        s->EndGame();
        const int k = std::min(finished, 3) + 1;
        EXPECT_EQ(s->TowersPoints(), 720 * k);
        EXPECT_EQ(s->CoinsPoints(), 200 * k);
        EXPECT_EQ(s->GemsPoints(), 64 * k);
        EXPECT_EQ(s->MonstersPoints(), 240 * k);
        EXPECT_EQ(s->TimePoints(), 12 * k);
        EXPECT_EQ(s->TotalPoints(), total);
        EXPECT_EQ(s->HiScore(), total);
    }
}

TEST_F(EndGameTest, ScorePartsRoundHalvesToEven) {
    GameStatus* s = BuildStage();
    s->m_PrivateData.m_nCurrentLife = 5; // half the lives: 5 gives 2.5, 7 gives 3.5, 1 gives 0.5
    s->SetCurrentMoney(0.0f);
    s->SetGemsPoints(5);
    s->SetMonstersPoints(7);
    s->SetTimePoints(1);
    s->EndGame();
    // Rounding halves up would give 3, 4 and 1, so the gem and time parts are the ones that tell
    // the two ways of rounding apart.
    EXPECT_EQ(s->GemsPoints(), 2);
    EXPECT_EQ(s->MonstersPoints(), 4);
    EXPECT_EQ(s->TimePoints(), 0);
}

TEST_F(EndGameTest, StageFormsDifferInWhatTheirEndRecords) {
    struct Row {
        const char* form;
        // A member-function pointer lets a row choose an instantiation of ReplaceStatus; the loop
        // calls it on the running fixture.
        GameStatus* (EndGameTest::*make)();
        int lives;
        bool recordsStatus; // the win's unlocks and status ran
        int gemHiScore;     // stage + "GemHiScore" afterwards
        int justUnlocked;   // "JustUnlockedGems" afterwards (9 before)
        int hiScore;        // stage + "HiScore" afterwards
        bool finishedStage; // the achievements judged the stage
        int killedTotal;    // "ox.KW.Monster.KilledScores" afterwards
        bool lostSound;
        bool bonusLayout;
        bool tutorialLayout;
    };
    using T = EndGameTest;
    // The scores follow from the example's 1236. The bonus form drops the gem part: 1236 - 64 =
    // 1172. The endless form drops the lives factor too, 900 + 250 + 300 + 15 = 1465, so it scores
    // even with 0 lives. A 9 for the just unlocked gems means the ending left that key alone,
    // while 0 or 8 means it was written.
    const Row rows[] = {
        {"common, won", &T::ReplaceStatus<GameStatus>, 8, true, 8, 8, 1236, true, 12, false, false, false},
        {"common, lost", &T::ReplaceStatus<GameStatus>, 0, false, 0, 9, 0, false, 12, true, false, false},
        {"bonus", &T::ReplaceStatus<GameStatusBonusStage>, 8, true, 0, 0, 1172, true, 0, false, true, false},
        {"bonus, no lives", &T::ReplaceStatus<GameStatusBonusStage>, 0, true, 0, 0, 0, true, 0, false, true, false},
        {"Christmas, won", &T::ReplaceStatus<GameStatusChristmas>, 8, true, 0, 0, 1236, true, 12, false, false, false},
        {"Christmas, lost", &T::ReplaceStatus<GameStatusChristmas>, 0, false, 0, 9, 0, false, 12, true, false, false},
        {"endless", &T::ReplaceStatus<GameStatusEndless>, 0, true, 0, 0, 1465, true, 0, false, true, false},
        {"tutorial, won", &T::ReplaceStatus<GameStatusTutorial>, 8, true, 0, 0, 0, false, 0, false, false, true},
        {"tutorial, lost", &T::ReplaceStatus<GameStatusTutorial>, 0, false, 0, 9, 0, false, 0, true, false, true},
    };
    BuildStage();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.form);
        ResetClassState();
        gui->HideEndGameMenu();
        engine::Preferences::Get().DeleteAll();
        // Starting from the completed state, a win with 8 lives leaves the state as it is, so one
        // check serves won and lost rows alike.
        PlayerPrefsWrapper::SetIntSecure("Stage1.1State", PlanetStageIcon::STAGE_STATE_COMPLETED);
        PlayerPrefsWrapper::SetIntSecure("JustUnlockedGems", 9);
        GameStatus* s = (this->*r.make)();
        SetUpExample(s);
        // The row's lives must follow SetUpExample, which writes 8. The log is emptied last, so
        // that it holds only what EndGame calls.
        s->m_PrivateData.m_nCurrentLife = r.lives;
        g_calls.clear();
        s->EndGame();

        EXPECT_EQ(SecureInt("UnlockBtnHiScore") == 1, r.recordsStatus);
        EXPECT_EQ(SecureInt("Stage1.1State"), PlanetStageIcon::STAGE_STATE_COMPLETED);
        EXPECT_EQ(SecureInt("Stage1.1GemHiScore"), r.gemHiScore);
        EXPECT_EQ(SecureInt("JustUnlockedGems"), r.justUnlocked);
        EXPECT_EQ(SecureInt("Stage1.1HiScore"), r.hiScore);
        EXPECT_EQ(Called("finished stage"), r.finishedStage);
        EXPECT_EQ(SecureInt("ox.KW.Monster.KilledScores"), r.killedTotal);
        EXPECT_EQ(Called("sound 19"), r.lostSound);
        EXPECT_EQ(DialogEndGame::IsBonusStage(), r.bonusLayout);
        EXPECT_EQ(DialogEndGame::IsTutorial(), r.tutorialLayout);
        EXPECT_TRUE(Called("results"));
        EXPECT_TRUE(Called("earthquake off"));
        EXPECT_EQ(LogicManager::speedUp(), 1);
    }
}

TEST_F(EndGameTest, EasyModeScoresNothingButKeepsTheStatusAndGemRecord) {
    GameStatus* s = BuildStage();
    PlayerPrefsWrapper::SetIntSecure("Stage1.1HiScore", 500);
    SetUpExample(s);
    // Easy mode brings the total to 0, so the stored 500 stays the best and is also written as the
    // previous best. The gem record still follows the 8 lives left.
    s->SetEasyModeEnabled(true);
    s->EndGame();
    EXPECT_EQ(s->TotalPoints(), 0);
    EXPECT_EQ(SecureInt("Stage1.1HiScore"), 500);
    EXPECT_EQ(SecureInt("Stage1.1PrevHiScore"), 500);
    EXPECT_EQ(SecureInt("Stage1.1GemHiScore"), 8);
    EXPECT_EQ(Reported("ox.KW.Stage1.1"), 500) << "the stored best is reported again";
}

TEST_F(EndGameTest, RecordsAreWrittenUnderTheStageFileName) {
    GameStatus* s = BuildStage();
    // Totals across stages grow by the improvement, not by the whole result: the global score by
    // 1236 - 1000 = 236 to 3236, the gem total by 8 - 6 = 2 to 22. Kills and coins are plain sums,
    // 0 + 12 and 100 + 7.
    PlayerPrefsWrapper::SetIntSecure("Stage1.1HiScore", 1000);
    PlayerPrefsWrapper::SetIntSecure("Stage1.1GemHiScore", 6);
    PlayerPrefsWrapper::SetIntSecure("ox.KW.Rank.GlobalScores", 3000);
    PlayerPrefsWrapper::SetIntSecure("TotalGemHiScore", 20);
    PlayerPrefsWrapper::SetIntSecure("ox.KW.Collected.CoinsScores", 100);
    PlayerPrefsWrapper::SetIntSecure("Stage1.1State", PlanetStageIcon::STAGE_STATE_AVAILABLE);
    SetUpExample(s);
    s->EndGame();

    EXPECT_EQ(SecureInt("Stage1.1HiScore"), 1236);
    EXPECT_EQ(SecureInt("Stage1.1PrevHiScore"), 1000);
    EXPECT_EQ(s->PrevHiScore(), 1000);
    EXPECT_EQ(SecureInt("ox.KW.Rank.GlobalScores"), 3236);
    EXPECT_EQ(Reported("ox.KW.Rank.Global"), 3236);
    EXPECT_EQ(Reported("ox.KW.Stage1.1"), 1236);
    EXPECT_EQ(SecureInt("Stage1.1GemHiScore"), 8);
    EXPECT_EQ(SecureInt("TotalGemHiScore"), 22);
    EXPECT_EQ(s->JustUnlockedGems(), 2);
    EXPECT_EQ(SecureInt("Stage1.1State"), PlanetStageIcon::STAGE_STATE_COMPLETED);
    EXPECT_EQ(SecureInt("Stage1.1StageJustFinished"), 1);
    EXPECT_EQ(SecureInt("ox.KW.Monster.KilledScores"), 12);
    EXPECT_EQ(SecureInt("ox.KW.Collected.CoinsScores"), 107);
    EXPECT_EQ(Reported("ox.KW.Collected.Coins"), 107);
    EXPECT_EQ(SecureInt("UnlockBtnHiScore"), 1);
    EXPECT_EQ(SecureInt("DurevuridoIcon2_MonRN"), 1);

    // A later, lower score keeps the best and stores it as the previous best.
    s->RestartStage();
    s->SetHiScore(900);
    EXPECT_EQ(SecureInt("Stage1.1HiScore"), 1236);
    EXPECT_EQ(SecureInt("Stage1.1PrevHiScore"), 1236);
    EXPECT_EQ(SecureInt("ox.KW.Rank.GlobalScores"), 3236);
    EXPECT_EQ(Reported("ox.KW.Stage1.1"), 1236);
}

TEST_F(EndGameTest, BonusStageKeepsThePreviousBestThroughItsTwoRecordings) {
    GameStatusBonusStage* s = BuildStage<GameStatusBonusStage>();
    level->SetIsBonusStage(true);
    level->SetStageState(Level::MODE_NORMAL);
    PlayerPrefsWrapper::SetIntSecure("Stage1.1HiScore", 300);
    s->SetMonstersPoints(500);
    s->SetCurrentMoney(0.0f);
    // This call records the 500 at once, and EndGame records it again one step later. The second
    // recording finds 500 already stored as the best, yet the previous best has to stay 300.
    s->EvEndBonusStage();
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    EXPECT_EQ(SecureInt("Stage1.1HiScore"), 500);
    EXPECT_EQ(Reported("ox.KW.Stage1.1"), -1) << "a bonus stage has no leaderboard of its own";
    world.Step(kFrame); // its EndGame at the next logic step
    EXPECT_TRUE(gui->IsEndGameMenuVisible());
    EXPECT_EQ(SecureInt("Stage1.1PrevHiScore"), 300);
    EXPECT_EQ(SecureInt("Stage1.1State"), PlanetStageIcon::STAGE_STATE_COMPLETED);
    EXPECT_EQ(SecureInt("JustUnlockedGems"), 0);
}

TEST_F(EndGameTest, WinTurnsTheStageStatusPerfectOnlyWithoutLostLives) {
    struct Row {
        int before;
        int lives;
        bool bonus;
        int after;
        int justFinished;
        int perfectCount;
    };
    using S = PlanetStageIcon;
    // Perfect needs all 10 lives outside a bonus stage, and a later win with 7 lives does not take
    // it back. The just-finished flag is 1 when the state rises, also from completed to perfect;
    // the perfect count grows only on entering the perfect state, so repeating a perfect win
    // leaves both at 0.
    const Row rows[] = {
        {S::STAGE_STATE_AVAILABLE, 10, false, S::STAGE_STATE_PERFECT, 1, 1},
        {S::STAGE_STATE_COMPLETED, 10, false, S::STAGE_STATE_PERFECT, 1, 1},
        {S::STAGE_STATE_AVAILABLE, 7, false, S::STAGE_STATE_COMPLETED, 1, 0},
        {S::STAGE_STATE_COMPLETED, 7, false, S::STAGE_STATE_COMPLETED, 0, 0},
        {S::STAGE_STATE_PERFECT, 7, false, S::STAGE_STATE_PERFECT, 0, 0},
        {S::STAGE_STATE_PERFECT, 10, false, S::STAGE_STATE_PERFECT, 0, 0},
        {S::STAGE_STATE_AVAILABLE, 10, true, S::STAGE_STATE_COMPLETED, 1, 0},
    };
    BuildOptions o;
    o.stageName = "Stage1.2";
    BuildStage(o);
    for (const Row& r : rows) {
        SCOPED_TRACE("from " + std::to_string(r.before) + " with " + std::to_string(r.lives) + " lives" +
                     (r.bonus ? " (bonus)" : ""));
        engine::Preferences::Get().DeleteAll();
        PlayerPrefsWrapper::SetIntSecure("Stage1.2State", r.before);
        // Comparing only the change keeps requests counted in earlier rows out of the result. A
        // win with full lives outside a bonus stage asks once, even when the stage was perfect
        // before.
        const int reviews = OXEtceteraWrapper::NumReviewRequests();
        level->SetIsBonusStage(r.bonus);
        status->m_PrivateData.m_nCurrentLife = r.lives;
        level->UpdateStageStatus();
        EXPECT_EQ(SecureInt("Stage1.2State"), r.after);
        EXPECT_EQ(SecureInt("Stage1.2StageJustFinished"), r.justFinished);
        EXPECT_EQ(SecureInt("NumPerfectLevels"), r.perfectCount);
        EXPECT_EQ(SecureInt("DurevuridoIcon9_MonRS"), r.before == S::STAGE_STATE_PERFECT ? 0 : 1);
        EXPECT_EQ(OXEtceteraWrapper::NumReviewRequests() - reviews, r.lives == 10 && !r.bonus ? 1 : 0);
    }
}

TEST_F(EndGameTest, FirstWinSendsTheAnalyticsEventsAndLaterWinsNone) {
    BuildStage();
    level->SetStageState(Level::MODE_NORMAL);
    // With every wave out and no monster alive the stage is won, so one step is enough to detect
    // the end and send the events, without waiting for the results.
    waves->allEmitted = true;
    PlayerPrefsWrapper::SetIntSecure("Stage1.1State", PlanetStageIcon::STAGE_STATE_AVAILABLE);
    world.Step(kFrame);
    // A wrong count has to stop the test here, because the next lines index into the list.
    ASSERT_EQ(AnalyticsService::Events().size(), 2u);
    EXPECT_EQ(AnalyticsService::Events()[0].name, "Level Completed Stage1.1");
    EXPECT_EQ(AnalyticsService::Events()[1].name, "Level Completed");
    EXPECT_EQ(AnalyticsService::Events()[1].parameters.at("level"), "Stage1.1");

    // The restart puts the stage back into play while allEmitted stays true, so the next step wins
    // again. The state is now completed beforehand, and the list stays at two.
    DialogEndGame::EventBtnRestartPressed.Invoke();
    PlayerPrefsWrapper::SetIntSecure("Stage1.1State", PlanetStageIcon::STAGE_STATE_COMPLETED);
    world.Step(kFrame);
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    EXPECT_EQ(AnalyticsService::Events().size(), 2u);
}

// A won stage the stage table does not hold still ends: records under its file name, the managers
// stopped, the results shown; what needs a stage number is skipped with a logged error.
TEST_F(EndGameTest, WonStageMissingFromTheStageTableStillEnds) {
    BuildOptions o;
    o.stageName = "Stage9.9";
    engine::LogCapture log;
    GameStatus* s = BuildStage(o);
    // Number 0 is what a stage outside the table gets; without this check the test could pass on
    // the ordinary path.
    ASSERT_EQ(level->StageNr(), 0);
    SetUpExample(s);
    g_calls.clear();
    // Errors logged while the stage was built are dropped, so the single error counted at the end
    // comes from EndGame.
    log.Clear();
    ASSERT_NO_THROW(s->EndGame());
    EXPECT_EQ(SecureInt("Stage9.9HiScore"), 1236);
    EXPECT_EQ(SecureInt("Stage9.9State"), PlanetStageIcon::STAGE_STATE_COMPLETED);
    for (const char* call : {"coins end", "pool end", "waves end", "towers end", "monsters end", "results"})
        EXPECT_TRUE(Called(call)) << call;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Stage9.9"), 1);
}
