/*
 * Checks the ticking and the default hit that projectiles share through their base class. A probe
 * projectile writes down each logic and late tick with its sub-step, and a hook that ticks ahead
 * of it makes projectiles or sells the tower at a chosen sub-step. Comparing the log with an
 * expected list pins down the order of ticks, the effect of a removal and which stage states let a
 * projectile move or hit. The remaining tests cover who is credited with a kill and that the kinds
 * listed there strike exactly once under fast-forward.
 */
#include <string>
#include <vector>

#include "tests/towers/BulletsFixture.h"

namespace towers_test {
namespace {

// Logs every tick the base dispatches to it ("update N" / "late N", N the sub-step of the frame),
// and can remove itself at a chosen tick.
class ProbeBullet : public TowerBulletBase {
public:
    // Static, so the log can still be read after the probe that wrote it is gone.
    static inline std::vector<std::string> s_vLog;
    // Source of the sub-step number, set for the length of one test; without it entries are
    // numbered 0.
    static inline TickHook* s_Hook = nullptr;
    // A whole log entry such as "update 2", compared with each entry as it is written.
    std::string removeAt;
    void UpdateMoving() override { Note("update"); }
    void CheckHitMoving() override { Note("late"); }
    void Note(const std::string& what) {
        const std::string entry = what + " " + std::to_string(s_Hook ? s_Hook->subStep : 0);
        // The entry is logged before the removal, so the tick in which the probe removes itself
        // still shows in the log.
        s_vLog.push_back(entry);
        if (entry == removeAt) EvDestroy();
    }
};

class TowerBulletBaseTest : public BulletsTest {
protected:
    void SetUp() override {
        // Registered ahead of the base set-up, so the name is already known to whatever that
        // set-up builds.
        engine::ComponentRegistry::Register<ProbeBullet>("BulletTestProbe");
        BulletsTest::SetUp();
        // The static log still holds the entries of the previous test.
        ProbeBullet::s_vLog.clear();
        ProbeBullet::s_Hook = hook;
    }
    void TearDown() override { ProbeBullet::s_Hook = nullptr; }

    // A probe made by the hook in the logic tick of the frame's first sub-step.
    engine::Handle<TowerBulletBase> MakeInFirstSubStep(const std::string& removeAt = "") {
        engine::Handle<TowerBulletBase> made;
        // The lambda refers to locals of this function, so the hook must be emptied before
        // returning. Callers get a handle, since the probe may already have been removed by then.
        hook->onUpdate = [&](int subStep) {
            if (subStep != 1 || made) return;
            ProbeBullet* probe = Make<ProbeBullet>("BulletTestProbe", red);
            probe->removeAt = removeAt;
            made = probe;
        };
        Step();
        hook->onUpdate = nullptr;
        return made;
    }
};

using Log = std::vector<std::string>;

TEST_F(TowerBulletBaseTest, AProjectileMadeInALogicTickHasItsLateTickFirstAndMovesFromTheNextSubStep) {
    LogicManager::SetSpeedUp(3);
    Step(); // the factor takes effect
    ASSERT_EQ(LogicManager::speedUp(), 3);
    ASSERT_TRUE(MakeInFirstSubStep());
    // Made during the logic tick of sub-step 1, it misses "update 1" but takes "late 1". With
    // factor 3 that leaves two moves, in sub-steps 2 and 3.
    EXPECT_EQ(ProbeBullet::s_vLog, (Log{"late 1", "update 2", "late 2", "update 3", "late 3"}))
        << "under fast-forward it moves k - 1 times in the frame it was made";
}

TEST_F(TowerBulletBaseTest, ARemovedProjectileTakesNoFurtherTickInTheRemainingSubSteps) {
    LogicManager::SetSpeedUp(3);
    Step();
    const engine::Handle<TowerBulletBase> probe = MakeInFirstSubStep("update 2");
    // There is no "late 2": the removal takes effect within the same sub-step, not at the end of
    // the frame.
    EXPECT_EQ(ProbeBullet::s_vLog, (Log{"late 1", "update 2"}));
    EXPECT_TRUE(Gone(probe));
    Step();
    EXPECT_EQ(ProbeBullet::s_vLog.size(), 2u);
}

TEST_F(TowerBulletBaseTest, ProjectilesOfARemovedTowerStopAtOnce) {
    LogicManager::SetSpeedUp(2);
    Step();
    const engine::Handle<TowerBulletBase> probe(Make<ProbeBullet>("BulletTestProbe", red));
    // The hook ticks before the probe, so the tower is already sold when the probe's first update
    // would come.
    hook->onUpdate = [&](int subStep) {
        if (subStep == 1) red->SellTower();
    };
    Step();
    EXPECT_TRUE(Gone(probe));
    EXPECT_TRUE(ProbeBullet::s_vLog.empty()) << "the sale in the first sub-step's tick comes before the probe's";
}

TEST_F(TowerBulletBaseTest, TicksByStageState) {
    struct Row {
        Level::EGameState state;
        Log expected;
    };
    // After the end of the game a projectile still moves but no longer checks for hits; in the
    // other stopped states it does neither.
    const Row rows[] = {
        {Level::MODE_NORMAL, {"update 1", "late 1"}},
        {Level::END_GAME, {"update 1"}},
        {Level::PAUSE, {}},
        {Level::TUTORIAL, {}},
        {Level::FADE_IN, {}},
    };
    Make<ProbeBullet>("BulletTestProbe", red); // made between frames: its first tick is the next logic tick
    // One probe serves all the rows, so the log is emptied before each state is set.
    for (const Row& row : rows) {
        ProbeBullet::s_vLog.clear();
        level->SetStageState(row.state);
        Step();
        EXPECT_EQ(ProbeBullet::s_vLog, row.expected) << "stage state " << row.state;
    }
}

TEST_F(TowerBulletBaseTest, TheDefaultHitCreditsTheKillToAStandingTowerOnly) {
    Monster* a = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 5.0f);
    Monster* b = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 1), 5.0f);
    // The instant hit takes the weapon's power (5) and uses the default hit.
    TowerBulletBase* shot = Fire<TowerBulletBase>("BulletTestInstant", red, a);
    ASSERT_NE(shot, nullptr);
    // Called directly, with no frame in between, so the counts come from the default hit alone and
    // not from the shot's own ticks.
    shot->HitMonster(a, true);
    EXPECT_EQ(red->TotalMonstersKilled(), 1) << "power 5 empties 5 health";
    shot->HitMonster(a, true);
    EXPECT_EQ(red->TotalMonstersKilled(), 1) << "a dying monster's hit returns false";

    TowerBulletBase* orphan = Fire<TowerBulletBase>("BulletTestInstant", red, b);
    // No Step follows the sale, because a tick would remove the shot before it could strike.
    red->SellTower();
    orphan->HitMonster(b, true);
    EXPECT_FLOAT_EQ(b->DestArmor(), 0.0f) << "the blow lands";
    EXPECT_EQ(red->TotalMonstersKilled(), 1) << "a sold tower is credited nothing";
}

TEST_F(TowerBulletBaseTest, UnderFastForwardEveryKindStrikesExactlyOnce) {
    LogicManager::SetSpeedUp(4);
    Step();
    Weapon(red)->BulletActiveTime = 0.0f;
    const char* kinds[] = {"BulletTestStraight", "BulletTestTesla", "BulletTestInstant", "BulletTestSingle",
                           "BulletTestDual",     "BulletTestRB",    "BulletTestSniper"};
    // Each kind gets its own monster, 0.5 apart from z = -1.5 to z = 1.5, so a loss can be put
    // down to one shot.
    float z = -1.5f;
    for (const char* kind : kinds) {
        Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.0f, 0.0f, z), 100.0f);
        z += 0.5f;
        engine::Handle<TowerBulletBase> shot;
        bool made = false;
        hook->onUpdate = [&](int subStep) {
            if (subStep != 1 || made) return;
            made = true;
            shot = Fire<TowerBulletBase>(kind, red, m);
        };
        Step();
        hook->onUpdate = nullptr;
        // The flag proves that the hook fired. The handle cannot, because a shot that strikes at
        // once may be gone by the end of the frame.
        ASSERT_TRUE(made) << kind;
        ASSERT_GE(FramesUntil([&shot] { return Gone(shot); }, 600), 0) << kind;
        // Ten more frames leave room for a wrong second blow, which would show as 10 lost; 100
        // health is enough to keep it from being cut off.
        Step(10);
        EXPECT_FLOAT_EQ(Lost(m), 5.0f) << kind;
    }
}

TEST_F(TowerBulletBaseTest, VisibleWithoutAChildChangesOnlyTheFlag) {
    ProbeBullet* probe = Make<ProbeBullet>("BulletTestProbe", red);
    probe->SetVisible(false);
    EXPECT_FALSE(probe->Visible());
    EXPECT_TRUE(probe->gameObject()->activeSelf());
}

} // namespace
} // namespace towers_test
