#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "frontend/MenuHelp.h"
#include "gui/DialogConfirm.h"
#include "gui/TowerIconManager.h"
#include "powerups/DialogGeneral.h"

namespace engine {
class GameObject;
}
class DialogEndGame;
class DialogFadeInOut;
class DialogManager;
class DialogPauseMenu;
class DialogTimer;
class DialogTutorial;
class GUIButtonFastForward;
class GUIButtonNewMonster;
class GUIButtonPause;
class GUIButtonPlay;
class GUITowerButton;

// The root of the in-stage GUI scene "GUIpanel": it loads the stage scene additively (named by the
// secure preference "LoadingStageName"), builds the row of tower-buy icons, lifts the loading
// curtain and hands over to the stage root. For the rest of the stage it owns the stage's dialogs
// (pause menu, results, yes/no confirm) and HUD buttons, answers the tower-template lookups, routes
// taps to GUI buttons (layer 8, tag "GUIButton", message "EvClick") and carries out the GUI side of
// restart and quit. One per GUI scene, reached through `instance`.
//
// A stage name that does not load (empty, unknown, broken, or a scene without a stage root) is
// reported and puts the curtain into its error state instead of waiting for ever.
class GUICamera : public engine::Component {
public:
    using TowerIconManager = ::TowerIconManager;

    static constexpr float ICON_SIZE = TowerIconManager::ICON_SIZE;
    static constexpr float ICON_HALF_SIZE = ICON_SIZE / 2.0f;
    static constexpr float ICON_OFFSET_FROM_RIGHT = TowerIconManager::ICON_OFFSET_FROM_RIGHT;
    static constexpr int kGuiButtonLayerMask = 1 << 8;
    static constexpr const char* kGuiButtonTag = "GUIButton";
    static constexpr const char* kLoadingStageKey = "LoadingStageName";
    static constexpr const char* kIsSaveGameKey = "IsSaveGame";
    static constexpr float kLoadingStartProgress = 0.2f;
    static constexpr float kLoadingStep = 0.05f;
    // A stored stage waits at most this long (real seconds) for the stage managers to start.
    static constexpr float kMaxRestoreWaitSeconds = 5.0f;

    // The GUI root of the running stage; reads null once it is gone.
    static inline engine::Handle<GUICamera> instance;

    // ---- designer-set ----
    engine::Handle<engine::GameObject> _TowerIcons;
    engine::Handle<engine::Camera> _GUICamera;
    engine::Handle<DialogPauseMenu> _GODialogPause;
    engine::Handle<engine::GameObject> _GODialogEndGame;
    engine::Handle<DialogEndGame> _CODialogEndGame;
    engine::Handle<DialogConfirm> _CODialogConfirm;
    engine::Handle<engine::GameObject> _GOBtnPause;
    engine::Handle<DialogManager> _DialogManager;
    engine::Handle<GUIButtonPlay> _BtnSpeedUp;
    engine::Handle<GUIButtonFastForward> _BtnFastForward;
    engine::Handle<GUIButtonPause> _BtnPause;
    engine::Handle<DialogFadeInOut> _Darken;
    engine::Handle<GUIButtonNewMonster> _ButtonNewEnemy;
    // The general's box, the help picture and the bonus stages' countdown of this GUI.
    engine::Handle<DialogGeneral> _CODialogGeneral;
    engine::Handle<DialogTutorial> _CODialogTutorial;
    engine::Handle<DialogTimer> _CODialogTimer;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- dialogs ----
    void ShowPauseMenu(bool bVisible);
    bool IsPauseMenuVisible() const;
    virtual void ShowEndGameMenu();
    void HideEndGameMenu();
    virtual bool IsEndGameMenuVisible() const;
    void ShowDialogConfirm(bool bVisible, DialogConfirm::EType eType);
    bool IsDialogConfirmVisible() const;
    virtual void ShowButtonNewEnemy(bool bVisible, MenuHelp::EUnlockHelp eID);
    // Shows the help picture of that page (the stage waits in TUTORIAL meanwhile), or hides it.
    void ShowDialogTutorial(bool bVisible, MenuHelp::EUnlockHelp eEventId);
    // Localizes the text identifier (the second form then fills "{0}" with nValue). Visible: the
    // dialog manager shows the box, then the text and kind are set; not visible: the text and kind
    // are set, then the box is asked to hide (which it refuses for a kind other than NONE: the page
    // on show is swapped in place).
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType);
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType, int nValue);
    // The same with "{0}" filled by the localized text of a second identifier (a hint).
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                           const std::string& strValueText);
    // Closes the box: its present text with the kind NONE, then hidden.
    void HideDialogGeneral();
    void ShowDialogTimer(bool bVisible);
    // The stage's back key: resumes from the pause menu, else taps the pause button.
    void SimulateBackPressed();

    // ---- tower templates and icons ----
    std::shared_ptr<engine::Template> GetTowerPrefab(const std::string& strTowerName) const;
    std::shared_ptr<engine::Template> GetActiveTower(const std::string& strTowerName) const;
    std::vector<GUITowerButton*> GetActiveTowers() const;
    virtual void UnlockTower(const std::shared_ptr<engine::Template>& tower);
    virtual void LockTower(const std::shared_ptr<engine::Template>& tower, bool bLock);
    virtual void BounceTower(const std::shared_ptr<engine::Template>& tower, bool bBounce);
    void LockTowers(bool bLock);
    virtual void SetLockTowers(bool bLock) { LockTowers(bLock); }
    void EvBuyTowerDropCoin();
    void EvSellTowerDropCoin();
    void Load();
    void SaveGame() const;
    TowerIconManager& IconManager() { return m_COIconManager; }

    // ---- locks ----
    bool LockAllGUI() const { return m_bLockAllGUI; }
    void LockAllGUI(bool bLock) { m_bLockAllGUI = bLock; }
    bool LockBtnSpeedUp() const;
    virtual void SetLockBtnSpeedUp(bool bLock);
    virtual void SetLockBtnFastForward(bool bLock);
    bool LockBtnPause() const;
    virtual void SetLockBtnPause(bool bLock);

    // ---- taps ----
    // The GUI-button pass of a tap: the open dialogs first, then every active "GUIButton" on layer
    // 8 under the touch gets "EvClick" with the touch identifier; true when anything took it.
    bool CheckRayHit(int nTouchID);
    bool EvMouseLBBtnPressed(int nTouchID);
    // True while the curtain moves, or when a new touch lands on a GUI button (which is clicked).
    bool IsGuiButtonPressed();

    engine::Camera* COGUICamera() const { return _GUICamera.Get(); }
    const engine::Vector3& RTWordToScreenPos() const { return m_vRTScreenWorldPos; }
    const engine::Vector3& LBWordToScreenPos() const { return m_vLBScreenWorldPos; }
    bool LoadingStage() const { return m_bLoadingStage; }
    // The stage start is done: the icons are built and the curtain is lifting.
    bool SetUpDone() const { return m_bSetUpDone; }

private:
    engine::Routine InitGuiForStage();
    void StartLoadingStage();
    void StageFailed(const std::string& why);
    void EvEndFadeOut();
    void EvPauseResume();
    void EvPauseRestart();
    void EvPauseQuit();
    void EvEndGameRestart();
    void EvRestartStage();
    void Subscribe(bool on);

    bool m_bLoadingStage = false;
    bool m_bLockAllGUI = false;
    bool m_bLockBtnPause = false;
    bool m_bWaitingForLoad = false;
    bool m_bSetUpDone = false;
    bool m_bEndGameMenuAsked = false;
    std::string m_strStage;
    engine::Vector3 m_vRTScreenWorldPos;
    engine::Vector3 m_vLBScreenWorldPos;
    TowerIconManager m_COIconManager;
    std::shared_ptr<engine::AsyncOperation> m_AsyncOperation;
};
