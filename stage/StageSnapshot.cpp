/*
 * Restores a stored stage in two halves: ForScene builds a table of small functions, one per part
 * of the stage, and LoadGame runs them. WaitAndLoad is a coroutine that polls CanLoadGame once a
 * frame, then either hands over to LoadGame or gives up. Both ways out delete the two preference
 * keys, so IsSaveGame is false afterwards. Neither function tests IsSaveGame itself; that is left
 * to the caller.
 */
#include "stage/StageSnapshot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUICamera.h"
#include "monsters/MonsterManager.h"
#include "monsters/WaveManager.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "towers/TowerBrain.h"
#include "towers/TowerManager.h"

// The functions capture nothing and look their objects up when called, so the table can be built
// before the managers exist and holds no pointer that could dangle. A missing object turns its
// step into a no-op; if it is one of the six that ready tests, ready also stays false.
StageSnapshot::Steps StageSnapshot::ForScene() {
    Steps s;
    s.ready = [] {
        const Level* level = Level::instance.Get();
        const GemsPool* ring = level ? level->COMainGemsPool() : nullptr;
        const GameStatus* status = GameStatus::instance.Get();
        const CoinsManager* coins = CoinsManager::instance.Get();
        const WaveManager* waves = WaveManager::instance.Get();
        const MonsterManager* monsters = MonsterManager::instance.Get();
        const TowerManager* towers = TowerManager::instance.Get();
        return status && status->StartFinished() && coins && coins->StartFinished() && waves &&
               waves->StartFinished() && monsters && monsters->StartFinished() && ring && ring->StartFinished() &&
               towers && towers->StartFinished();
    };
    s.disableFlyIn = [] {
        engine::World* world = engine::World::CurrentOrNull();
        if (CameraStageEnter* fly = world ? world->FindObjectOfType<CameraStageEnter>() : nullptr) fly->Enable(false);
    };
    s.loadGameStatus = [] {
        if (GameStatus* status = GameStatus::instance.Get()) status->Load();
    };
    s.loadCoins = [] {
        if (CoinsManager* coins = CoinsManager::instance.Get()) coins->Load();
    };
    s.loadWaves = [] {
        if (WaveManager* waves = WaveManager::instance.Get()) waves->Load();
    };
    s.loadMonsters = [] {
        if (MonsterManager* monsters = MonsterManager::instance.Get()) monsters->Load();
    };
    s.loadGemsPool = [] {
        const Level* level = Level::instance.Get();
        if (GemsPool* ring = level ? level->COMainGemsPool() : nullptr) ring->Load();
    };
    s.loadTowers = [] {
        if (TowerManager* towers = TowerManager::instance.Get()) towers->Load();
    };
    s.loadGuiIcons = [] {
        if (GUICamera* gui = GUICamera::instance.Get()) gui->Load();
    };
    // After the icon row: a research that had finished unlocks its tower's icon in the restored row.
    s.loadBrainTower = [] {
        if (TowerBrain* brain = TowerBrain::instance.Get()) brain->Load();
    };
    return s;
}

bool StageSnapshot::IsSaveGame() { return PlayerPrefsWrapper::GetIntSecure(kIsSaveGameKey, 0) == 1; }

bool StageSnapshot::CanLoadGame(const Steps& steps) { return steps.ready && steps.ready(); }

void StageSnapshot::DeleteSnapshotKeys() {
    PlayerPrefsWrapper::DeleteKeySecure(kIsSaveGameKey);
    PlayerPrefsWrapper::DeleteKeySecure(kSaveGameStageNameKey);
}

void StageSnapshot::LoadGame(const Steps& steps) {
    // The keys go before the first step runs, so a restore that breaks off halfway no longer
    // counts as a stored snapshot.
    DeleteSnapshotKeys();
    for (const std::function<void()>* step :
         {&steps.disableFlyIn, &steps.loadGameStatus, &steps.loadCoins, &steps.loadWaves, &steps.loadMonsters,
          &steps.loadGemsPool, &steps.loadTowers, &steps.loadGuiIcons, &steps.loadBrainTower})
        if (*step) (*step)();
}

// The steps are taken by value because the coroutine lives on over many frames, after the caller's
// own object may be gone.
engine::Routine StageSnapshot::WaitAndLoad(Steps steps, float fMaxWaitSeconds, std::function<void(bool)> done) {
    float waited = 0.0f;
    while (!CanLoadGame(steps)) {
        // Readiness is tested before the limit, so even a limit of 0 gets one test, and managers
        // that start on the last frame are still restored.
        if (waited >= fMaxWaitSeconds) {
            DeleteSnapshotKeys();
            engine::Log::Error("StageSnapshot: the stage's managers did not start within " +
                               std::to_string(fMaxWaitSeconds) + " s; the snapshot (\"" + kIsSaveGameKey +
                               "\") is dropped and the stage starts fresh");
            if (done) done(false);
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    LoadGame(steps);
    if (done) done(true);
}
