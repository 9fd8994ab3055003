/*
 * Runs one stage: it finds out which stage this is, holds the stage's state, relays pause and
 * restart to the managers, and writes the result and the unlocks to the stored progress. Awake
 * sets up the name, number, ring and dialog callbacks; after the loading screen,
 * EvLoadingScreenFadeOutEnd restores a snapshot or starts fresh and switches play on. The managers
 * are reached through their shared instances and skipped when absent. The stage name read in Awake
 * also decides the stage number, the unlocks and the next stage.
 */
#include "stage/Level.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/ProgressKeys.h"
#include "debug/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/ManagerInstance.h"
#include "foundation/MusicManager.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "foundation/SoundManager.h"
#include "frontend/DialogEndGame.h"
#include "frontend/DialogPauseMenu.h"
#include "frontend/GUILoadingScreen2.h"
#include "frontend/StagesNames.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GameInput.h"
#include "monsters/MonsterManager.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpManager.h"
#include "services/KWAchievements.h"
#include "services/OXEtceteraWrapper.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/StageSnapshot.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlaceManager.h"

namespace {
// The review prompt: launches before the first prompt, hours before it and between prompts.
constexpr int kReviewLaunchCount = 20;
constexpr float kReviewHoursUntilFirstPrompt = 168.0f;
constexpr float kReviewHoursBetweenPrompts = 168.0f;
constexpr const char* kReviewTitle = "Do you like this game?";
constexpr const char* kReviewMessage = "Please review this game if you do!";
// The setting holding the store's review link.
constexpr const char* kReviewLinkSetting = "StoreReviewLink";
// The stage whose first win asks for no review, and the stages with their own unlocks.
constexpr const char* kFirstPlanetStage = "Stage1.1";
constexpr const char* kTutorialStage = "Stage1.0";
constexpr const char* kLastStage = "Stage6.3";
// The stage that a reset of all progress opens.
constexpr int kClearSaveOpenStageNr = 11;
} // namespace

void Level::Describe(engine::TypeBuilder& b) {
    b.Field("initLife", &Level::initLife);
    b.Field("initMoney", &Level::initMoney);
    b.Field("Difficult", &Level::Difficult);
    b.Field("m_fDifficultEasy", &Level::m_fDifficultEasy);
    b.Field("m_fDifficultMedium", &Level::m_fDifficultMedium);
    b.Field("m_fDifficultHard", &Level::m_fDifficultHard);
    b.Field("defaultWavePathIn", &Level::defaultWavePathIn);
    b.Field("defaultWavePathOut", &Level::defaultWavePathOut);
    b.Field("defaultMonstersPath", &Level::defaultMonstersPath);
    b.Field("MaskForCoins", &Level::MaskForCoins);
    b.Field("m_tAvailableTowers", &Level::m_tAvailableTowers);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Level::Awake() {
    // Registered first, so that code run by the rest of Awake can already reach this Level through
    // instance.
    ManagerInstance::Register(instance, this);

    if (engine::Transform* pool = transform()->Find(kGemsPoolName)) {
        SetGOMainGemsPool(pool->gameObject());
        if (!m_COMainGemsPool) engine::Log::Error("Level: the child \"GemsPool\" has no GemsPool", gameObject());
    } else {
        engine::Log::Error("Level: the child \"GemsPool\" is missing", gameObject());
    }

    engine::World& world = engine::World::Current();
    if (GUICamera::instance) {
        // Loaded additively by the in-stage GUI: the routing named the stage.
        m_strStageName = PlayerPrefsWrapper::GetStringSecure(ProgressKeys::kLoadingStageName, "");
        // Cleared once read, so a later load cannot pick up an old name.
        PlayerPrefsWrapper::SetStringSecure(ProgressKeys::kLoadingStageName, "");
    } else {
        // The stage was opened without the in-stage GUI: it is named after its own scene, and the
        // GUI scene is loaded on top of it from here.
        const engine::Scene* scene = gameObject()->scene();
        if (!scene) scene = world.GetActiveScene();
        m_strStageName = scene ? scene->name() : std::string();
        world.LoadScene(kGuiSceneName, engine::LoadSceneMode::Additive);
    }
    // GetStageNr throws for a name outside the table. The number then stays 0 and play goes on, so
    // the methods that use it check with IsStageExist first.
    m_nStageNr = 0;
    try {
        m_nStageNr = StagesNames::GetStageNr(m_strStageName);
    } catch (const std::out_of_range&) {
        engine::Log::Error(
            "Level: the stage \"" + m_strStageName + "\" is not in the stage table; it runs without a stage number",
            gameObject());
    }

    m_CODrag = GetComponent<Drag>();
    m_COMeshRenderer = GetComponent<engine::MeshRenderer>();
    CameraStageEnter* fly = nullptr;
    if (engine::Camera* cam = engine::Camera::main()) fly = cam->GetComponent<CameraStageEnter>();
    if (!fly) fly = world.FindObjectOfType<CameraStageEnter>();
    m_COCameraStageEnter = fly;

    // Each of these must be removed in OnDestroy with the same arguments, or a dialog would call a
    // Level that is gone.
    DialogPauseMenu::EventBtnResumePressed += engine::Callback<>(this, &Level::EvDlgPauseBtnResumePressed);
    DialogPauseMenu::EventBtnRestartPressed += engine::Callback<>(this, &Level::EvDlgPauseBtnRestartPressed);
    DialogEndGame::EventBtnRestartPressed += engine::Callback<>(this, &Level::EvDlgSummaryBtnRestartPressed);
}

void Level::Start() {
    if (PlayerPrefsWrapper::HasKeySecure("LoadBotInLevel")) {
        // Deleted as it is read, so one request starts the bot in one stage only.
        PlayerPrefsWrapper::DeleteKeySecure("LoadBotInLevel");
        if (Console* console = Console::instance.Get()) console->StartBot();
    }
    EnableBilinear(engine::FilterMode::Bilinear);
}

void Level::OnDestroy() {
    DialogPauseMenu::EventBtnResumePressed -= engine::Callback<>(this, &Level::EvDlgPauseBtnResumePressed);
    DialogPauseMenu::EventBtnRestartPressed -= engine::Callback<>(this, &Level::EvDlgPauseBtnRestartPressed);
    DialogEndGame::EventBtnRestartPressed -= engine::Callback<>(this, &Level::EvDlgSummaryBtnRestartPressed);
}

void Level::OnApplicationPause(bool) { SaveGame(); }

GemsPool* Level::COMainGemsPool() const { return m_COMainGemsPool.Get(); }

void Level::SetGOMainGemsPool(engine::GameObject* go) {
    m_GOMainGemsPool = go;
    m_COMainGemsPool = go ? go->GetComponent<GemsPool>() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pause, play, restart

void Level::EnablePauseMenu(bool pause) {
    // Resuming sets the time scale to 1 and the state to MODE_NORMAL, whatever they were before
    // the pause. GemsPool::LogicUpdate stops on the PAUSE state, not on the time scale.
    Console::SetVisible(pause);
    if (pause) {
        m_eStageState = PAUSE;
    } else {
        engine::Time::SetTimeScale(1.0f);
        m_eStageState = MODE_NORMAL;
    }
    if (GameStatus* status = GameStatus::instance.Get()) status->EvGamePaused(pause);
}

void Level::EvDlgPauseBtnResumePressed() { EnablePauseMenu(false); }

void Level::EvDlgPauseBtnRestartPressed() {
    EnablePauseMenu(false);
    EvRestartStage();
}

void Level::EvDlgSummaryBtnRestartPressed() { EvRestartStage(); }

// Resets the stage in place, without reloading the scene. The time scale and the sounds come
// first, then each manager that exists, then the ring and the listeners of EventGameRestart. The
// order matters at the end: the waves are reset in the middle, but ActivateWave comes last, so
// that the wave starts in a stage already reset.
void Level::EvRestartStage() {
    engine::Time::SetTimeScale(1.0f);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopAllSounds();
    if (MusicManager* music = MusicManager::instance.Get()) music->EvRestartStage();
    m_eStageState = MODE_NORMAL;
    if (GameStatus* status = GameStatus::instance.Get()) status->RestartStage();
    if (CoinsManager* coins = CoinsManager::instance.Get()) coins->RestartStage();
    if (MonsterManager* monsters = MonsterManager::instance.Get()) monsters->RestartStage();
    if (TowerManager* towers = TowerManager::instance.Get()) towers->RestartStage();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->RestartStage();
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->RestartStage();
    if (TowerPlaceManager* places = TowerPlaceManager::instance.Get()) places->RestartStage();
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->Restart();
    if (GemsPool* pool = COMainGemsPool()) pool->Restart();
    EventGameRestart.Invoke();
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvRestartStage();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->ActivateWave();
}

// Three cases follow from the stored flag. 0 or a missing key starts fresh; 1 with a snapshot that
// fits loads it; anything else, such as 1 with CanLoadGame false, is reported and its keys
// deleted, so the next start does not meet it again. Whichever it was, the state becomes
// MODE_NORMAL and the camera flight is switched on.
void Level::EvLoadingScreenFadeOutEnd() {
    GameInput::SetIsActive(true);
    const int saved = PlayerPrefsWrapper::GetIntSecure(StageSnapshot::kIsSaveGameKey, 0);
    if (saved == 1 && CanLoadGame()) {
        LoadGame();
    } else if (saved != 0) {
        engine::Log::Error(std::string("Level: the stored snapshot (\"") + StageSnapshot::kIsSaveGameKey + "\" = " +
                               std::to_string(saved) + ") cannot be restored; it is dropped and the stage starts fresh",
                           gameObject());
        PlayerPrefsWrapper::DeleteKeySecure(StageSnapshot::kIsSaveGameKey);
        PlayerPrefsWrapper::DeleteKeySecure(StageSnapshot::kSaveGameStageNameKey);
    }
    m_eStageState = MODE_NORMAL;
    if (CameraStageEnter* fly = m_COCameraStageEnter.Get()) fly->Enable(true);
}

void Level::EvStopDrawTutorial() {
    // Outside the tutorial the call does nothing, so a late one cannot lift a pause.
    if (m_eStageState != TUTORIAL) return;
    m_eStageState = MODE_NORMAL;
    if (CameraStageEnter* fly = m_COCameraStageEnter.Get()) fly->Enable(true);
}

void Level::EvCameraZoomOutEnded() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Error("Level: no main camera; the screen bounds stay as they are", gameObject());
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Screen pixels count upwards from the bottom, so the top edge is h: on a 1024 x 768 screen
    // the corners are (0, 768) and (1024, 0). The heights are then zeroed to leave points on the
    // plane y = 0.
    m_vLetTopScreenBound = cam->ScreenToWorldPoint(engine::Vector3(0.0f, h, 0.0f));
    m_vLetTopScreenBound.y = 0.0f;
    m_vRightBottomScreenBound = cam->ScreenToWorldPoint(engine::Vector3(w, 0.0f, 0.0f));
    m_vRightBottomScreenBound.y = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Queries

void Level::CreateTowerToDrag(const std::shared_ptr<engine::Template>& towerTemplate, engine::Vector2 vPosScreen,
                              int nTouchID) {
    if (!towerTemplate) return;
    engine::GameObject* go = engine::World::Current().Instantiate(towerTemplate->name());
    if (!go) return;
    if (Tower* tower = go->GetComponent<Tower>()) {
        const TowerManager* towers = TowerManager::instance.Get();
        // StartDraging gets the current number of towers plus one: 4 when 3 are standing, 1
        // without a TowerManager.
        tower->StartDraging((towers ? towers->NumTowers() : 0) + 1);
        tower->SetPrefabName(towerTemplate->name());
    } else {
        engine::Log::Error("Level: the tower template \"" + towerTemplate->name() + "\" has no Tower", gameObject());
    }
    if (Drag* drag = m_CODrag.Get()) drag->StartDraging(go, vPosScreen, nTouchID);
}

bool Level::IsDragingTower() const {
    const Drag* drag = m_CODrag.Get();
    return drag && drag->IsDragingTower();
}

// Dying monsters hold the stage open as well as active ones. With no WaveManager the answer is
// false, as nothing shows that the waves are over; with no MonsterManager the numbers count as 0.
bool Level::IsLevelComplited() const {
    const WaveManager* waves = WaveManager::instance.Get();
    if (!waves) return false;
    const MonsterManager* monsters = MonsterManager::instance.Get();
    const int active = monsters ? monsters->NumMonsters() : 0;
    const int dying = monsters ? monsters->NumMonstersDying() : 0;
    return active <= 0 && waves->IsAllWavesEmited() && dying <= 0;
}

float Level::GetMonstersExtraArmor() const {
    switch (Difficult) {
    case EASY: return m_fDifficultEasy;
    case MEDIUM: return m_fDifficultMedium;
    case HARD: return m_fDifficultHard;
    }
    return 1.0f;
}

std::shared_ptr<engine::Template> Level::GetTowerPrefab(const std::string& strName) const {
    const GUICamera* gui = GUICamera::instance.Get();
    return gui ? gui->GetTowerPrefab(strName) : nullptr;
}

// Finds the surface point under the position and reads the mask there; a pixel with any alpha
// answers true. Every way of having no pixel to read also answers true: no mask, nothing hit
// below, or a mask of zero size. So without a mask every position passes.
bool Level::GetCoinMask(const engine::Vector3& vPosition) const {
    if (!MaskForCoins) return true;
    // Straight down: the direction is unit length already, so it needs no normalizing.
    engine::Ray down;
    down.origin = vPosition;
    down.direction = engine::Vector3::Down();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(down, hit, engine::Mathf::Infinity, kCoinMaskLayerMask)) return true;
    const int w = MaskForCoins->width();
    const int h = MaskForCoins->height();
    if (w <= 0 || h <= 0) return true;
    // Coordinates at 1 (the far edges) read the last column and row.
    const int x =
        std::clamp(static_cast<int>(engine::Mathf::Clamp01(hit.textureCoord.x) * static_cast<float>(w)), 0, w - 1);
    const int y =
        std::clamp(static_cast<int>(engine::Mathf::Clamp01(hit.textureCoord.y) * static_cast<float>(h)), 0, h - 1);
    return MaskForCoins->GetPixel32(x, y).a != 0;
}

// Applies any filter passed, not just bilinear. The texture belongs to the shared material, so
// everything else drawn with it changes too.
void Level::EnableBilinear(engine::FilterMode filter) {
    engine::MeshRenderer* renderer = m_COMeshRenderer.Get();
    if (!renderer) return;
    const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
    if (!material) return;
    if (const std::shared_ptr<engine::Texture> texture = material->mainTexture()) texture->filterMode = filter;
}

// The left top is the corner with the largest coordinates and GetBoundRightBottom returns the
// smallest, so x does not grow from left to right here. Without a renderer both return zero.
engine::Vector3 Level::GetBoundLeftTop() const {
    const engine::MeshRenderer* renderer = m_COMeshRenderer.Get();
    return renderer ? renderer->bounds().max() : engine::Vector3::Zero();
}

engine::Vector3 Level::GetBoundRightBottom() const {
    const engine::MeshRenderer* renderer = m_COMeshRenderer.Get();
    return renderer ? renderer->bounds().min() : engine::Vector3::Zero();
}

// Stage numbers are taken to run without gaps: the stage is the last one when its number plus 1 is
// not in the table.
bool Level::IsLastStage() const { return !StagesNames::IsStageExist(m_nStageNr + 1); }

bool Level::IsStageExist(int stageNr) const { return StagesNames::IsStageExist(stageNr); }

std::string Level::GetNextStageName() const {
    if (!StagesNames::IsStageExist(m_nStageNr + 1)) return std::string();
    return StagesNames::GetStageFileName(m_nStageNr + 1);
}

// ---------------------------------------------------------------------------------------------
// Stored records

int Level::CurrentLives() const {
    const GameStatus* status = GameStatus::instance.Get();
    return status ? status->CurrentLife() : 0;
}

// Moves the stage's stored status forward, never back. With an initLife of 10, finishing first
// with 10 lives stores PERFECT and raises the perfect counter; with 7 it stores COMPLETED.
// Finishing again with 7 changes neither, and a later run with 10 still lifts it to PERFECT,
// except on a bonus stage.
void Level::UpdateStageStatus() {
    const bool noLifeLost = CurrentLives() == initLife;
    // Asked before the status check, so a stage that is already perfect can prompt again.
    if (noLifeLost && !m_bIsBonusStage && m_strStageName != kFirstPlanetStage) {
        OXEtceteraWrapper::AskForReview(kReviewLaunchCount, kReviewHoursUntilFirstPrompt, kReviewHoursBetweenPrompts,
                                        kReviewTitle, kReviewMessage, Settings::GetString(kReviewLinkSetting), false);
    }
    const int status = PlayerPrefsWrapper::GetIntSecure(StageKey(ProgressKeys::kStageState), 0);
    // Leaving here keeps a perfect stage from being lowered, and from being added to the perfect
    // counter twice.
    if (status == PlanetStageIcon::STAGE_STATE_PERFECT) return;
    // Gets the old status, which tells it whether the stage is finished for the first time.
    UnlockThings(static_cast<PlanetStageIcon::EStageStatus>(status));
    if (noLifeLost && !m_bIsBonusStage) {
        PlayerPrefsWrapper::SetIntSecure(StageKey(ProgressKeys::kStageState), PlanetStageIcon::STAGE_STATE_PERFECT);
        PlayerPrefsWrapper::SetIntSecure(StageKey(ProgressKeys::kStageJustFinished), 1);
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kNumPerfectLevels,
                                         PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kNumPerfectLevels, 0) + 1);
        return;
    }
    if (status != PlanetStageIcon::STAGE_STATE_COMPLETED) {
        PlayerPrefsWrapper::SetIntSecure(StageKey(ProgressKeys::kStageState), PlanetStageIcon::STAGE_STATE_COMPLETED);
        PlayerPrefsWrapper::SetIntSecure(StageKey(ProgressKeys::kStageJustFinished), 1);
    }
}

void Level::UnlockThings(PlanetStageIcon::EStageStatus status) {
    if (m_strStageName == kTutorialStage) {
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kCompletedTut1, 1);
    } else if (m_strStageName == kFirstPlanetStage) {
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kUnlockBtnHiScore, 1);
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kUnlockBtnMoreGames, 1);
    } else if (m_strStageName == kLastStage) {
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kCompletedLastStage, 1);
        // The stored status is still AVAILABLE only the first time the stage is finished, so
        // replays do not report the achievement again.
        if (status == PlanetStageIcon::STAGE_STATE_AVAILABLE)
            if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvFinishedAllStages();
    }
    // The encyclopedia unlocks are listed by stage number; a stage outside the table has none.
    if (!StagesNames::IsStageExist(m_nStageNr)) {
        engine::Log::Error("Level: the stage \"" + m_strStageName +
                               "\" is not in the stage table; its encyclopedia unlocks are skipped",
                           gameObject());
        return;
    }
    // A stage may have no list, in which case nothing is unlocked; writing 1 again on a replay
    // changes nothing.
    if (const std::vector<std::string>* ids = StagesNames::GetUnlockDurevurido(m_nStageNr))
        for (const std::string& id : *ids) PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kEncyclopediaEntry + id, 1);
}

void Level::StartNextStage() {
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kIsSaveGame, 0);
    const GameStatus* status = GameStatus::instance.Get();
    const bool bot = status && status->COGubboBot();
    // With the unlock flag set the next stop is "Progress"; a bot run skips that and goes to
    // "Planeta". The name is written before the curtain starts, because it tells what is to be
    // loaded.
    if (PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kJustUnlockedGems, 0) != 0 && !bot) {
        PlayerPrefsWrapper::SetStringSecure(ProgressKeys::kLoadingStageName, "Progress");
        PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kProgressMainMenu, 0);
    } else {
        PlayerPrefsWrapper::SetStringSecure(ProgressKeys::kLoadingStageName, "Planeta");
    }
    if (GUILoadingScreen2* curtain = GUILoadingScreen2::singleton()) curtain->ActivateFadeIn();
}

// Wipes everything stored and then writes the starting values, so the order is fixed: DeleteAll
// first, then each stage hidden, then the one open stage, which the loop has just hidden too. If
// that stage is not in the table, none is open. Save at the end writes the result out.
void Level::ClearSave() {
    engine::Preferences::Get().DeleteAll();
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kLaunchFirstTime, 1);
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kIsSaveGame, 0);
    for (const auto& [nr, fileName] : StagesNames::GetStageFileNamesEnumerator())
        PlayerPrefsWrapper::SetIntSecure(fileName + ProgressKeys::kStageState, PlanetStageIcon::STAGE_STATE_HIDE);
    if (StagesNames::IsStageExist(kClearSaveOpenStageNr))
        PlayerPrefsWrapper::SetIntSecure(
            StagesNames::GetStageFileName(kClearSaveOpenStageNr) + ProgressKeys::kStageState,
            PlanetStageIcon::STAGE_STATE_AVAILABLE);
    engine::Preferences::Get().Save();
}

// Stores 0 in the snapshot flag, which EvLoadingScreenFadeOutEnd takes as nothing to restore; no
// stage data is written here.
void Level::SaveGame() { PlayerPrefsWrapper::SetIntSecure(StageSnapshot::kIsSaveGameKey, 0); }

bool Level::CanLoadGame() const { return StageSnapshot::CanLoadGame(StageSnapshot::ForScene()); }

void Level::LoadGame() { StageSnapshot::LoadGame(StageSnapshot::ForScene()); }
