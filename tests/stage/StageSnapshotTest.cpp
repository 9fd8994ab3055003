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
    bool ready = false;

    // Fakes for every step, writing their names to `calls`; the first also notes whether the
    // snapshot keys were already gone.
    StageSnapshot::Steps FakeSteps() {
        StageSnapshot::Steps s;
        s.ready = [this] { return ready; };
        auto rec = [this](const char* name) {
            return [this, name] {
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
    steps.loadWaves = nullptr;   // a missing step is skipped
    StageSnapshot::LoadGame(steps);
    const std::vector<std::string> expected = {"keys gone", "camera", "status", "coins",  "monsters",
                                               "ring",      "towers", "icons",  "brain"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(StageSnapshot::IsSaveGame());
}

TEST_F(StageSnapshotTest, TheRestoreWaitsForTheManagersButNotForever) {
    BuildStage();
    RoutineHost* host = world.CreateGameObject("Host")->AddComponent<RoutineHost>();
    struct Row {
        int readyAfterFrames;   // -1: never
        bool restored;
    };
    for (const Row& r : {Row{10, true}, Row{-1, false}}) {
        calls.clear();
        ready = false;
        StoreSnapshotKeys();
        int result = -1;
        engine::LogCapture cap;
        host->StartCoroutine(StageSnapshot::WaitAndLoad(FakeSteps(), 2.0f, [&result](bool ok) { result = ok ? 1 : 0; }));
        for (int f = 0; f < 3 * 60 && result < 0; ++f) {
            if (f == r.readyAfterFrames) ready = true;
            Step();
        }
        EXPECT_EQ(result, r.restored ? 1 : 0) << r.readyAfterFrames;
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kIsSaveGameKey));
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(StageSnapshot::kSaveGameStageNameKey));
        EXPECT_EQ(calls.size(), r.restored ? 10u : 0u);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "starts fresh"), r.restored ? 0 : 1);
    }
}

TEST_F(StageSnapshotTest, TheSceneStepsWaitForAllSixManagersAndRestoreTheRecords) {
    BuildStage();
    const StageSnapshot::Steps steps = StageSnapshot::ForScene();
    EXPECT_FALSE(StageSnapshot::CanLoadGame(steps)) << "no wave or tower manager yet";
    world.CreateGameObject("Waves")->AddComponent<WaveManager>();
    world.CreateGameObject("Towers")->AddComponent<TowerManager>();
    EXPECT_FALSE(StageSnapshot::CanLoadGame(steps)) << "not started";
    Step();
    EXPECT_TRUE(StageSnapshot::CanLoadGame(steps));

    // The game status record and the coins come back; the ring keeps its stored count.
    status->m_PrivateData.m_fCurrentMoney = 345.0f;
    status->m_PrivateData.m_nCurrentLife = 6;
    StageSnapshot::SaveGameStatus(*status);
    coins->CreateCoins(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 20);
    StepSeconds(1.5f);
    coins->SaveGame();
    ring->TakeGem();
    ring->SaveGame();

    status->m_PrivateData.m_fCurrentMoney = 0.0f;
    coins->RestartStage();
    ring->Restart();
    Step();
    StoreSnapshotKeys();
    StageSnapshot::LoadGame(steps);
    Step();
    EXPECT_FLOAT_EQ(status->CurrentMoney(), 345.0f);
    EXPECT_EQ(status->CurrentLife(), 6);
    EXPECT_EQ(LiveCoins().size(), 2u);
    EXPECT_EQ(ring->NumGemsInThePool(), 9);
    EXPECT_FALSE(StageSnapshot::IsSaveGame());
}

TEST_F(StageSnapshotTest, AMissingOrUnreadableGameStatusRecordKeepsTheFreshNumbers) {
    BuildStage();
    const float money = status->CurrentMoney();
    for (const char* stored : {"", "<PrivateData><m_fCurrentMoney>oops"}) {
        if (*stored) PlayerPrefsWrapper::SetStringSecure(StageSnapshot::kGameStatusDataKey, stored);
        else PlayerPrefsWrapper::DeleteKeySecure(StageSnapshot::kGameStatusDataKey);
        engine::LogCapture cap;
        EXPECT_FALSE(StageSnapshot::LoadGameStatus(*status)) << stored;
        EXPECT_GE(cap.Count(engine::LogLevel::Error, StageSnapshot::kGameStatusDataKey), 1) << stored;
        EXPECT_FLOAT_EQ(status->CurrentMoney(), money) << stored;
    }
}

} // namespace
