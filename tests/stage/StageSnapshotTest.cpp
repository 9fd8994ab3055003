/*
 * Checks how a stored stage snapshot is taken back into play: the order of the steps, the wait for
 * the managers, and what happens to missing, unreadable or out-of-range records. The first two
 * tests give the restore recording fakes, so they see only the sequence and the waiting; the
 * others build a stage and load through its own components. Two secure preference keys mark that a
 * snapshot exists, while the parts' data lies in separate records, so a test saves the records
 * first and then sets the keys. The scene and curtain tests overwrite the live numbers between
 * saving and loading.
 */
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "monsters/WaveManager.h"
#include "stage/EconomyFixture.h"
#include "stage/StageSnapshot.h"
#include "towers/TowerManager.h"

using namespace econ_test;

namespace {

// Hosts the restore's waiting routine.
class RoutineHost : public engine::Component {};

class StageSnapshotTest : public EconomyTest {
protected:
    std::vector<std::string> calls;
    // Read anew on every poll, because the `ready` step captures the fixture and not the value; a
    // test can flip it while a routine is already waiting.
    bool ready = false;

    // Fakes for every step, writing their names to `calls`; the first also notes whether the
    // snapshot keys were already gone.
    StageSnapshot::Steps FakeSteps() {
        StageSnapshot::Steps s;
        s.ready = [this] { return ready; };
        // Builds one step per name. The name is held as a bare pointer, which is fine for the
        // string literals passed here but not for a temporary string's characters.
        auto rec = [this](const char* name) {
            return [this, name] {
                // Only the first step to run finds `calls` empty, so the key check is recorded
                // once, ahead of that step's own name. A full run of nine steps therefore leaves
                // ten entries. One key still present is enough for "keys still there".
                if (calls.empty())
                    calls.push_back(PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kIsSaveGameKey) ||
                                            PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kSaveGameStageNameKey)
                                        ? "keys still there"
                                        : "keys gone");
                calls.push_back(name);
            };
        };
        s.disableFlyIn = rec("camera");
        s.loadGameStatus = rec("status");
        s.loadCoins = rec("coins");
        s.loadWaves = rec("waves");
        s.loadMonsters = rec("monsters");
        s.loadGemsPool = rec("ring");
        s.loadTowers = rec("towers");
        s.loadGuiIcons = rec("icons");
        s.loadBrainTower = rec("brain");
        return s;
    }
    void StoreSnapshotKeys() {
        PlayerPrefsWrapper::SetIntSecure(StageSnapshot::kIsSaveGameKey, 1);
        PlayerPrefsWrapper::SetStringSecure(StageSnapshot::kSaveGameStageNameKey, "Stage1.1");
    }
};

TEST_F(StageSnapshotTest, TheRestoreDeletesItsKeysFirstThenRestoresInTheFixedOrder) {
    StoreSnapshotKeys();
    EXPECT_TRUE(StageSnapshot::IsSaveGame());
    StageSnapshot::Steps steps = FakeSteps();
    // With this step gone, eight names remain, and the key entry in front makes the nine expected
    // below.
    steps.loadWaves = nullptr; // a missing step is skipped
    StageSnapshot::LoadGame(steps);
    const std::vector<std::string> expected = {"keys gone", "camera", "status", "coins", "monsters",
                                               "ring",      "towers", "icons",  "brain"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(StageSnapshot::IsSaveGame());
}

TEST_F(StageSnapshotTest, TheRestoreWaitsForTheManagersButNotForever) {
    BuildStage();
    RoutineHost* host = world.CreateGameObject("Host")->AddComponent<RoutineHost>();
    struct Row {
        int readyAfterFrames; // -1: never
        bool restored;
    };
    // The first row becomes ready well inside the limit of 2.0 passed to the wait, the second
    // never does and has to run into it. The loop's 180 frames are three seconds at sixty frames a
    // second, so the limit is reached before the loop gives up.
    for (const Row& r : {Row{10, true}, Row{-1, false}}) {
        calls.clear();
        ready = false;
        StoreSnapshotKeys();
        // Stays -1 until the callback comes, which also ends the loop. A callback that never came
        // would match neither 1 nor 0 and fail the row.
        int result = -1;
        engine::LogCapture cap;
        host->StartCoroutine(
            StageSnapshot::WaitAndLoad(FakeSteps(), 2.0f, [&result](bool ok) { result = ok ? 1 : 0; }));
        for (int f = 0; f < 3 * 60 && result < 0; ++f) {
            // Set before the step, so ten frames pass unready and the eleventh is the first that
            // can see it.
            if (f == r.readyAfterFrames) ready = true;
            Step();
        }
        EXPECT_EQ(result, r.restored ? 1 : 0) << r.readyAfterFrames;
        // The keys go in both outcomes: a restore that timed out is not offered again.
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kIsSaveGameKey));
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kSaveGameStageNameKey));
        EXPECT_EQ(calls.size(), r.restored ? 10u : 0u);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "starts fresh"), r.restored ? 0 : 1);
    }
}

TEST_F(StageSnapshotTest, TheSceneStepsWaitForAllSixManagersAndRestoreTheRecords) {
    BuildStage();
    EXPECT_FALSE(level->CanLoadGame()) << "no wave or tower manager yet";
    world.CreateGameObject("Waves")->AddComponent<WaveManager>();
    world.CreateGameObject("Towers")->AddComponent<TowerManager>();
    EXPECT_FALSE(level->CanLoadGame()) << "not started";
    Step();
    EXPECT_TRUE(level->CanLoadGame());

    // The game status record and the coins come back; the ring keeps its stored count.
    status->m_PrivateData.m_fCurrentMoney = 345.0f;
    status->m_PrivateData.m_nCurrentLife = 6;
    status->SaveGame();
    coins->CreateCoins(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 20);
    StepSeconds(1.5f);
    coins->SaveGame();
    ring->TakeGem();
    ring->SaveGame();

    // Moves the live state away from what was saved, so the 345 checked below can only come from
    // the record.
    status->m_PrivateData.m_fCurrentMoney = 0.0f;
    coins->RestartStage();
    ring->Restart();
    Step();
    StoreSnapshotKeys();
    level->LoadGame();
    Step();
    EXPECT_FLOAT_EQ(status->CurrentMoney(), 345.0f);
    EXPECT_EQ(status->CurrentLife(), 6);
    EXPECT_EQ(LiveCoins().size(), 2u);
    // Nine is the count saved after the one TakeGem, not the count of a restarted ring.
    EXPECT_EQ(ring->NumGemsInThePool(), 9);
    EXPECT_FALSE(StageSnapshot::IsSaveGame());
}

// A snapshot the GUI did not restore before the curtain lifted is restored then, once the
// managers have started; the camera stands at its end, so the screen bounds are set.
TEST_F(StageSnapshotTest, TheCurtainRestoresASnapshotLeftStoredAndPlays) {
    BuildStage();
    world.CreateGameObject("Waves")->AddComponent<WaveManager>();
    world.CreateGameObject("Towers")->AddComponent<TowerManager>();
    Step();
    status->m_PrivateData.m_fCurrentMoney = 345.0f;
    status->SaveGame();
    status->m_PrivateData.m_fCurrentMoney = 0.0f;
    StoreSnapshotKeys();
    level->SetStageState(Level::FADE_IN);
    // No frame runs between this call and the checks, so the restore has to finish inside it.
    level->EvLoadingScreenFadeOutEnd();
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
    EXPECT_FLOAT_EQ(status->CurrentMoney(), 345.0f);
    EXPECT_FALSE(StageSnapshot::IsSaveGame());
    EXPECT_NEAR(level->LeftTopScreenBound().z, kCameraSize, 1e-3f);
    EXPECT_NEAR(level->RightBottomScreenBound().z, -kCameraSize, 1e-3f);
}

TEST_F(StageSnapshotTest, AMissingOrUnreadableGameStatusRecordKeepsTheFreshNumbers) {
    BuildStage();
    const float money = status->CurrentMoney();
    // One pass deletes the record, the other stores markup that breaks off and has text where the
    // money's number belongs. Both must make Load return false and leave the money alone.
    for (const char* stored : {"", "<PrivateData><m_fCurrentMoney>oops"}) {
        if (*stored) PlayerPrefsWrapper::SetStringSecure(GameStatus::kGameStatusDataKey, stored);
        else PlayerPrefsWrapper::DeleteKeySecure(GameStatus::kGameStatusDataKey);
        engine::LogCapture cap;
        EXPECT_FALSE(status->Load()) << stored;
        EXPECT_GE(cap.Count(engine::LogLevel::Error, GameStatus::kGameStatusDataKey), 1) << stored;
        EXPECT_FLOAT_EQ(status->CurrentMoney(), money) << stored;
    }
}

// What a snapshot restores is bounded: each value out of range comes back in range, logged with
// the field's name.
TEST_F(StageSnapshotTest, ARestoredGameStatusIsBounded) {
    BuildStage();
    const int initLife = level->initLife;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Everything passes through float so that one table serves the whole-number life as well. The
    // lambdas below capture nothing, which lets them convert to these plain function pointers.
    struct Row {
        const char* field;
        void (*store)(GameStatus::PrivateData&, float);
        float stored;
        float (*read)(const GameStatus&);
        float expected;
    };
    auto life = [](GameStatus::PrivateData& d, float v) { d.m_nCurrentLife = static_cast<int>(v); };
    auto readLife = [](const GameStatus& g) { return static_cast<float>(g.CurrentLife()); };
    auto money = [](GameStatus::PrivateData& d, float v) { d.m_fCurrentMoney = v; };
    auto readMoney = [](const GameStatus& g) { return g.CurrentMoney(); };
    auto pending = [](GameStatus::PrivateData& d, float v) { d.m_fCoinValue = v; };
    auto readPending = [](const GameStatus& g) { return g.PendingCoinValue(); };
    auto delay = [](GameStatus::PrivateData& d, float v) { d.m_fTimeToDrawEndMenu = v; };
    auto readDelay = [](const GameStatus& g) { return g.TimeToDrawEndMenu(); };
    const Row rows[] = {
        {"m_nCurrentLife", life, -3.0f, readLife, 0.0f},
        {"m_nCurrentLife", life, static_cast<float>(initLife + 5), readLife, static_cast<float>(initLife)},
        {"m_fCurrentMoney", money, 1e30f, readMoney, GameStatus::kMaxMoney},
        {"m_fCurrentMoney", money, nan, readMoney, 0.0f},
        {"m_fCoinValue", pending, -inf, readPending, 0.0f},
        {"m_fCoinValue", pending, 3e9f, readPending, GameStatus::kMaxMoney},
        {"m_fTimeToDrawEndMenu", delay, inf, readDelay, 0.0f},
        {"m_fTimeToDrawEndMenu", delay, -1.0f, readDelay, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + " = " + std::to_string(r.stored));
        // The bad value lives only in the record: the good data is put back before loading, so
        // each row spoils a single field and rows don't affect one another.
        GameStatus::PrivateData saved = status->m_PrivateData;
        r.store(status->m_PrivateData, r.stored);
        status->SaveGame();
        status->m_PrivateData = saved;
        engine::LogCapture cap;
        // A value out of range doesn't fail the load; it is replaced. Too much money becomes
        // kMaxMoney, while NaN, negative values and an infinite delay become 0.
        EXPECT_TRUE(status->Load());
        EXPECT_EQ(r.read(*status), r.expected);
        // Exactly one, since a second error naming the field would mean it was reported twice.
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, r.field), 1);
    }
    // In range: taken as stored, nothing logged.
    status->m_PrivateData.m_nCurrentLife = initLife - 1;
    status->m_PrivateData.m_fCurrentMoney = 250.0f;
    status->SaveGame();
    engine::LogCapture cap;
    EXPECT_TRUE(status->Load());
    EXPECT_EQ(status->CurrentLife(), initLife - 1);
    EXPECT_EQ(status->CurrentMoney(), 250.0f);
    EXPECT_EQ(cap.Errors(), 0);
}

} // namespace
