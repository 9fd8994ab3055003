#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/PlanetStageIcon.h"
#include "gui/CameraStageEnter.h"
#include "gui/Drag.h"
#include "foundation/Delegate.h"

class GemsPool;

// The stage root: the component on the stage's ground object, which also carries the tower-drag
// component and has the gem ring as its child "GemsPool". It holds the stage's designer-set
// configuration (lives, money, difficulty with its armour factors, default paths, coin mask, tower
// templates), the stage's identity (scene file name and number), the stage state machine and the
// screen bounds on the ground, and orchestrates pause, resume, restart and the stored records of a
// won stage.
//
// Pausing only sets the state: the logic clock keeps running and every gameplay object decides by
// StageState whether it acts.
class Level : public engine::Component {
public:
    enum EGameState : int { FADE_IN = 0, TUTORIAL = 1, MODE_NORMAL = 2, PAUSE = 3, END_GAME = 4 };
    enum EDifficult : int { EASY = 0, MEDIUM = 1, HARD = 2 };
    ENGINE_ENUM_NAMES(friend, EDifficult, EASY, MEDIUM, HARD)
    using delegateEvVoid = Delegate<>;

    static constexpr const char* kGemsPoolName = "GemsPool";
    static constexpr const char* kGuiSceneName = "GUIpanel";
    static constexpr int kCoinMaskLayer = 10;
    static constexpr int kCoinMaskLayerMask = 1 << kCoinMaskLayer;
    static constexpr int kDefaultInitLife = 10;
    static constexpr int kDefaultInitMoney = 100;

    // The stage root that woke last; reads null once it is gone.
    static inline engine::Handle<Level> instance;
    // Raised by the restart after every manager was reset and before the first wave starts again.
    static inline delegateEvVoid EventGameRestart;

    // ---- designer-set ----
    int initLife = kDefaultInitLife;
    int initMoney = kDefaultInitMoney;
    EDifficult Difficult = EASY;
    float m_fDifficultEasy = 1.0f;
    float m_fDifficultMedium = 1.5f;
    float m_fDifficultHard = 2.0f;
    engine::Handle<engine::GameObject> defaultWavePathIn;
    engine::Handle<engine::GameObject> defaultWavePathOut;
    engine::Handle<engine::GameObject> defaultMonstersPath;
    std::shared_ptr<engine::Texture> MaskForCoins;
    std::vector<std::shared_ptr<engine::Template>> m_tAvailableTowers;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // ---- properties ----
    EGameState StageState() const { return m_eStageState; }
    // Only stores the new state.
    void SetStageState(EGameState e) { m_eStageState = e; }
    const std::string& StageName() const { return m_strStageName; }
    void SetStageName(std::string name) { m_strStageName = std::move(name); }
    // The stage's number in the stage table; 0 when the table does not hold the stage.
    int StageNr() const { return m_nStageNr; }
    bool IsBonusStage() const { return m_bIsBonusStage; }
    void SetIsBonusStage(bool b) { m_bIsBonusStage = b; }
    engine::GameObject* GOMainGemsPool() const { return m_GOMainGemsPool.Get(); }
    void SetGOMainGemsPool(engine::GameObject* go);
    GemsPool* COMainGemsPool() const;
    // The screen's corners on the ground plane, (0, 0, 0) until the first fly-in ends.
    engine::Vector3 LeftTopScreenBound() const { return m_vLetTopScreenBound; }
    engine::Vector3 RightBottomScreenBound() const { return m_vRightBottomScreenBound; }

    // ---- pause, play, restart ----
    // true: state PAUSE; false: engine time scale 1 and state MODE_NORMAL; then the game status
    // raises its pause event with the flag.
    void EnablePauseMenu(bool pause);
    void EvDlgPauseBtnResumePressed();
    void EvDlgPauseBtnRestartPressed();
    void EvDlgSummaryBtnRestartPressed();
    // Restarts the stage at once: time scale 1, sounds stopped, the music restarted, state
    // MODE_NORMAL, the managers reset in their fixed order, EventGameRestart, the achievements'
    // stage tracking forgotten, the first wave activated (no fly-in).
    void EvRestartStage();
    // The loading curtain has lifted: input on, state MODE_NORMAL and the camera fly-in (which a
    // restored snapshot has already spent). A snapshot still marked as stored ("IsSaveGame" not
    // 0) was not restored before the curtain lifted: one marked 1 is restored now if the managers
    // have started; otherwise its keys are dropped with a logged error and the stage starts
    // fresh. A stage never waits paused without a dialog to leave the pause.
    void EvLoadingScreenFadeOutEnd();
    // Only in TUTORIAL: state MODE_NORMAL and the camera fly-in starts.
    void EvStopDrawTutorial();
    // Fixes the screen bounds from the main camera.
    void EvCameraZoomOutEnded();

    // ---- queries ----
    // Makes a copy of the tower template and starts dragging it with that finger.
    void CreateTowerToDrag(const std::shared_ptr<engine::Template>& towerTemplate, engine::Vector2 vPosScreen,
                           int nTouchID);
    bool IsDragingTower() const;
    // No active monster, every wave emitted and no boss dying. A stage without a wave manager is
    // never complete.
    bool IsLevelComplited() const;
    // The monster armour factor of the difficulty; 1 for any other value.
    float GetMonstersExtraArmor() const;
    // The tower template of that name as the in-stage GUI keeps it, or none.
    std::shared_ptr<engine::Template> GetTowerPrefab(const std::string& strName) const;
    // Whether coins and items may lie at the point: true without a mask or when the downward ray
    // hits nothing on the mask layer; otherwise the mask pixel under the hit is not transparent.
    bool GetCoinMask(const engine::Vector3& vPosition) const;
    // Sets the filter mode of the ground material's main texture.
    void EnableBilinear(engine::FilterMode filter);
    // The upper (largest x, y, z) and lower corners of the ground mesh's world bounds.
    engine::Vector3 GetBoundLeftTop() const;
    engine::Vector3 GetBoundRightBottom() const;
    bool IsLastStage() const;
    bool IsStageExist(int stageNr) const;
    // The scene file name of the next stage number; empty when there is none.
    std::string GetNextStageName() const;

    // ---- stored records ----
    // Records the running stage as won: the review prompt for a first perfect win, the unlocks
    // and the stage status (PERFECT without lost lives outside bonus stages, else COMPLETED); a
    // PERFECT stage stays as it is.
    void UpdateStageStatus();
    // The unlocks of a won stage, given its status before this win.
    void UnlockThings(PlanetStageIcon::EStageStatus status);
    // Leaves the stage after the results: to the progress screen after newly won gems (no bot),
    // otherwise to the planet screen, through the loading curtain.
    void StartNextStage();
    // Erases every stored preference and sets up a fresh progress.
    void ClearSave();
    // Marks that no mid-stage snapshot is stored ("IsSaveGame" = 0).
    void SaveGame();
    // The stage snapshot: whether the game status, coins, waves, monsters, gem ring and towers
    // have all started, and the restore in its fixed order (StageSnapshot).
    bool CanLoadGame() const;
    void LoadGame();

    // The key of a per-stage record: the stage's scene file name followed by the suffix.
    std::string StageKey(const char* suffix) const { return m_strStageName + suffix; }

private:
    int CurrentLives() const;

    int m_nStageNr = 0;
    std::string m_strStageName;
    EGameState m_eStageState = FADE_IN;
    engine::Handle<engine::GameObject> m_GOMainGemsPool;
    engine::Handle<GemsPool> m_COMainGemsPool;
    engine::Handle<Drag> m_CODrag;
    engine::Handle<engine::MeshRenderer> m_COMeshRenderer;
    engine::Handle<CameraStageEnter> m_COCameraStageEnter;
    engine::Vector3 m_vLetTopScreenBound;
    engine::Vector3 m_vRightBottomScreenBound;
    bool m_bIsBonusStage = false;
};
