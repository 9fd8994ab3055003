/*
 * Drives the game status through the events of a stage (towers bought and sold, monsters killed or
 * at the path end, waves finished, restarts) and checks the resulting counters, money and timing.
 * Bare monsters and towers carry chosen numbers into the Ev handlers, which update the status
 * within the call. The end of the stage, the easing of the shown money and the speed toggle are
 * checked after a logic step instead. Expected values build on a stage that starts with 100 money
 * and 10 lives.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "debug/GubboBot2.h"
#include "engine/core/Log.h"
#include "monsters/Monster.h"
#include "monsters/RNS.h"
#include "tests/stage/StageFixture.h"
#include "towers/Tower.h"

using namespace stage_test;

namespace {

// What a listener saw of the game status when an event reached it.
struct Seen {
    // The starting values lie outside what the test expects, so a listener that was not reached
    // fails the comparison instead of matching by chance.
    int calls = 0;
    int lives = -1;
    float money = -1;
    float pending = -1;
    int kills = -1;
    int redMonsters = -1;
    int redTowers = -1;
    int gemPoints = -1;
    Level::EGameState state = Level::FADE_IN;
    float endDelay = -1;
};

// The braces fill Seen by position, so their order must match the order of its fields. A snapshot
// replaces the whole struct, which is why the caller passes in the old count plus one.
Seen Snapshot(int calls) {
    const GameStatus& s = *GameStatus::instance;
    return Seen{calls,
                s.CurrentLife(),
                s.CurrentMoney(),
                s.PendingCoinValue(),
                s.MonstersKilled(),
                s.GetNumMonsters(Monster::MONSTER_RED),
                s.NumTowers(Tower::TOWER_RED),
                s.GemsPoints(),
                Level::instance->StageState(),
                s.TimeToDrawEndMenu()};
}

// A monster and a tower that only carry the numbers a test gives them (no behaviour of their own).
class TestMonster : public Monster {
public:
    // The empty overrides keep the base class's own setup from running, so a test can step the
    // world with a monster that has nothing but its numbers.
    void Awake() override {}
    void Start() override {}
};
class TestTower : public Tower {
public:
    void Awake() override {}
    void Start() override {}
    // The price of level 0 (the tower's value while it stands unupgraded) and its total cost.
    void SetTowerValue(int value) { TowerCost = {value}; }
    // Buying charges the level 0 price, while a sale is refunded from the total cost, so the two
    // are set separately. A tower left at total cost 0 can be bought but brings nothing back.
    void SetTotalCost(int total) { m_PrivateData.m_nTotalCost = total; }
};

} // namespace

class GameStatusTest : public StageTest {
protected:
    // Armour defaults to 1, a monster still alive; with 0 its gems cost no life at the path end.
    Monster* MakeMonster(Monster::EMonsterType type, float money = 0.0f, int gems = 0, float armor = 1.0f) {
        Monster* m = world.CreateGameObject("Monster")->AddComponent<TestMonster>();
        m->MonsterType = type;
        m->SetMonsterDestroyMoney(money);
        m->SetNumHoldingGems(gems);
        m->SetDestArmor(armor);
        return m;
    }
    Tower* MakeTower(Tower::ETowerType type, int value, int totalCost = 0) {
        TestTower* t = world.CreateGameObject("Tower")->AddComponent<TestTower>();
        t->SetTowerType(type);
        t->SetTowerValue(value);
        t->SetTotalCost(totalCost);
        return t;
    }
    // Steps until the results show; the number of frames it took, or -1.
    int FramesUntilResults(int maxFrames) {
        // The step comes before the look, so results that show in the first frame return 1.
        for (int i = 1; i <= maxFrames; ++i) {
            world.Step(kFrame);
            if (gui->IsEndGameMenuVisible()) return i;
        }
        return -1;
    }
};

TEST_F(GameStatusTest, ListenersSeeTheNumbersAlreadyUpdated) {
    engine::LogCapture cap; // the stage has no coin template: money stays pending, with an error
    BuildStage();
    level->SetStageState(Level::MODE_NORMAL);
    // Each listener copies the status while the event is being raised. A handler that raised its
    // event before updating the counters would leave old numbers in the copy, even though the
    // status looked right afterwards.
    Seen bought, sold, created, killed, reached, destroyed, ended;
    GameStatus::EventTowerBought +=
        engine::Callback<Tower*>::Bind(this, [&](Tower*) { bought = Snapshot(bought.calls + 1); });
    GameStatus::EventTowerSold +=
        engine::Callback<Tower*>::Bind(this, [&](Tower*) { sold = Snapshot(sold.calls + 1); });
    GameStatus::EventMonsterCreated +=
        engine::Callback<Monster*>::Bind(this, [&](Monster*) { created = Snapshot(created.calls + 1); });
    GameStatus::EventMonsterKilled +=
        engine::Callback<Monster*>::Bind(this, [&](Monster*) { killed = Snapshot(killed.calls + 1); });
    GameStatus::EventMonsterReachedEndPath +=
        engine::Callback<Monster*>::Bind(this, [&](Monster*) { reached = Snapshot(reached.calls + 1); });
    GameStatus::EventWaveDestroid +=
        engine::Callback<Wave*>::Bind(this, [&](Wave*) { destroyed = Snapshot(destroyed.calls + 1); });
    GameStatus::EventGameEnded += engine::Callback<>::Bind(this, [&] { ended = Snapshot(ended.calls + 1); });

    status->EvBuyTower(MakeTower(Tower::TOWER_RED, 40, 40));
    EXPECT_EQ(bought.calls, 1);
    EXPECT_FLOAT_EQ(bought.money, 60.0f);
    EXPECT_EQ(bought.redTowers, 1);

    // This is another tower of the same colour: the count goes by type, so it returns from 1 to 0.
    // The total cost of 40 refunds 30.
    status->EvSellTower(MakeTower(Tower::TOWER_RED, 40, 40));
    EXPECT_EQ(sold.redTowers, 0);
    EXPECT_FLOAT_EQ(sold.pending, 30.0f);

    Monster* red = MakeMonster(Monster::MONSTER_RED, 5.0f);
    status->EvCreateMonster(red);
    EXPECT_EQ(created.redMonsters, 1);
    status->EvKillMonster(red);
    EXPECT_EQ(killed.kills, 1);
    EXPECT_EQ(killed.redMonsters, 0);

    // The red monster and the carrier make two; the carrier leaving makes one. Its 2 gems take the
    // lives from 10 to 8.
    status->EvCreateMonster(red);
    Monster* carrier = MakeMonster(Monster::MONSTER_RED, 0.0f, 2);
    status->EvCreateMonster(carrier);
    status->EvMonsterReachEndPath(carrier);
    EXPECT_EQ(reached.lives, 8);
    EXPECT_EQ(reached.redMonsters, 1);

    Wave* wave = world.CreateGameObject("Wave")->AddComponent<TestWave>();
    status->EvWaveDestroid(wave);
    // A finished wave gives ten gem points for each life left, here 8 x 10.
    EXPECT_EQ(destroyed.gemPoints, 80);

    // Nine gems against 8 lives would give -1, so the count has to stop at 0. The end is noticed
    // by the test in the next step, and a lost stage has no wait before its results.
    status->EvMonsterReachEndPath(MakeMonster(Monster::MONSTER_BLUE, 0.0f, 9));
    world.Step(kFrame);
    EXPECT_EQ(ended.calls, 1);
    EXPECT_EQ(ended.state, Level::END_GAME);
    EXPECT_EQ(ended.lives, 0) << "never below 0";
    EXPECT_FLOAT_EQ(ended.endDelay, 0.0f);
}

TEST_F(GameStatusTest, SaleRefundIsRoundedToTensHalvesUp) {
    engine::LogCapture cap; // no coin template: the refunds stay pending
    BuildStage();
    // The refunds fit three quarters of the total cost, rounded to tens: 150 gives 112.5 and so
    // 110, 170 gives 127.5 and so 130, 60 gives 45 and so 50, and 13 gives 9.75 and so 10.
    const std::pair<int, int> rows[] = {{150, 110}, {170, 130}, {60, 50}, {0, 0}, {13, 10}};
    for (const auto& [cost, refund] : rows) {
        // Refunds pile up as pending money from row to row, so only the difference belongs to this
        // row.
        const float before = status->PendingCoinValue();
        status->EvSellTower(MakeTower(Tower::TOWER_BLUE, 0, cost));
        EXPECT_FLOAT_EQ(status->PendingCoinValue() - before, static_cast<float>(refund)) << "total cost " << cost;
    }
}

TEST_F(GameStatusTest, MoneyBelowTheSmallestCoinWaitsForTheNextKill) {
    BuildOptions o;
    o.withCoinTemplate = true;
    BuildStage(o);
    engine::GameObject* pathObject = world.CreateGameObject("Path");
    world.CreateGameObject("P0", pathObject->transform())->transform()->SetPosition(engine::Vector3(0, 0, 0));
    world.CreateGameObject("P1", pathObject->transform())->transform()->SetPosition(engine::Vector3(10, 0, 0));
    RNS* path = pathObject->AddComponent<RNS>();

    // Six is less than the smallest coin of 10, so nothing is dropped and the amount waits. This
    // monster therefore gets by without a path.
    Monster* first = MakeMonster(Monster::MONSTER_RED, 6.0f);
    status->EvKillMonster(first);
    EXPECT_FLOAT_EQ(status->PendingCoinValue(), 6.0f);
    EXPECT_EQ(coinsParent->transform()->childCount(), 0);

    Monster* second = MakeMonster(Monster::MONSTER_RED, 27.0f);
    // The second kill brings 6 + 27 = 33 pending and does drop coins, so this monster is placed
    // halfway along a path first.
    second->SetSpline(path);
    second->SetSplinePos(0.5f);
    second->SetGOPowerUp(std::make_shared<engine::Template>("StageCoin")); // any template will do as an item
    status->EvKillMonster(second);
    EXPECT_FLOAT_EQ(status->PendingCoinValue(), 3.0f) << "33 pending: three coins of 10, 3 waits";
    int money = 0;
    for (engine::Transform* c : coinsParent->transform()->children())
        money += static_cast<int>(c->gameObject()->GetComponent<Coin>()->Money());
    EXPECT_EQ(money, 30);
    EXPECT_EQ(coins->_PowerUpsParent->transform()->childCount(), 1) << "the carried item is thrown out and kept";
}

TEST_F(GameStatusTest, MonsterAtThePathEndCostsALifePerCarriedGem) {
    struct Row {
        int lives;
        int gems;
        float armor;
        int expected;
    };
    // Carrying no gems or having armour 0 costs nothing, and 4 gems against 2 lives stop at 0.
    const Row rows[] = {{5, 2, 1.0f, 3}, {5, 0, 1.0f, 5}, {5, 2, 0.0f, 5}, {2, 4, 1.0f, 0}};
    BuildStage();
    for (const Row& r : rows) {
        // The restart brings the lives back to 10. A first monster carrying 10 - lives gems then
        // lowers them to the row's start, for example 5 gems for 5 lives, before the monster under
        // test arrives.
        status->RestartStage();
        status->EvMonsterReachEndPath(MakeMonster(Monster::MONSTER_RED, 0.0f, r.lives == 10 ? 0 : 10 - r.lives));
        ASSERT_EQ(status->CurrentLife(), r.lives);
        status->EvMonsterReachEndPath(MakeMonster(Monster::MONSTER_BLUE, 0.0f, r.gems, r.armor));
        EXPECT_EQ(status->CurrentLife(), r.expected) << r.gems << " gems, armour " << r.armor;
    }
}

TEST_F(GameStatusTest, LostStageShowsResultsAtOnceAndWonStageAfterFourLogicSeconds) {
    BuildStage();
    level->SetStageState(Level::MODE_NORMAL);
    status->EvMonsterReachEndPath(MakeMonster(Monster::MONSTER_RED, 0.0f, 10));
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
    world.Step(kFrame); // the end test
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    EXPECT_FALSE(gui->IsEndGameMenuVisible());
    world.Step(kFrame); // EndGame at the next logic step
    EXPECT_TRUE(gui->IsEndGameMenuVisible());
    EXPECT_EQ(status->NumLost(), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "sound 19"), 1) << "STAGE_LOST played once";

    // A restart, then a win: every wave out and no monster left.
    DialogEndGame::EventBtnRestartPressed.Invoke();
    EXPECT_FALSE(gui->IsEndGameMenuVisible());
    waves->allEmitted = true;
    world.Step(kFrame);
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    EXPECT_FLOAT_EQ(status->TimeToDrawEndMenu(), GameStatus::TIME_BEFORE_DRAW_END_MENU);
    EXPECT_EQ(status->NumLost(), 0);
    // Four logic seconds at 60 frames a second make 240 frames; the bounds leave two more for
    // rounding in the countdown and for the step that opens the results.
    const int frames = FramesUntilResults(400);
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 242);

    // Fast forward shortens the wait in real time: at factor 4 a quarter of the frames.
    DialogEndGame::EventBtnRestartPressed.Invoke();
    // The factor is set after the restart because the ending put it back to 1. allEmitted is still
    // true, so the next step wins again. The wait should take 240 / 4 = 60 frames; 59 is allowed
    // because sub-steps left in the detecting frame can already count towards it.
    LogicManager::SetSpeedUp(4);
    world.Step(kFrame);
    const int fastFrames = FramesUntilResults(400);
    EXPECT_GE(fastFrames, 59);
    EXPECT_LE(fastFrames, 62);
}

TEST_F(GameStatusTest, BotRetryFrameRunsTheStageEndOnceAndRestartsAfterTheFrame) {
    BuildStage();
    status->EnableBot(true, false, false);
    ASSERT_NE(status->COGubboBot(), nullptr);
    level->SetStageState(Level::MODE_NORMAL);
    LogicManager::SetSpeedUp(8);
    world.Step(kFrame);
    // With 3 kills, a second run of EndGame in the remaining sub-steps would show up as a lifetime
    // total of 6.
    status->m_PrivateData.m_nMonstersKilled = 3;
    status->EvMonsterReachEndPath(MakeMonster(Monster::MONSTER_RED, 0.0f, 10));
    g_calls.clear();
    world.Step(kFrame); // eight sub-steps: the end test, EndGame, then six more; the restart after

    EXPECT_EQ(status->COGubboBot()->TotalNumTries(), 1);
    EXPECT_EQ(status->COGubboBot()->PrevSpeed(), 8);
    EXPECT_EQ(SecureInt("ox.KW.Monster.KilledScores"), 3) << "lifetime totals counted once";
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "sound 19"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "results"), 0) << "no results on a retry";
    EXPECT_EQ(g_calls.back(), "first wave") << "restarted at the end of the frame";
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
    EXPECT_EQ(status->CurrentLife(), 10);
    EXPECT_EQ(LogicManager::speedUp(), 8) << "the restart keeps the speed factor";
}

TEST_F(GameStatusTest, WaveScoresRoundHalvesToEvenAndTimePointsTruncate) {
    BuildStage();
    TestWave* wave = world.CreateGameObject("Wave")->AddComponent<TestWave>();
    // The first four values are exact in binary, so their products are true halves: 62.5 goes to
    // 62, 87.5 to 88, 12.5 to 12 and 37.5 to 38. The float 0.7 lies just below 0.7, so cutting off
    // instead of rounding would give 69.
    const std::pair<float, int> monsterRows[] = {{0.625f, 62}, {0.875f, 88}, {0.125f, 12}, {0.375f, 38}, {0.7f, 70}};
    for (const auto& [percent, points] : monsterRows) {
        const int before = status->MonstersPoints();
        wave->percentKilled = percent;
        status->EvWaveDestroid(wave);
        EXPECT_EQ(status->MonstersPoints() - before, points) << "percent killed " << percent;
    }
    // Five waves ended with all 10 lives, at ten points a life.
    EXPECT_EQ(status->GemsPoints(), 5 * 10 * 10);

    // Time points are ten per second left with the fraction cut off: 1.59 s gives 15.9 and so 15,
    // and 0.09 s gives 0.9 and so 0.
    const std::pair<float, int> timeRows[] = {{1.59f, 15}, {0.09f, 0}, {3.0f, 30}};
    for (const auto& [left, points] : timeRows) {
        const int before = status->TimePoints();
        wave->enteringTime = left;
        Wave::EventForcedToEmitt.Invoke(wave);
        EXPECT_EQ(status->TimePoints() - before, points) << left << " s left";
    }
}

TEST_F(GameStatusTest, TowersSleepWhenTheLastMonsterOfAColourGoesAndWakeForTheFirst) {
    BuildStage();
    Monster* a = MakeMonster(Monster::MONSTER_RED);
    Monster* b = MakeMonster(Monster::MONSTER_RED);
    g_calls.clear();
    status->EvCreateMonster(a);
    status->EvCreateMonster(b);
    status->EvKillMonster(a);
    status->EvMonsterReachEndPath(b);
    // Four events make just two calls: the second arrival and the first departure leave one
    // monster or more of the colour, so the towers are not told again. The last monster leaves by
    // the path end rather than by a kill, and that has to count too.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"towers wake", "towers sleep"}));
}

TEST_F(GameStatusTest, TowerOfAnUnknownTypeIsLoggedAndStillReported) {
    BuildStage();
    engine::LogCapture cap;
    int raised = 0;
    GameStatus::EventTowerBought += engine::Callback<Tower*>::Bind(this, [&](Tower*) { ++raised; });
    // The type is outside the known colours, so no counter may take it, yet the price of 30 is
    // still paid from the 100.
    status->EvBuyTower(MakeTower(static_cast<Tower::ETowerType>(5), 30));
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Trzebab dodac obsluge tej wiezyczki"), 1);
    EXPECT_EQ(raised, 1) << "the event is raised anyway";
    EXPECT_FLOAT_EQ(status->CurrentMoney(), 70.0f);
    for (int type = 0; type < GameStatus::m_nMaxTypeTowers; ++type) EXPECT_EQ(status->NumTowers(type), 0);
}

TEST_F(GameStatusTest, RestartBringsBackTheStartValuesAndKeepsWhatItShould) {
    BuildStage();
    Console* console = world.CreateGameObject("Console")->AddComponent<Console>();
    world.Step(kFrame); // the console starts with its switches off
    // Pending coin money and the number of losses are set to non-zero values because a restart
    // must keep them, unlike the points, the tower count and the money.
    status->m_PrivateData.m_fCoinValue = 7.0f;
    status->SetNumLost(2);
    status->SetMonstersPoints(40);
    status->EvBuyTower(MakeTower(Tower::TOWER_RED, 90));
    ASSERT_FLOAT_EQ(status->CurrentMoney(), 10.0f);

    const struct {
        bool casual;
        bool extra;
        float money;
    } rows[] = {{false, false, 100.0f}, {true, false, 200.0f}, {true, true, 10200.0f}, {false, true, 10100.0f}};
    // The order of the rows matters: the last one leaves 10100 money, which the easing check below
    // uses as its target.
    for (const auto& r : rows) {
        console->_CasualMode = r.casual;
        console->_AddExtraMoney = r.extra;
        // Setting the fields is not enough; the switches are applied first, and the restart then
        // computes the start money: 100, or 200 in casual mode, plus 10000 with extra money.
        console->ApplySwitches();
        status->RestartStage();
        EXPECT_FLOAT_EQ(status->CurrentMoney(), r.money);
    }
    EXPECT_EQ(status->CurrentLife(), 10);
    EXPECT_EQ(status->MonstersPoints(), 0);
    EXPECT_EQ(status->NumTowers(Tower::TOWER_RED), 0);
    EXPECT_FLOAT_EQ(status->PendingCoinValue(), 7.0f);
    EXPECT_EQ(status->NumLost(), 2);

    // The shown money eases from where it stood (100: nothing eased outside play) by a tenth a step.
    level->SetStageState(Level::MODE_NORMAL);
    EXPECT_FLOAT_EQ(status->DestMoney(), 100.0f);
    world.Step(kFrame);
    // A step covers a tenth of the remaining gap, 10100 - 100 = 10000, so the shown money reaches
    // 1100. The check after it asks for exact equality, so the easing has to arrive and not merely
    // come close.
    EXPECT_FLOAT_EQ(status->DestMoney(), 100.0f + 10000.0f * 0.1f);
    EXPECT_TRUE(StepUntil([&] { return status->DestMoney() == status->CurrentMoney(); }, 200));
}

TEST_F(GameStatusTest, FastForwardToggleSwitchesBetweenOneAndTheFactor) {
    BuildStage();
    // The factor is capped, so 150 is stored as 99.
    status->SetSpeedUp(150);
    EXPECT_EQ(status->SpeedUp(), 99);
    status->SetSpeedUp(3);
    // The return value tells whether fast forward is now on. The factor in LogicManager is read
    // after a step, first 3 and then 1 again.
    EXPECT_TRUE(status->ButtonPlayPressed());
    world.Step(kFrame);
    EXPECT_EQ(LogicManager::speedUp(), 3);
    EXPECT_FALSE(status->ButtonPlayPressed());
    world.Step(kFrame);
    EXPECT_EQ(LogicManager::speedUp(), 1);
}
