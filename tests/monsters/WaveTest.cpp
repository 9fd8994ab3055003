#include "tests/monsters/WaveFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/render/Animation.h"
#include "foundation/GubboPrefs.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/BigDaddyAnimation.h"
#include "monsters/WaveEndless.h"
#include "stage/StageHeight.h"

namespace waves_test {
namespace {

using engine::Vector3;

// One monster as its wave emitted it.
struct Emitted {
    int frame = 0;
    const RNS* path = nullptr;
    Vector3 at;
    float money = 0.0f;
    int waveId = -1;
    const Wave* parent = nullptr;
    bool boss = false;
    float armor = 0.0f;
};

class WaveTest : public WaveStageTest {
protected:
    // Steps one frame and records the monster a watched wave emitted during it.
    void StepWatching() {
        world().Step(kFrame);
        ++frame;
        for (Wave* w : watched) {
            const int spawned = w->m_PrivateData.m_nTotalMonstersSpawned;
            int& seen = seenSpawned[w];
            if (spawned == seen) continue;
            seen = spawned;
            const Monster* m = monsters->MonsterList().back();
            emitted.push_back({frame, m->Spline(), w->m_PrivateData.m_vStartPosSpline, m->MonsterDestroyMoney(),
                               m->WaveID(), m->ParentWave(), m->IsBoss(), m->Armor});
        }
    }
    template <class F>
    bool RunUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            StepWatching();
        }
        return done();
    }
    void Watch(Wave* w) {
        watched.push_back(w);
        seenSpawned[w] = w->m_PrivateData.m_nTotalMonstersSpawned;
    }
    static bool Visible(const Wave* w) {
        const engine::GameObject* daddy = w->GODaddy();
        const engine::Transform* skin = daddy ? daddy->transform()->Find("Body")->Find("BodySkin") : nullptr;
        const engine::MeshRenderer* body = skin ? skin->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        return body && body->enabled();
    }
    static BigDaddyAnimation::EAnimationState Phase(const Wave* w) { return w->m_COBigDaddyAnim.Get()->AnimState(); }
    // Kills every active monster (they die once their shown health has run down).
    void KillAll() {
        for (Monster* m : monsters->MonsterList()) m->Hit(1.0e6f);
    }
    static Vector3 Ground(Vector3 v) {
        StageHeight::CalcPosY(v);
        return v;
    }

    int frame = 0;
    std::vector<Wave*> watched;
    std::map<const Wave*, int> seenSpawned;
    std::vector<Emitted> emitted;
};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// The whole road of one wave: waiting hidden, the carrier walking its enter spline, arriving,
// emitting one monster a step after arrival and then every TimeBtwEmitMonsters, cheering, walking
// out and vanishing; the carrier's phases follow.
TEST_F(WaveTest, CarrierWalksInEmitsAtTheIntervalCheersAndLeaves) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"WaitTimeToMove", 0.5}, {"TimeToReachPortal", 2}})};
    engine::LogCapture cap(false);
    Load(layout);
    Wave* w = GetWave(0);
    Watch(w);
    int emittingStarts = 0, emittingEnds = 0;
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>::Bind(this, [&](Wave*) { ++emittingStarts; });
    Wave::EventWaveEndedEmiting += engine::Callback<Wave*>::Bind(this, [&](Wave*) { ++emittingEnds; });
    EXPECT_FLOAT_EQ(w->TimeBtwEmitMonsters, 0.5f) << "tenths of a second in the data";
    EXPECT_FALSE(Visible(w));
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_NOT_ACTIVE);

    manager->ActivateWave();
    EXPECT_EQ(w->WaveState(), Wave::WAVE_WAITING);
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_ENTERING; }, 40));
    EXPECT_TRUE(Visible(w));
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_ENTERING);

    // Halfway along the enter spline, standing at the height its depth gives.
    RunUntil([&] { return w->m_PrivateData.m_fWaveSplinePos >= 0.5f; }, 200);
    EXPECT_TRUE(Near(w->DaddyPosition(), Ground(Path("PathIn")->GetPosition(w->m_PrivateData.m_fWaveSplinePos))));
    EXPECT_NEAR(w->EnteringTimeToReachEndPath(), 2.0f * (1.0f - w->m_PrivateData.m_fWaveSplinePos), 1e-5f);

    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMITING; }, 200));
    const int arrival = frame;
    EXPECT_EQ(emittingStarts, 1);
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_EMITTING);
    EXPECT_TRUE(Near(w->DaddyPosition(), Ground(Vector3(-4, 0, 3))));

    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 200));
    ASSERT_EQ(emitted.size(), 3u);
    EXPECT_EQ(emitted[0].frame, arrival + 1) << "the first monster a step after arrival";
    EXPECT_NEAR(emitted[1].frame - emitted[0].frame, 30, 1) << "0.5 s apart";
    EXPECT_NEAR(emitted[2].frame - emitted[1].frame, 30, 1);
    EXPECT_EQ(frame, emitted[2].frame + 1) << "the sub-wave ends at the step after its last monster";
    for (const Emitted& e : emitted) {
        EXPECT_EQ(e.path, Path("PathMonsters"));
        EXPECT_TRUE(Near(e.at, Ground(Vector3(-4, 0, 3))));
        EXPECT_FLOAT_EQ(e.money, 30.0f) << "WaveDestroyMoney shared by the wave's monsters";
        EXPECT_EQ(e.waveId, 0);
        EXPECT_EQ(e.parent, w);
        EXPECT_FALSE(e.boss);
    }
    EXPECT_EQ(emittingEnds, 1);
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_HAPPY);
    EXPECT_TRUE(Near(w->DaddyPosition(), Ground(Path("PathOut")->GetPosition(0.0f)))) << "at the leave spline's start";

    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_LEAVING; }, 100));
    EXPECT_NEAR(frame - emitted[2].frame - 1, 60, 1) << "HappyTime 1 s";
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_LEAVING);
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_LEFT; }, 200));
    EXPECT_FALSE(Visible(w));
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_NOT_ACTIVE);
    EXPECT_EQ(w->NumActiveMonsters(), 3) << "its monsters are still on their way";
    EXPECT_EQ(cap.Errors(), 0);
}

// Fast forward runs more logic steps a frame: the wait, the walks, the emission and the happy
// time all follow the logic time, so the wave takes a third of the frames at three times.
TEST_F(WaveTest, FastForwardRunsTheWaveOnTheLogicClock) {
    int frames[2] = {0, 0};
    for (const int speed : {1, 3}) {
        FreshWorld(1);
        StageLayout layout;
        layout.waves = {WaveEntry("Wave0")};
        layout.ring = false;
        Load(layout);
        LogicManager::SetSpeedUp(speed);
        Step(1);
        manager->ActivateWave();
        Wave* w = GetWave(0);
        int n = 0;
        while (w->WaveState() != Wave::WAVE_LEFT && n < 2000) {
            Step(1);
            ++n;
        }
        frames[speed == 1 ? 0 : 1] = n;
        EXPECT_EQ(w->m_PrivateData.m_nTotalMonstersSpawned, 3);
    }
    EXPECT_NEAR(frames[1] * 3, frames[0], 3) << frames[0] << " frames at 1, " << frames[1] << " at 3";
}

// With _SwitchEmitting the sub-waves are emitted interleaved: sub-waves of 3 and 1 monsters
// give 0, 1, 0, 0. Without it they follow one another at the same point.
TEST_F(WaveTest, SwitchEmissionInterleavesTheSubWaves) {
    for (const bool switching : {true, false}) {
        SCOPED_TRACE(switching ? "switching" : "in turn");
        FreshWorld(1);
        emitted.clear();
        watched.clear();
        StageLayout layout;
        layout.waves = {WaveEntry(
            "Wave0", {{"_SwitchEmitting", switching},
                      {"_ExtraWaves", {{{"_MonstersPath", "PathSide"}, {"_NumMonsters", 1}, {"_FoolMoney", true}}}}})};
        Load(layout);
        Wave* w = GetWave(0);
        Watch(w);
        manager->ActivateWave();
        ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 600));
        ASSERT_EQ(emitted.size(), 4u);
        const RNS* main = Path("PathMonsters");
        const RNS* side = Path("PathSide");
        const std::vector<const RNS*> expected = switching ? std::vector<const RNS*>{main, side, main, main}
                                                           : std::vector<const RNS*>{main, main, main, side};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(emitted[i].path, expected[i]) << "monster " << i;
            EXPECT_FLOAT_EQ(emitted[i].money, emitted[i].path == side ? -22.5f : 22.5f) << "fool money is negative";
        }
        EXPECT_NEAR(emitted[3].frame - emitted[2].frame, 30, 1) << "a following sub-wave runs on the same timer";
    }
}

// Two extra enter paths and two sub-waves: sub-wave 0 at the first point, sub-wave 1 at the
// second, a warning at the third where nothing is emitted, then the carrier cheers at the leave
// spline's start. A hurried carrier walks the later paths fast too.
TEST_F(WaveTest, ExtraEmitPointsTakeTheFollowingSubWaves) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"NumMonstersToSpawn", 2},
                                        {"WaitTimeToMove", 100},
                                        {"TimeToReachPortal", 2},
                                        {"AddWaveEnterPath", {"PathExtra", "PathExtra2"}},
                                        {"_ExtraWaves", {{{"_MonstersPath", "PathSide"}, {"_NumMonsters", 1}}}}})};
    engine::LogCapture cap;
    Load(layout);
    Wave* w = GetWave(0);
    Watch(w);
    std::vector<Vector3> emitPoints;
    Wave::EventWaveStartedEmiting +=
        engine::Callback<Wave*>::Bind(this, [&](Wave* wave) { emitPoints.push_back(wave->DaddyPosition()); });
    int forced = 0;
    Wave::EventForcedToEmitt += engine::Callback<Wave*>::Bind(this, [&](Wave*) { ++forced; });
    manager->ActivateWave();
    manager->StartEmittingNow();
    EXPECT_EQ(w->WaveState(), Wave::WAVE_ENTERING) << "the next-wave call sets off a waiting wave at once";
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(status->TimePoints(), 20) << "2 s of walking left, 10 points a second";

    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMITING; }, 100));
    EXPECT_NEAR(frame, 12, 1) << "2 s at ten times the speed";
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_ENTERING; }, 200));
    const int setOff = frame;
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMITING; }, 200));
    EXPECT_NEAR(frame - setOff, 12, 1) << "the extra path is walked at the hurried speed";
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 400));

    ASSERT_EQ(emitPoints.size(), 3u);
    EXPECT_TRUE(Near(emitPoints[0], Ground(Vector3(-4, 0, 3))));
    EXPECT_TRUE(Near(emitPoints[1], Ground(Vector3(-3, 0, -2))));
    EXPECT_TRUE(Near(emitPoints[2], Ground(Vector3(1, 0, -3))));
    ASSERT_EQ(emitted.size(), 3u);
    EXPECT_EQ(emitted[0].path, Path("PathMonsters"));
    EXPECT_EQ(emitted[1].path, Path("PathMonsters"));
    EXPECT_EQ(emitted[2].path, Path("PathSide"));
    EXPECT_TRUE(Near(emitted[0].at, emitPoints[0]));
    EXPECT_TRUE(Near(emitted[1].at, emitPoints[0]));
    EXPECT_TRUE(Near(emitted[2].at, emitPoints[1]));
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "nie ma dodatkowych sciezek i liczba emitowanych potworkow"), 1);
    EXPECT_TRUE(Near(w->DaddyPosition(), Ground(Path("PathOut")->GetPosition(0.0f))));
    EXPECT_EQ(cap.Errors(), 0);
}

// The carrier's remaining states: held emission keeps the carrier at its emit point and the
// manager at its wave; a kill during the happy phase sends the carrier off at once; the next wave
// entering ends the happy phase at the next step; pause freezes the carrier's clip.
TEST_F(WaveTest, HoldKillsAndTheNextWaveCutTheCarrierShort) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"NumMonstersToSpawn", 2}, {"HappyTime", 100}}),
                    WaveEntry("Wave1", {{"NumMonstersToSpawn", 1}, {"WaitTimeToMove", 100}, {"HappyTime", 100}}),
                    WaveEntry("Wave2", {{"NumMonstersToSpawn", 1}, {"WaitTimeToMove", 100}})};
    layout.ring = false;
    Load(layout);
    Wave* w0 = GetWave(0);
    Wave* w1 = GetWave(1);
    Watch(w0);
    manager->WaitEmitingMonsters(0, true);
    manager->ActivateWave();
    ASSERT_TRUE(RunUntil([&] { return w0->WaveState() == Wave::WAVE_EMITING; }, 200));
    RunUntil([] { return false; }, 120);
    EXPECT_EQ(w0->WaveState(), Wave::WAVE_EMITING) << "held at its emit point";
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(manager->CurrWaveIndex(), 0);
    manager->WaitEmitingMonsters(0, false);
    ASSERT_TRUE(RunUntil([&] { return w0->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 200));
    EXPECT_EQ(emitted.size(), 2u);
    EXPECT_EQ(manager->CurrWaveIndex(), 1);
    EXPECT_EQ(w1->WaveState(), Wave::WAVE_WAITING);

    // A kill during the happy phase: the carrier sets off at once.
    monsters->MonsterList().front()->Hit(1.0e6f);
    ASSERT_TRUE(RunUntil([&] { return w0->WaveState() == Wave::WAVE_LEAVING; }, 60));

    // Wave 1 is hurried in; its happy phase ends when wave 2 starts to enter.
    manager->StartEmittingNow();
    ASSERT_TRUE(RunUntil([&] { return w1->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 200));
    Wave* w2 = GetWave(2);
    EXPECT_EQ(w2->WaveState(), Wave::WAVE_WAITING);
    manager->StartEmittingNow();
    EXPECT_EQ(w2->WaveState(), Wave::WAVE_ENTERING);
    EXPECT_EQ(w1->WaveState(), Wave::WAVE_EMIT_HAPPY) << "over at the next step";
    StepWatching();
    EXPECT_EQ(w1->WaveState(), Wave::WAVE_LEAVING);

    // Pause freezes the carrier's current clip and gives its speed back.
    BigDaddyAnimation* anim = w2->m_COBigDaddyAnim.Get();
    const std::string walk = anim->m_strAnimName[0];
    const float speed = anim->Anim()->GetState(walk)->speed();
    status->EvGamePaused(true);
    EXPECT_FLOAT_EQ(anim->Anim()->GetState(walk)->speed(), 0.0f);
    status->EvGamePaused(false);
    EXPECT_FLOAT_EQ(anim->Anim()->GetState(walk)->speed(), speed);
}

// Waves are activated strictly in order, each once: the next when the current one has emitted
// its last sub-wave. A waiting wave sets off early when the wave just before it is destroyed; an
// older wave destroyed while monsters are active lets nothing go.
TEST_F(WaveTest, WavesActivateInOrderAndSetOffEarlyWhenThePreviousIsDestroyed) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"NumMonstersToSpawn", 1}}),
                    WaveEntry("Wave1", {{"NumMonstersToSpawn", 1}, {"WaitTimeToMove", 0.1}}),
                    WaveEntry("Wave2", {{"NumMonstersToSpawn", 1}, {"WaitTimeToMove", 100}})};
    layout.ring = false;
    Load(layout);
    std::vector<std::pair<int, int>> activated; // wave, waves left
    GameStatus::EventWaveActivated += engine::Callback<Wave*>::Bind(
        this, [&](Wave* w) { activated.emplace_back(w->WaveID(), manager->NumWavesLeft()); });
    std::vector<int> destroyed;
    GameStatus::EventWaveDestroid +=
        engine::Callback<Wave*>::Bind(this, [&](Wave* w) { destroyed.push_back(w->WaveID()); });

    EXPECT_EQ(manager->NumWaves(), 3);
    EXPECT_EQ(manager->NumWavesLeft(), 3);
    manager->ActivateWave();
    Wave* w2 = GetWave(2);
    ASSERT_TRUE(StepUntil([&] { return w2->WaveState() == Wave::WAVE_WAITING; }, 600));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}}), activated);
    EXPECT_FALSE(manager->IsAllWavesEmited());
    ASSERT_EQ(monsters->NumMonsters(), 2);

    // Wave 0's monster dies while wave 1's walks: wave 2 keeps waiting.
    Monster* first = monsters->MonsterList()[0];
    Monster* second = monsters->MonsterList()[1];
    ASSERT_EQ(first->WaveID(), 0);
    first->Hit(1.0e6f);
    ASSERT_TRUE(StepUntil([&] { return destroyed.size() == 1; }, 60));
    Step(5);
    EXPECT_EQ(w2->WaveState(), Wave::WAVE_WAITING);

    // Wave 1's monster dies: wave 2 sets off at its next logic step, which follows the monsters'
    // in the same sub-step.
    second->Hit(1.0e6f);
    ASSERT_TRUE(StepUntil([&] { return destroyed.size() == 2; }, 60));
    EXPECT_EQ(w2->WaveState(), Wave::WAVE_ENTERING);
    EXPECT_EQ((std::vector<int>{0, 1}), destroyed);

    ASSERT_TRUE(StepUntil([&] { return w2->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 300));
    EXPECT_TRUE(manager->IsAllWavesEmited());
    EXPECT_EQ(activated.size(), 3u) << "no wave activated twice";
    Step(600);
    EXPECT_EQ(activated.size(), 3u);
}

// A restart puts every wave back and begins at _StartFromWave, paying the skipped waves' money.
TEST_F(WaveTest, RestartBeginsAtStartFromWaveAndPaysTheSkippedWaves) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"WaveDestroyMoney", 40}}), WaveEntry("Wave1", {{"WaveDestroyMoney", 60}}),
                    WaveEntry("Wave2", {{"WaveDestroyMoney", 80}})};
    layout.startFromWave = 2;
    Load(layout);
    manager->ActivateWave();
    ASSERT_TRUE(StepUntil([&] { return GetWave(0)->WaveState() == Wave::WAVE_EMIT_HAPPY; }, 600));
    const float money = status->CurrentMoney();

    monsters->RestartStage();
    manager->RestartStage();
    EXPECT_FLOAT_EQ(status->CurrentMoney() - money, 100.0f);
    EXPECT_EQ(manager->NumActivated(), 0);
    EXPECT_EQ(manager->CurrWaveIndex(), 2);
    for (int i = 0; i < 3; ++i) {
        const Wave* w = GetWave(i);
        EXPECT_EQ(w->WaveState(), Wave::WAVE_NOT_ACTIVE) << i;
        EXPECT_EQ(w->m_PrivateData.m_nTotalMonstersSpawned, 0);
        EXPECT_EQ(w->SubWaves()[0].NumMonstersToSpawn(), 3);
        EXPECT_FALSE(Visible(w));
        EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_NOT_ACTIVE);
    }
    manager->ActivateWave();
    EXPECT_EQ(GetWave(2)->WaveState(), Wave::WAVE_WAITING);
    EXPECT_EQ(manager->NumActivated(), 1);
    EXPECT_EQ(manager->NumWavesLeft(), 2);
}

// The extra-monster factor from the finished games, and a sub-wave of n monsters scaled to
// n + trunc(n * f) by it and by easy mode.
TEST_F(WaveTest, FinishedGamesAndEasyModeScaleTheCounts) {
    const std::pair<int, float> factors[] = {{0, -0.2f}, {1, 0.0f}, {2, 0.2f}, {3, 0.4f}, {7, 0.4f}, {-5, -0.2f}};
    for (const auto& [finished, factor] : factors) {
        PlayerPrefsWrapper::SetIntSecure("NumFinishedGame", finished);
        const WaveManager* m = world().CreateGameObject("Manager")->AddComponent<WaveManager>();
        EXPECT_NEAR(m->ExtraMonstersInWave(), factor, 1e-6f) << finished << " finished games";
    }

    FreshWorld(1);
    StageLayout layout;
    const int counts[] = {1, 2, 3, 5, 7, 10};
    for (int n : counts) layout.waves.push_back(WaveEntry("Wave" + std::to_string(n), {{"NumMonstersToSpawn", n}}));
    Load(layout);
    struct Row {
        float f;
        int expected[6];
    };
    const Row rows[] = {{-0.2f, {1, 2, 3, 4, 6, 8}},
                        {0.0f, {1, 2, 3, 5, 7, 10}},
                        {0.2f, {1, 2, 3, 6, 8, 12}},
                        {0.6f - 0.2f, {1, 2, 4, 7, 9, 14}},
                        {-0.4f, {1, 2, 2, 3, 5, 6}}};
    for (const Row& row : rows) {
        manager->EnableEasyMode(row.f);
        int total = 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(GetWave(i)->TotalMonstersToSpawn(), row.expected[i]) << counts[i] << " monsters, f " << row.f;
            total += row.expected[i];
        }
        EXPECT_EQ(manager->TotalMonstersToSpawn(), total);
    }
    // The restart recounts with the factor of the last count.
    manager->EnableEasyMode(-0.4f);
    manager->RestartStage();
    EXPECT_EQ(GetWave(5)->SubWaves()[0].NumMonstersToSpawn(), 6);
}

// Armour: every monster gets the stage difficulty's factor; a boss also its own factor and one
// more, 1 + the extra-monster factor.
TEST_F(WaveTest, MonstersAndBossesAreArmouredByDifficultyAndEasyMode) {
    struct Row {
        float factor;
        int regular; // 2 + trunc(2 x factor)
    };
    for (const Row& row : {Row{0.0f, 2}, Row{-0.4f, 2}, Row{0.5f, 3}, Row{-0.5f, 1}}) {
        const float f = row.factor;
        SCOPED_TRACE(f);
        FreshWorld(1);
        emitted.clear();
        watched.clear();
        StageLayout layout;
        layout.difficultyEasy = 2.0f;
        layout.waves = {
            WaveEntry("Wave0", {{"NumMonstersToSpawn", 2}, {"MonstersBoss", kBoss}, {"BossArmorScaleParam", 1.5}})};
        Load(layout);
        manager->EnableEasyMode(f);
        Wave* w = GetWave(0);
        Watch(w);
        manager->ActivateWave();
        ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_LEFT; }, 600));
        ASSERT_EQ(static_cast<int>(emitted.size()), row.regular + 1);
        EXPECT_FLOAT_EQ(emitted[0].armor, 20.0f) << "10 x the difficulty's 2";
        EXPECT_TRUE(emitted.back().boss);
        EXPECT_FLOAT_EQ(emitted.back().armor, 30.0f * 1.5f * 2.0f * (1.0f + f));
    }
}

// The endless stage's wave keeps its designer counts whatever the factor, adds each sub-wave's
// extra armour to its monsters and gives its boss no extra-monster armour.
TEST_F(WaveTest, AnEndlessWaveKeepsItsCountsAndAddsItsArmour) {
    StageLayout layout;
    layout.difficultyEasy = 2.0f;
    nlohmann::json endless = WaveEntry("Endless", {{"type", "WaveEndless"},
                                                   {"NumMonstersToSpawn", 5},
                                                   {"_MonsterExtraArmor", 3},
                                                   {"MonstersBoss", kBoss},
                                                   {"BossArmorScaleParam", 1.5}});
    layout.waves = {endless};
    Load(layout);
    Wave* w = GetWave(0);
    ASSERT_TRUE(dynamic_cast<WaveEndless*>(w));
    manager->EnableEasyMode(-0.4f);
    EXPECT_EQ(w->TotalMonstersToSpawn(), 5);
    Watch(w);
    manager->ActivateWave();
    ASSERT_TRUE(RunUntil([&] { return w->WaveState() == Wave::WAVE_LEFT; }, 900));
    ASSERT_EQ(emitted.size(), 6u);
    EXPECT_FLOAT_EQ(emitted[0].armor, 10.0f * 2.0f + 3.0f);
    EXPECT_TRUE(emitted.back().boss);
    EXPECT_FLOAT_EQ(emitted.back().armor, 30.0f * 1.5f * 2.0f);
}

// A wave that releases a boss: on arrival of a carrier with no regular monsters its walk phase is
// kept, the boss comes out at the next step with the whole money, the carrier vanishes and the
// next wave is activated once; the wave reports itself destroyed once, when the boss has gone.
TEST_F(WaveTest, ABossWaveActivatesTheNextWaveOnceAndIsDestroyedOnce) {
    StageLayout layout;
    layout.waves = {
        WaveEntry("Wave0", {{"NumMonstersToSpawn", 0}, {"MonstersBoss", kBoss}, {"PowerUp", "DeathSplashBlob"}}),
        WaveEntry("Wave1", {{"NumMonstersToSpawn", 2}, {"MonstersBoss", kBoss}, {"WaitTimeToMove", 100}}),
        WaveEntry("Wave2", {{"WaitTimeToMove", 100}})};
    layout.ring = false;
    Load(layout);
    Wave* w0 = GetWave(0);
    Wave* w1 = GetWave(1);
    Watch(w0);
    Watch(w1);
    std::vector<int> activated, destroyed;
    GameStatus::EventWaveActivated +=
        engine::Callback<Wave*>::Bind(this, [&](Wave* w) { activated.push_back(w->WaveID()); });
    GameStatus::EventWaveDestroid +=
        engine::Callback<Wave*>::Bind(this, [&](Wave* w) { destroyed.push_back(w->WaveID()); });
    manager->ActivateWave();
    ASSERT_TRUE(RunUntil([&] { return w0->WaveState() == Wave::WAVE_EMITING; }, 200));
    const float walkPhase = w0->m_fAnimEnteringNormalized;
    EXPECT_GT(walkPhase, 0.0f) << "the walk clip's phase on arrival";
    StepWatching();
    EXPECT_EQ(w0->WaveState(), Wave::WAVE_LEFT);
    EXPECT_FALSE(Visible(w0));
    EXPECT_EQ(Phase(w0), BigDaddyAnimation::STATE_NOT_ACTIVE);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(emitted[0].boss);
    EXPECT_FLOAT_EQ(emitted[0].money, 90.0f) << "the whole WaveDestroyMoney";
    Monster* boss = monsters->MonsterList().back();
    EXPECT_TRUE(dynamic_cast<MonsterBoss*>(boss));
    EXPECT_EQ(boss->transform()->parent(), monsters->transform());
    ASSERT_TRUE(boss->GOPowerUp());
    EXPECT_EQ(boss->GOPowerUp()->name(), "DeathSplashBlob");
    EXPECT_EQ((std::vector<int>{0, 1}), activated);
    EXPECT_EQ(manager->CurrWaveIndex(), 1);

    // Wave 1: two monsters and a boss; the wave goes only with its boss.
    manager->StartEmittingNow();
    ASSERT_TRUE(RunUntil([&] { return w1->WaveState() == Wave::WAVE_LEFT; }, 600));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), activated) << "the boss release activated wave 2 once";
    for (Monster* m : monsters->MonsterList())
        if (m->ParentWave() == w1 && !m->IsBoss()) m->Hit(1.0e6f);
    Step(30);
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), 1), 0) << "its boss still walks";
    EXPECT_EQ(w1->NumActiveMonsters(), 1);
    for (Monster* m : monsters->MonsterList())
        if (m->ParentWave() == w1) m->Hit(1.0e6f);
    Step(30);
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), 1), 1);
    EXPECT_FLOAT_EQ(w1->PercentKilled(), 1.0f);
    Step(600);
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), 1), 1);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), activated);
}

// The end of the stage: a lost stage leaves every active carrier cheering where it stands, a won
// one stops their clips; waves not yet activated are untouched.
TEST_F(WaveTest, TheEndOfTheStageStopsOrCheersTheCarriers) {
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost" : "won");
        FreshWorld(1);
        StageLayout layout;
        layout.waves = {WaveEntry("Wave0", {{"HappyTime", 100}}), WaveEntry("Wave1", {{"WaitTimeToMove", 100}}),
                        WaveEntry("Wave2")};
        Load(layout);
        manager->ActivateWave();
        ASSERT_TRUE(StepUntil([&] { return GetWave(1)->WaveState() == Wave::WAVE_WAITING; }, 600));
        manager->StartEmittingNow();
        Step(3);
        ASSERT_EQ(GetWave(1)->WaveState(), Wave::WAVE_ENTERING);
        const Vector3 at = GetWave(1)->DaddyPosition();
        if (lost) status->m_PrivateData.m_nCurrentLife = 0;
        manager->EvEndGame();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(GetWave(i)->WaveState(), Wave::WAVE_END_GAME) << i;
            EXPECT_EQ(Phase(GetWave(i)), lost ? BigDaddyAnimation::STATE_HAPPY : BigDaddyAnimation::STATE_NOT_ACTIVE)
                << i;
        }
        EXPECT_EQ(GetWave(2)->WaveState(), Wave::WAVE_NOT_ACTIVE);
        Step(60);
        EXPECT_TRUE(Near(GetWave(1)->DaddyPosition(), at));
    }
}

// Percent killed: 10 monsters of which 3 got through give 0.7; with none, 1 unless one got
// through.
TEST_F(WaveTest, PercentKilledCountsTheMonstersThrough) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"NumMonstersToSpawn", 10}}), WaveEntry("Wave1", {{"NumMonstersToSpawn", 0}})};
    Load(layout);
    Wave* w = GetWave(0);
    EXPECT_FLOAT_EQ(w->PercentKilled(), 1.0f);
    for (int i = 0; i < 3; ++i) w->EvMonsterReachEndPath(nullptr);
    EXPECT_FLOAT_EQ(w->PercentKilled(), 0.7f);
    Wave* empty = GetWave(1);
    EXPECT_FLOAT_EQ(empty->PercentKilled(), 1.0f);
    empty->EvMonsterReachEndPath(nullptr);
    EXPECT_FLOAT_EQ(empty->PercentKilled(), 0.0f);
}

// Set-up faults are reported by name and the wave still runs to its end.
TEST_F(WaveTest, AWaveWithoutCarrierOrMonstersReportsAndStillEnds) {
    StageLayout layout;
    layout.waves = {{{"name", "Bare"}, {"components", {{{"type", "Wave"}, {"NumMonstersToSpawn", 2}}}}}};
    engine::LogCapture cap;
    Load(layout);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "Wave nie ma big dadiego - Bare"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Bare - Big Daddy nie ma przydzielonego skryptu BigDaddyAnims"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Wave Bare Nie ma przypisanych potworkow"), 1);
    manager->ActivateWave();
    Wave* w = GetWave(0);
    ASSERT_TRUE(StepUntil([&] { return w->WaveState() == Wave::WAVE_LEFT; }, 1000));
    EXPECT_TRUE(manager->IsAllWavesEmited());
    EXPECT_EQ(monsters->NumMonsters(), 0);
}

// A snapshot brings a wave back where it stood, on the extra path it was walking. A damaged
// record cannot send it past its sub-waves or enter paths, and a missing one changes nothing.
TEST_F(WaveTest, ASnapshotRestoresTheWaveAndBoundsWhatItReads) {
    StageLayout layout;
    layout.waves = {WaveEntry("Wave0", {{"NumMonstersToSpawn", 1},
                                        {"TimeToReachPortal", 2},
                                        {"AddWaveEnterPath", {"PathExtra"}},
                                        {"_ExtraWaves", {{{"_NumMonsters", 1}}}}})};
    layout.ring = false;
    Load(layout);
    Wave* w = GetWave(0);
    manager->ActivateWave();
    ASSERT_TRUE(StepUntil(
        [&] { return w->m_PrivateData.m_nCurrEnterpath == 0 && w->m_PrivateData.m_fWaveSplinePos > 0.3f; }, 600));
    const Vector3 at = w->DaddyPosition();
    const Wave::PrivateData saved = w->m_PrivateData;
    manager->SaveGame();

    monsters->RestartStage();
    manager->RestartStage();
    ASSERT_EQ(w->WaveState(), Wave::WAVE_NOT_ACTIVE);
    manager->Load();
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("WMCurrentWave"));
    EXPECT_EQ(w->WaveState(), Wave::WAVE_ENTERING);
    EXPECT_EQ(w->m_PrivateData.m_nTotalMonstersSpawned, saved.m_nTotalMonstersSpawned);
    EXPECT_EQ(w->m_PortalEnterSpline.Get(), Path("PathExtra"));
    EXPECT_TRUE(Near(w->DaddyPosition(), at));
    EXPECT_TRUE(Visible(w));
    EXPECT_EQ(Phase(w), BigDaddyAnimation::STATE_ENTERING);
    ASSERT_TRUE(StepUntil([&] { return w->WaveState() == Wave::WAVE_EMITING; }, 200));
    EXPECT_TRUE(Near(w->DaddyPosition(), Ground(Vector3(-3, 0, -2))));

    Wave::PrivateData bad = saved;
    bad.m_nCurrtentAddWave = 9;
    bad.m_nCurrEnterpath = 5;
    bad.m_ePortalState = Wave::WAVE_EMITING;
    GubboPrefs::SaveObject("Wave0", &bad);
    PlayerPrefsWrapper::SetIntSecure("WMCurrentWave", -3);
    engine::LogCapture cap;
    manager->Load();
    EXPECT_EQ(cap.Errors(), 3);
    EXPECT_EQ(manager->CurrWaveIndex(), 0);
    EXPECT_EQ(w->m_PrivateData.m_nCurrtentAddWave, 1);
    EXPECT_EQ(w->m_PrivateData.m_nCurrEnterpath, 0);
    EXPECT_TRUE(StepUntil([&] { return w->WaveState() == Wave::WAVE_LEFT; }, 600));

    cap.Clear();
    PlayerPrefsWrapper::DeleteKeySecure("Wave0");
    const Wave::PrivateData before = w->m_PrivateData;
    w->Load();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "no stored state"), 1);
    EXPECT_EQ(w->WaveState(), before.m_ePortalState);
}

// Monsters restored from a snapshot: a boss is armoured as an emitted one is (level factor, its own
// factor and 1 + the extra-monster factor); a monster on a path the stage does not have is skipped
// with an error and counted out, so its wave still ends.
TEST_F(WaveTest, RestoredMonstersAreArmouredAsEmittedAndUnknownPathsSkipped) {
    StageLayout layout;
    layout.difficultyEasy = 2.0f;
    layout.ring = false;
    layout.waves = {
        WaveEntry("Wave0", {{"NumMonstersToSpawn", 1}, {"MonstersBoss", kBoss}, {"BossArmorScaleParam", 1.5}})};
    Load(layout);
    manager->EnableEasyMode(0.2f);
    Wave* w = GetWave(0);
    manager->ActivateWave();
    ASSERT_TRUE(StepUntil([&] { return monsters->NumMonsters() == 2; }, 900));
    Monster* boss = nullptr;
    for (Monster* m : monsters->MonsterList())
        if (m->IsBoss()) boss = m;
    ASSERT_NE(boss, nullptr);
    const float armour = boss->Armor;
    EXPECT_FLOAT_EQ(armour, 30.0f * 1.5f * 2.0f * 1.2f);
    boss->Hit(10.0f);
    manager->SaveGame();
    monsters->SaveGame();

    // The regular monster's record names a path the stage has not.
    std::optional<Monster::PrivateData> lost;
    int lostIndex = -1;
    for (int i = 0; i < 2; ++i) {
        auto r = GubboPrefs::LoadObject<Monster::PrivateData>("ActiveMoster" + std::to_string(i));
        ASSERT_TRUE(r);
        if (!r->m_bIsBoss) {
            lost = r;
            lostIndex = i;
        }
    }
    ASSERT_TRUE(lost);
    lost->m_strPathName = "PathGone";
    GubboPrefs::SaveObject("ActiveMoster" + std::to_string(lostIndex), &*lost);

    monsters->RestartStage();
    manager->RestartStage();
    manager->Load();
    engine::LogCapture cap;
    monsters->Load();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "PathGone"), 1);
    ASSERT_EQ(monsters->NumMonsters(), 1);
    Monster* restored = monsters->MonsterList().front();
    ASSERT_TRUE(restored->IsBoss());
    EXPECT_FLOAT_EQ(restored->Armor, armour);
    EXPECT_FLOAT_EQ(restored->DestArmor(), armour - 10.0f);
    EXPECT_EQ(w->m_PrivateData.m_nNumActiveMonsters, 1) << "the skipped monster no longer counts";

    restored->Hit(1.0e6f);
    EXPECT_TRUE(StepUntil([&] { return w->m_PrivateData.m_nNumActiveMonsters <= 0; }, 600)) << "the wave ends";
}

// A carrier's walk time of 0 or below would keep the wave entering for ever: it is set to the
// shortest walk with an error naming the wave, and the wave emits and ends.
TEST_F(WaveTest, AWalkTimeOfZeroOrBelowIsClampedAndTheWaveStillEnds) {
    for (const float walk : {0.0f, -2.0f}) {
        SCOPED_TRACE(walk);
        FreshWorld(1);
        StageLayout layout;
        layout.ring = false;
        layout.waves = {WaveEntry("WaveSlowpoke", {{"NumMonstersToSpawn", 1}, {"TimeToReachPortal", walk}})};
        Load(layout);
        Wave* w = GetWave(0);
        engine::LogCapture cap;
        manager->ActivateWave();
        ASSERT_TRUE(StepUntil([&] { return w->WaveState() == Wave::WAVE_EMITING; }, 300));
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "WaveSlowpoke"), 1);
        EXPECT_FLOAT_EQ(w->TimeToReachPortal, Wave::kMinTimeToReachPortal);
        ASSERT_TRUE(StepUntil([&] { return monsters->NumMonsters() == 1; }, 300));
        monsters->MonsterList().front()->Hit(1.0e6f);
        EXPECT_TRUE(StepUntil([&] { return w->AllMonstersAreKilled() && w->WaveState() == Wave::WAVE_LEFT; }, 900));
    }
}

} // namespace
} // namespace waves_test
