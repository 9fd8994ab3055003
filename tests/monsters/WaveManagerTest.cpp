#include "tests/monsters/WaveFixture.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "monsters/BigDaddyAnimation.h"

namespace waves_test {
namespace {

// The fixture stage: three waves, the first with an extra emit point for its second sub-wave,
// the second emitting its sub-waves interleaved, the third releasing a boss. A turret by the
// monsters' path hits what passes (at random), and the ring stand-in near the path's end hands out
// gems, so a monster that gets through costs a life.
StageLayout FixtureStage(bool turret, int lives) {
    StageLayout layout;
    layout.lives = lives;
    layout.turret = turret;
    layout.waves = {
        WaveEntry("Wave0", {{"NumMonstersToSpawn", 3},
                            {"AddWaveEnterPath", {"PathExtra"}},
                            {"_ExtraWaves", {{{"_MonstersPath", "PathSide"}, {"_NumMonsters", 2}}}}}),
        WaveEntry("Wave1", {{"NumMonstersToSpawn", 3},
                            {"TimeBtwEmitMonsters", 4},
                            {"_SwitchEmitting", true},
                            {"_ExtraWaves", {{{"_MonstersPath", "PathSide"}, {"_NumMonsters", 2}}}}}),
        WaveEntry("Wave2", {{"NumMonstersToSpawn", 2}, {"MonstersBoss", kBoss}, {"WaitTimeToMove", 2}}),
    };
    return layout;
}

class WaveManagerTest : public WaveStageTest {
protected:
    struct Run {
        std::string trace;
        bool completed = false;
        int lives = 0;
        int endGames = 0;
        int frames = 0;
        std::map<int, int> activated, entering, emitPoints, destroyed;
        int bosses = 0;
    };

    // Plays the fixture stage from the first ActivateWave until it is complete or the last life
    // is lost, then until its end has run; every wave and monster event goes into the trace with
    // its frame.
    Run Play(std::uint32_t seed, bool turret, int lives) {
        FreshWorld(seed);
        Load(FixtureStage(turret, lives));
        Run run;
        std::ostringstream trace;
        int frame = 0;
        const auto note = [&](const char* what, int id, std::map<int, int>* counts) {
            trace << frame << ' ' << what << ' ' << id << '\n';
            if (counts) ++(*counts)[id];
        };
        GameStatus::EventWaveActivated +=
            engine::Callback<Wave*>::Bind(this, [&](Wave* w) { note("activated", w->WaveID(), &run.activated); });
        GameStatus::EventWaveStartedEntering +=
            engine::Callback<Wave*>::Bind(this, [&](Wave* w) { note("entering", w->WaveID(), &run.entering); });
        Wave::EventWaveStartedEmiting +=
            engine::Callback<Wave*>::Bind(this, [&](Wave* w) { note("emitting", w->WaveID(), &run.emitPoints); });
        Wave::EventWaveEndedEmiting +=
            engine::Callback<Wave*>::Bind(this, [&](Wave* w) { note("ended", w->WaveID(), nullptr); });
        GameStatus::EventWaveDestroid +=
            engine::Callback<Wave*>::Bind(this, [&](Wave* w) { note("destroyed", w->WaveID(), &run.destroyed); });
        GameStatus::EventMonsterKilled +=
            engine::Callback<Monster*>::Bind(this, [&](Monster* m) { note("killed", m->WaveID(), nullptr); });
        GameStatus::EventMonsterReachedEndPath +=
            engine::Callback<Monster*>::Bind(this, [&](Monster* m) { note("through", m->WaveID(), nullptr); });
        MonsterBoss::EventBossCreated += engine::Callback<MonsterBoss*>::Bind(this, [&](MonsterBoss* b) {
            note("boss", b->WaveID(), nullptr);
            ++run.bosses;
        });

        manager->ActivateWave();
        constexpr int kMaxFrames = 60 * 180;
        while (frame < kMaxFrames && !level->IsLevelComplited() && status->CurrentLife() > 0) {
            world().Step(kFrame);
            ++frame;
        }
        run.completed = level->IsLevelComplited();
        run.lives = status->CurrentLife();
        run.frames = frame;
        // The stage's end follows (after the results delay of a won stage).
        for (int i = 0; i < 60 * 6 && status->endGames == 0; ++i) world().Step(kFrame);
        run.endGames = status->endGames;
        trace << "end " << run.frames << " lives " << run.lives << " money " << status->CurrentMoney() << " points "
              << status->TotalPoints() << '\n';
        run.trace = trace.str();
        return run;
    }
};

// With the turret the stage is won: every wave is activated once and in order, the first emits
// at two points, the boss comes once, each wave reports itself destroyed once, and the stage is
// complete. The same seed plays the same game.
TEST_F(WaveManagerTest, TheFixtureStageIsWonTheSameWayForTheSameSeed) {
    engine::LogCapture cap;
    const Run run = Play(7, true, 10);
    ASSERT_TRUE(run.completed) << run.trace;
    EXPECT_GT(run.lives, 0);
    EXPECT_EQ(run.endGames, 1);
    EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}), run.activated) << run.trace;
    EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}), run.entering);
    EXPECT_EQ((std::map<int, int>{{0, 2}, {1, 1}, {2, 1}}), run.emitPoints) << "wave 0 emits at its extra point too";
    EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}), run.destroyed) << run.trace;
    EXPECT_EQ(run.bosses, 1);
    EXPECT_TRUE(manager->IsAllWavesEmited());
    EXPECT_EQ(manager->NumWavesLeft(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GetWave(i)->AllMonstersAreKilled() || GetWave(i)->TotalMonstersReachEnd() > 0);
    EXPECT_EQ(cap.Errors(), 0);

    const Run again = Play(7, true, 10);
    EXPECT_EQ(run.trace, again.trace);
}

// Without the turret every monster that passes the ring costs a life: the stage is lost. The
// carriers still on the stage cheer where they stand; a wave not yet activated is untouched.
TEST_F(WaveManagerTest, TheFixtureStageIsLostWhenTheLastLifeGoes) {
    engine::LogCapture cap;
    const Run run = Play(3, false, 3);
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.lives, 0) << run.trace;
    EXPECT_EQ(run.endGames, 1);
    EXPECT_EQ(level->StageState(), Level::END_GAME);
    for (int i = 0; i < manager->NumWaves(); ++i) {
        const Wave* w = GetWave(i);
        const Wave::eWaveState s = w->WaveState();
        if (s == Wave::WAVE_END_GAME)
            EXPECT_EQ(w->m_COBigDaddyAnim.Get()->AnimState(), BigDaddyAnimation::STATE_HAPPY) << i;
        else EXPECT_TRUE(s == Wave::WAVE_NOT_ACTIVE || s == Wave::WAVE_LEFT) << i << " in state " << s;
    }
    EXPECT_EQ(cap.Errors(), 0);
    EXPECT_EQ(run.trace, Play(3, false, 3).trace);
}

} // namespace
} // namespace waves_test
