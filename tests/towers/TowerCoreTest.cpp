/*
 * Checks a tower's life on a small test stage, from placing and building through upgrades and
 * sleep to its sale, and the refusal of a faulty template. A test places a tower, steps frames
 * until it reports itself active, then compares the tower with the status, the manager and the
 * scene. Construction advances only as frames are stepped, so checks on a finished tower must
 * follow that wait. Monsters count here by colour and number and are never shot at for a result,
 * so they stand far from the towers.
 */
#include "tests/towers/TowersFixture.h"

#include "engine/core/Log.h"

using namespace towers_test;
using engine::Vector3;

namespace {

class TowerCoreTest : public TowersTest {
protected:
    // Four places, so that the price test can give each of the levels 0 to 3 a place of its own.
    void SetUp() override { BuildStage({.places = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 3}}}); }

    // Steps until the tower is built; the frames it took (-1: not within maxFrames).
    int FramesToBuild(Tower* t, int maxFrames = 600) {
        return FramesUntil([t] { return t->IsActive(); }, maxFrames);
    }
};

} // namespace

TEST_F(TowerCoreTest, PricesUpgradeCostsAndRefundsAtEveryLevel) {
    // Prices 50, 40, 60, 80; a refund is 75 % of the total cost, truncated and rounded to ten.
    struct Row {
        int level;
        int upgradeCost;
        bool upgradeable;
        int totalCost;
        int refund;
    };
    // Each total adds the step just paid: 50, 50 + 40 = 90, 90 + 60 = 150, 150 + 80 = 230. For the
    // refund at level 1, 75 % of 90 is 67.5, cut to 67 and rounded to 70; at level 2, 112.5
    // becomes 112 and then 110.
    const Row rows[] = {{0, 40, true, 50, 40}, {1, 60, true, 90, 70}, {2, 80, true, 150, 110}, {3, 0, false, 230, 170}};
    for (const Row& r : rows) {
        Tower* t = Place("TowerTestRed", Place(r.level));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->TowerValue(), 50) << "the purchase price at level 0";
        ASSERT_GT(FramesToBuild(t), 0);
        for (int i = 0; i < r.level; ++i) ASSERT_TRUE(t->UpgradeTower(false));
        EXPECT_EQ(t->TowerUpgrade(), r.level);
        EXPECT_EQ(t->UpgradeCost(), r.upgradeCost) << "level " << r.level;
        EXPECT_EQ(t->IsUpgradeable(), r.upgradeable) << "level " << r.level;
        EXPECT_EQ(t->TotalCost(), r.totalCost) << "level " << r.level;
        if (!r.upgradeable) {
            EXPECT_FALSE(t->UpgradeTower(false)) << "a level-3 tower refuses";
        }

        // The refund arrives as pending coins, and those of earlier rows may still be waiting, so
        // only the difference across the sale is compared.
        const float pending = status->PendingCoinValue();
        const int counted = status->NumTowers(Tower::TOWER_RED);
        t->SellTower();
        EXPECT_FLOAT_EQ(status->PendingCoinValue() - pending, static_cast<float>(r.refund)) << "level " << r.level;
        EXPECT_EQ(status->NumTowers(Tower::TOWER_RED), counted - 1);
        EXPECT_TRUE(Place(r.level)->IsFree() && Place(r.level)->gameObject()->activeSelf())
            << "the place is free again";
        // The sold tower can still be read here because no frame has run since the sale; after the
        // Step below the pointer must not be used.
        EXPECT_TRUE(t->IsDestroying());
        EXPECT_EQ(towers->GetTowerByPlace(Place(r.level)->gameObject()->name()), nullptr);
        Step();
    }
    EXPECT_EQ(towers->NumTowers(), 0);
}

TEST_F(TowerCoreTest, ConstructionRunsOnLogicTime) {
    // Normal speed: four plays of the 0.5 s clip.
    Tower* normal = Place("TowerTestRed", Place(0));
    ASSERT_TRUE(normal);
    EXPECT_FALSE(normal->IsActive());
    ASSERT_TRUE(normal->GOUnderConstraction()) << "the site stands while building";
    const int frames = FramesToBuild(normal);
    EXPECT_NEAR(frames, Frames(kBuildSeconds), 2) << "a tower placed through the manager builds at normal speed";
    EXPECT_FALSE(normal->GOUnderConstraction());

    // Twice as fast at a speed factor of 2 (two logic sub-steps a frame).
    LogicManager::SetSpeedUp(2);
    Step();
    Tower* fast = Place("TowerTestRed", Place(1));
    EXPECT_NEAR(FramesToBuild(fast), Frames(kBuildSeconds) / 2, 2);
    // The speed factor is static and outlives the fast tower; left at 2, it would halve the frame
    // counts of the pause part below.
    LogicManager::SetSpeedUp(1);
    Step();

    // Frozen while paused; still building after the stage has ended.
    Tower* paused = Place("TowerTestBlue", Place(2));
    Step(Frames(0.5f));
    const float offset = paused->privateData().m_vOffsetUnderConstraction.x;
    level->SetStageState(Level::PAUSE);
    Step(Frames(5.0f));
    EXPECT_FALSE(paused->IsActive());
    EXPECT_EQ(paused->privateData().m_vOffsetUnderConstraction.x, offset) << "no frame advanced in pause";
    // Half a second was built before the pause, so the rest is the build time less 0.5 s; the 5 s
    // spent in pause count for nothing.
    level->SetStageState(Level::END_GAME);
    const int rest = FramesToBuild(paused);
    EXPECT_NEAR(rest, Frames(kBuildSeconds - 0.5f), 2) << "the end of the stage does not stop a construction";
}

TEST_F(TowerCoreTest, ADraggedTowerDoesNotBuildAndShowsItsRedDiscAwayFromAPlace) {
    Tower* t = MakeDragged("TowerTestRed", Vector3(10, 0, 10));
    ASSERT_TRUE(t);
    // Twice the normal build time, so a construction that had started at all would be over by now.
    Step(Frames(kBuildSeconds * 2));
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsDraging());
    EXPECT_TRUE(t->COTowerRangeRed()->IsSelected()) << "the red disc shows while the tower cannot stand";
    EXPECT_FALSE(t->COTowerRange()->IsSelected());
    EXPECT_EQ(t->TowerPlaceName(), "");
}

TEST_F(TowerCoreTest, ATowerFinishedWithNoMonsterOfItsColourSleepsAndWakesOnTheNext) {
    Monster* blue = MakeMonster(Monster::MONSTER_BLUE, Vector3(20, 0, 20));
    Tower* red = Place("TowerTestRed", Place(0));
    Tower* both = Place("TowerTestRedBlue", Place(1));
    ASSERT_GT(FramesToBuild(red), 0);
    // Zero frames is a good result here: both towers were placed together, so this one may have
    // finished during the wait for the red one.
    ASSERT_GE(FramesToBuild(both), 0);
    EXPECT_TRUE(red->COTowerAnim()->isSleeping()) << "built while no red monster lives";
    EXPECT_FALSE(both->COTowerAnim()->isSleeping()) << "a blue monster keeps a red-blue tower awake";
    engine::GameObject* bar = red->COTowerAnim()->_FiringBar[0]._FiringBar.Get();
    EXPECT_FALSE(bar->activeSelf()) << "a sleeping tower hides its firing bars";
    EXPECT_TRUE(red->COTowerAnim()->LidVisible()) << "the eye is shut";

    // The next red monster wakes the red tower.
    MakeMonster(Monster::MONSTER_RED, Vector3(20, 0, -20));
    EXPECT_FALSE(red->COTowerAnim()->isSleeping());
    EXPECT_TRUE(bar->activeSelf());

    // No monster left at all: both sleep.
    status->EvKillMonster(blue);
    EXPECT_FALSE(both->COTowerAnim()->isSleeping()) << "a red monster still lives";
    // Walks a copy, so a kill that takes a monster out of the manager's list cannot upset the
    // loop.
    for (Monster* m : std::vector<Monster*>(monsters->MonsterList()))
        if (m->MonsterType == Monster::MONSTER_RED) status->EvKillMonster(m);
    EXPECT_EQ(status->GetNumMonsters(0), 0);
    EXPECT_EQ(status->GetNumMonsters(1), 0);
    EXPECT_TRUE(red->COTowerAnim()->isSleeping());
    EXPECT_TRUE(both->COTowerAnim()->isSleeping());
}

TEST_F(TowerCoreTest, ATemplateLackingALevelIsReportedAndNoTowerIsMade) {
    engine::LogCapture log;
    const float money = status->CurrentMoney();
    EXPECT_FALSE(towers->PlaceTowerOnPlace(std::make_shared<engine::Template>("TowerTestBadData"), Place(0)));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "TowerTestBadData"), 1) << "the error names the template";
    // The rejected object leaves the world only once a frame has run, so the search by name has to
    // wait for it.
    Step();
    EXPECT_EQ(world.Find("TowerTestBadData(Clone)"), nullptr) << "the object is gone";
    EXPECT_EQ(towers->NumTowers(), 0);
    EXPECT_EQ(status->CurrentMoney(), money);
    EXPECT_TRUE(Place(0)->IsFree());
}

TEST_F(TowerCoreTest, ATowerWithoutASiteIsBuiltAtOnceThroughTheNormalEnd) {
    Tower* t = Place("TowerTestNoSite", Place(0));
    ASSERT_TRUE(t);
    // Asked before any Step: without a site there is no construction to wait for.
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(sound->Count(SoundManager::TOWER_BORN), 1);
    EXPECT_TRUE(t->COTowerAnim()->isSleeping()) << "the sleep check ran (no red monster)";
    for (engine::MeshRenderer* r : t->GOTower()->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject()->name() == "Shell") {
            EXPECT_TRUE(r->enabled()) << "the body shows";
        }
}
