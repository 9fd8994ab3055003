#pragma once
#include <functional>
#include <string>

#include "foundation/ProgressKeys.h"
#include "engine/core/Routine.h"

// The restore of a stage snapshot: a stage in progress stored in the secure preferences under
// "IsSaveGame" (1: a snapshot is stored) and "SaveGameStageName". Every manager stores and restores
// its own records; this class checks that they have started and restores them in their fixed
// order, and carries the bounded wait for them. The stage root's CanLoadGame and LoadGame are the
// entry points of a running stage (Level::CanLoadGame, Level::LoadGame).
class StageSnapshot {
public:
    static constexpr const char* kIsSaveGameKey = ProgressKeys::kIsSaveGame;
    static constexpr const char* kSaveGameStageNameKey = ProgressKeys::kSaveGameStageName;
    // How long a restore waits for the managers to start, in unscaled seconds.
    static constexpr float kDefaultMaxWaitSeconds = 5.0f;

    // The parts of the stage a restore touches, each optional (an empty one is skipped). `ready`
    // tells whether the game status, coins manager, wave manager, monster manager, gem ring and
    // tower manager have all started; the others run in this order on restore.
    struct Steps {
        std::function<bool()> ready;
        std::function<void()> disableFlyIn; // the camera takes its end position, no fly-in
        std::function<void()> loadGameStatus;
        std::function<void()> loadCoins;
        std::function<void()> loadWaves;
        std::function<void()> loadMonsters;
        std::function<void()> loadGemsPool;
        std::function<void()> loadTowers;
        std::function<void()> loadGuiIcons;
        std::function<void()> loadBrainTower;
    };

    // The steps of the running stage, from the managers' instances: readiness of the six
    // managers, the camera, the game status record, the coins, the waves, the monsters, the gem
    // ring, the towers, the HUD's icon row and the research building (when the stage has one).
    static Steps ForScene();

    // True when "IsSaveGame" is 1.
    static bool IsSaveGame();
    // True when every manager has started (false without a readiness test).
    static bool CanLoadGame(const Steps& steps);
    // Deletes "IsSaveGame" and "SaveGameStageName" first, then restores in the fixed order.
    static void LoadGame(const Steps& steps);
    // Waits frame by frame until the managers have started, at most fMaxWaitSeconds of unscaled
    // time, then restores. On time-out the snapshot keys are deleted, an error is logged and the
    // stage starts fresh. `done` (optional) is told whether the snapshot was restored.
    static engine::Routine WaitAndLoad(Steps steps, float fMaxWaitSeconds, std::function<void(bool)> done);

private:
    static void DeleteSnapshotKeys();
};
