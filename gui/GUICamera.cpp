/*
 * Brings a stage up behind the loading curtain and then serves as the HUD's central access point
 * for dialogs, tower icons, button locks and taps. Start either begins an additive load, which
 * Update polls, or goes straight to InitGuiForStage when a Level already exists. InitGuiForStage
 * fills the icons, restores a saved game if one is flagged and lifts the curtain; the end of that
 * fade is passed on to the level. Pause and results dialogs report back through static events,
 * subscribed in Awake and dropped in OnDestroy. Tower calls are forwarded to the icon manager, and
 * dialogs are opened by name through a dialog manager.
 */
#include "gui/GUICamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ManagerInstance.h"
#include "foundation/OXDebug.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/DialogEndGame.h"
#include "frontend/DialogPauseMenu.h"
#include "frontend/GUILoadingScreen2.h"
#include "gui/CameraStageEnter.h"
#include "gui/DialogFadeInOut.h"
#include "gui/DialogInOut.h"
#include "gui/DialogManager.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUIButtonNewMonster.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUIButtonPlay.h"
#include "gui/GUITowerButton.h"
#include "gui/TextWavesNum.h"
#include "gui/GameInput.h"
#include "powerups/DialogTimer.h"
#include "powerups/DialogTutorial.h"
#include "stage/Level.h"

namespace {
constexpr const char* kDropCoinsTower = "Tower Drop Coins";
constexpr const char* kPlanetScene = "Planeta";

// On a screen narrower than 16:9, where the stage shows in a strip (CameraStageEnter), the GUI
// camera shows more height, so that its width is the layout's, and every piece placed from the
// middle stands over the field where it stands at 16:9 (the buy icons clear of the roads). The top
// row is glued to the screen's top edge and stands in the band above the strip.
void FitToStageStrip(engine::Camera& cam) {
    const float share = CameraStageEnter::StageStripShare();
    // Dividing by the share enlarges the view: at a share of 0.75 a size of 6 becomes 8. At 1 or
    // above nothing changes.
    if (share < 1.0f) cam.orthographicSize /= share;
}

GUILoadingScreen2* Curtain() { return GUILoadingScreen2::singleton(); }

std::string Localized(const std::string& strID) {
    const LocalizationManager* texts = LocalizationManager::singleton();
    // Without a localization manager the identifier itself is shown, so a message is never lost.
    return texts ? texts->GetText(strID) : strID;
}

// Shows the dialog through the scene's dialog manager, registering it first when the manager does
// not know it yet.
void ShowThroughManager(TDialog* dialog, bool bVisible) {
    if (!dialog) return;
    DialogManager* manager = DialogManager::singleton();
    // With no manager in the scene the dialog is switched directly.
    if (!manager) {
        dialog->Visible(bVisible);
        return;
    }
    // Lookup, show and hide all go by name, so two dialogs sharing a name would be taken for the
    // same one. Registration happens even when the request is to hide.
    if (!(*manager)[dialog->name()]) manager->AddDialog(dialog);
    if (bVisible) manager->ShowDialog(dialog->name());
    else manager->HideDialog(dialog->name());
}
} // namespace

void GUICamera::Describe(engine::TypeBuilder& b) {
    b.Field("_CODialogGeneral", &GUICamera::_CODialogGeneral);
    b.Field("_CODialogTutorial", &GUICamera::_CODialogTutorial);
    b.Field("_CODialogTimer", &GUICamera::_CODialogTimer);
    b.Field("_TowerIcons", &GUICamera::_TowerIcons);
    b.Field("_GUICamera", &GUICamera::_GUICamera);
    b.Field("_GODialogPause", &GUICamera::_GODialogPause);
    b.Field("_GODialogEndGame", &GUICamera::_GODialogEndGame);
    b.Field("_CODialogEndGame", &GUICamera::_CODialogEndGame);
    b.Field("_CODialogConfirm", &GUICamera::_CODialogConfirm);
    b.Field("_GOBtnPause", &GUICamera::_GOBtnPause);
    b.Field("_DialogManager", &GUICamera::_DialogManager);
    b.Field("_BtnSpeedUp", &GUICamera::_BtnSpeedUp);
    b.Field("_BtnFastForward", &GUICamera::_BtnFastForward);
    b.Field("_BtnPause", &GUICamera::_BtnPause);
    b.Field("_Darken", &GUICamera::_Darken);
    b.Field("_ButtonNewEnemy", &GUICamera::_ButtonNewEnemy);
}

void GUICamera::Awake() {
    ManagerInstance::Register(instance, this);
    // A results dialog with a transition hides itself as it wakes.
    if (engine::GameObject* end = _GODialogEndGame.Get(); end && !end->GetComponent<DialogInOut>())
        end->SetActive(false);
    if (engine::Camera* cam = _GUICamera.Get()) {
        // The strip fit must come before the two corner conversions, because ScreenToWorldPoint
        // depends on the orthographic size. Fitted later, the right edge given to the icon manager
        // would belong to the narrower view.
        FitToStageStrip(*cam);
        m_vRTScreenWorldPos = cam->ScreenToWorldPoint(engine::Vector3(
            static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f));
        m_vLBScreenWorldPos = cam->ScreenToWorldPoint(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    m_COIconManager.SetRightEdge(m_vRTScreenWorldPos.x);
    m_COIconManager.InitAllIcons(_TowerIcons.Get());
    Subscribe(true);
}

// The events are static and outlive this object, so its callbacks have to be taken out when it
// goes.
void GUICamera::OnDestroy() { Subscribe(false); }

// Both directions build the same callbacks, so that a removal names the same object and method as
// the earlier addition. An event added to one branch needs its counterpart in the other.
void GUICamera::Subscribe(bool on) {
    const engine::Callback<> fadeOut(this, &GUICamera::EvEndFadeOut);
    const engine::Callback<> resume(this, &GUICamera::EvPauseResume);
    const engine::Callback<> restart(this, &GUICamera::EvPauseRestart);
    const engine::Callback<> quit(this, &GUICamera::EvPauseQuit);
    const engine::Callback<> endRestart(this, &GUICamera::EvEndGameRestart);
    if (on) {
        GUILoadingScreen2::EvEndFadeOut += fadeOut;
        DialogPauseMenu::EventBtnResumePressed += resume;
        DialogPauseMenu::EventBtnRestartPressed += restart;
        DialogPauseMenu::EventBtnQuitPressed += quit;
        DialogEndGame::EventBtnRestartPressed += endRestart;
    } else {
        GUILoadingScreen2::EvEndFadeOut -= fadeOut;
        DialogPauseMenu::EventBtnResumePressed -= resume;
        DialogPauseMenu::EventBtnRestartPressed -= restart;
        DialogPauseMenu::EventBtnQuitPressed -= quit;
        DialogEndGame::EventBtnRestartPressed -= endRestart;
    }
}

// A root made in code without its GUI camera is a stand-in for lookups: it starts nothing.
void GUICamera::Start() {
    if (!_GUICamera) {
        SetEnabled(false);
        return;
    }
    if (GUILoadingScreen2* curtain = Curtain()) curtain->SetVisible();
    // An existing Level means the stage is already in the world, so nothing is loaded and the
    // setup starts at once.
    if (!Level::instance) {
        StartLoadingStage();
        return;
    }
    StartCoroutine(InitGuiForStage());
}

void GUICamera::StartLoadingStage() {
    m_bLoadingStage = true;
    // The stage name is passed between scenes through this preference; EvPauseQuit writes the same
    // key.
    m_strStage = PlayerPrefsWrapper::GetStringSecure(kLoadingStageKey, "");
    if (m_strStage.empty()) {
        StageFailed(std::string("no stage to load (the secure preference \"") + kLoadingStageKey + "\" is empty)");
        return;
    }
    // Additive loading keeps this scene, and with it the HUD and this component, alive while the
    // stage joins it.
    m_AsyncOperation = engine::World::Current().LoadSceneAsync(m_strStage, engine::LoadSceneMode::Additive);
    m_bWaitingForLoad = true;
    if (GUILoadingScreen2* curtain = Curtain()) curtain->LoadingProgress(kLoadingStartProgress);
}

void GUICamera::StageFailed(const std::string& why) {
    // Clearing the flag stops Update from polling, so no stage setup follows a failure.
    m_bWaitingForLoad = false;
    engine::Log::Error("GUIpanel: " + why, gameObject());
    if (GUILoadingScreen2* curtain = Curtain()) curtain->EnableError(why);
}

void GUICamera::Update() {
    if (!m_bWaitingForLoad || !m_AsyncOperation) return;
    if (!m_AsyncOperation->isDone()) {
        if (GUILoadingScreen2* curtain = Curtain()) {
            // The bar moves by a fixed step per frame and does not reflect the real load progress,
            // so its speed follows the frame rate. It is kept below 1, which InitGuiForStage sets
            // at the end: with a step of 0.01, a bar at 0.995 would stay there.
            const float next = curtain->LoadingProgress() + kLoadingStep;
            if (next < 1.0f) curtain->LoadingProgress(next);
        }
        return;
    }
    // Cleared before the setup starts, so the coroutine is launched once and not again on the next
    // frame.
    m_bWaitingForLoad = false;
    // A finished operation does not prove success; the stage counts as loaded only if its Level
    // has registered itself.
    if (!Level::instance) {
        StageFailed("the stage \"" + m_strStage +
                    "\" did not load (no such scene, a broken one, or one without a stage root)");
        return;
    }
    StartCoroutine(InitGuiForStage());
}

// Runs as a coroutine because restoring a save may take several frames. The curtain is not told to
// fade until the icons, dialogs and saved state are in place.
engine::Routine GUICamera::InitGuiForStage() {
    if (Level* level = Level::instance.Get()) {
        for (const auto& tower : level->m_tAvailableTowers) m_COIconManager.AddBasicIcon(tower);
        // Positions are set once, after all the stage's towers have been added.
        m_COIconManager.InitIconsPos();
    }
    // These two calls put the HUD into its playing state: both dialogs closed, the pause button
    // shown and the darkening off.
    HideEndGameMenu();
    ShowPauseMenu(false);
    // The research menu takes its place by the research building, if the stage has one.
    if (GUIMenuTowerBrain* research = GUIMenuTowerBrain::instance.Get()) research->InitMenu();
    // The camera waits at the start of its fly-in.
    if (const engine::Camera* main = engine::Camera::main())
        if (CameraStageEnter* fly = main->GetComponent<CameraStageEnter>()) fly->InitBegining();
    // The restore runs only when the flag is exactly 1; a missing preference reads as 0 and the
    // stage starts fresh.
    if (PlayerPrefsWrapper::GetIntSecure(kIsSaveGameKey, 0) == 1) {
        float waited = 0.0f;
        while (Level::instance && !Level::instance->CanLoadGame() && waited < kMaxRestoreWaitSeconds) {
            // Unscaled time keeps the limit working even if the game's time scale is 0. The loop
            // also ends if the Level disappears while waiting.
            waited += engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame();
        }
        // Checked again because the wait may have ended by timeout or by losing the Level. In that
        // case the stage goes on without the save instead of holding the curtain forever.
        if (Level* level = Level::instance.Get(); level && level->CanLoadGame()) level->LoadGame();
    }
    // The HUD started before the stage: its wave count learns the stage's number now.
    for (TextWavesNum* counter : engine::World::Current().FindObjectsOfType<TextWavesNum>()) counter->Refresh();
    if (GUILoadingScreen2* curtain = Curtain()) {
        curtain->LoadingProgress(1.0f);
        curtain->ActivateFadeOut();
    }
    // Set after the restore, so it can come several frames after the stage finished loading.
    m_bSetUpDone = true;
    co_await engine::NextFrame();
}

void GUICamera::EvEndFadeOut() {
    // The level hears of the fade's end through here, and a Level that is gone by then is ignored.
    if (Level* level = Level::instance.Get()) level->EvLoadingScreenFadeOutEnd();
}

// ---- dialogs ----

void GUICamera::ShowPauseMenu(bool bVisible) {
    DialogManager* dm = _DialogManager.Get();
    if (const DialogPauseMenu* pause = _GODialogPause.Get(); dm && pause) {
        if (bVisible) dm->ShowDialog(pause->name());
        else dm->HideDialog(pause->name());
    }
    // The button takes the opposite state of the menu. This and the darkening are done even when
    // the dialog or its manager is not set.
    if (engine::GameObject* btn = _GOBtnPause.Get()) btn->SendMessage(bVisible ? "HideButton" : "ShowButton");
    if (DialogFadeInOut* darken = _Darken.Get()) darken->Visible(bVisible);
}

bool GUICamera::IsPauseMenuVisible() const {
    const DialogPauseMenu* pause = _GODialogPause.Get();
    return pause && pause->Visible();
}

void GUICamera::ShowEndGameMenu() {
    // Remembered even if no dialog can be opened, because IsEndGameMenuVisible falls back on it.
    m_bEndGameMenuAsked = true;
    DialogManager* dm = _DialogManager.Get();
    if (const engine::GameObject* end = _GODialogEndGame.Get(); dm && end) dm->ShowDialog(end->name());
    if (DialogFadeInOut* darken = _Darken.Get()) darken->Visible(true);
}

void GUICamera::HideEndGameMenu() {
    m_bEndGameMenuAsked = false;
    DialogManager* dm = _DialogManager.Get();
    // InitGuiForStage calls this with a dialog that may never have been opened, so the hide is
    // requested only for a visible one. The pause button and the darkening are reset either way.
    if (const engine::GameObject* end = _GODialogEndGame.Get(); dm && end && dm->IsDialogVisible(end->name()))
        dm->HideDialog(end->name());
    if (engine::GameObject* btn = _GOBtnPause.Get()) btn->SendMessage("ShowButton");
    if (DialogFadeInOut* darken = _Darken.Get()) darken->Visible(false);
}

bool GUICamera::IsEndGameMenuVisible() const {
    // Without a results dialog the root remembers whether it was asked to show one.
    const DialogEndGame* end = _CODialogEndGame.Get();
    return end ? end->IsVisible() : m_bEndGameMenuAsked;
}

void GUICamera::ShowDialogConfirm(bool bVisible, DialogConfirm::EType eType) {
    DialogManager* dm = _DialogManager.Get();
    DialogConfirm* confirm = _CODialogConfirm.Get();
    if (!dm || !confirm) return;
    if (!bVisible) {
        dm->HideDialog(confirm->name());
        return;
    }
    // The text is set after the dialog has been asked to show; a hide leaves the text as it was.
    dm->ShowDialog(confirm->name());
    confirm->InitText(eType);
}

bool GUICamera::IsDialogConfirmVisible() const {
    const DialogConfirm* confirm = _CODialogConfirm.Get();
    return confirm && confirm->Visible();
}

void GUICamera::ShowButtonNewEnemy(bool bVisible, MenuHelp::EUnlockHelp eID) {
    GUIButtonNewMonster* btn = _ButtonNewEnemy.Get();
    if (!btn) return;
    // The help page is set before the button is shown, so a visible button already knows which
    // page it stands for.
    btn->UnlockID(eID);
    btn->Visible(bVisible);
}

void GUICamera::SimulateBackPressed() {
    // Back toggles the pause menu through the same handlers as the resume and pause buttons, so
    // whatever those do applies here as well.
    if (IsPauseMenuVisible()) {
        if (DialogPauseMenu* pause = _GODialogPause.Get()) pause->EvButtonResume();
        return;
    }
    if (GUIButtonPause* btn = _BtnPause.Get()) btn->EvClick();
}

// ---- towers ----

std::shared_ptr<engine::Template> GUICamera::GetTowerPrefab(const std::string& strTowerName) const {
    return m_COIconManager.GetTowerPrefab(strTowerName);
}
std::shared_ptr<engine::Template> GUICamera::GetActiveTower(const std::string& strTowerName) const {
    return m_COIconManager.GetActiveTower(strTowerName);
}
std::vector<GUITowerButton*> GUICamera::GetActiveTowers() const { return m_COIconManager.GetActiveTowers(); }
void GUICamera::UnlockTower(const std::shared_ptr<engine::Template>& tower) { m_COIconManager.EnableIcon(tower); }
void GUICamera::LockTower(const std::shared_ptr<engine::Template>& tower, bool bLock) {
    m_COIconManager.LockTower(tower, bLock);
}
void GUICamera::BounceTower(const std::shared_ptr<engine::Template>& tower, bool bBounce) {
    m_COIconManager.BounceTower(tower, bBounce);
}
void GUICamera::LockTowers(bool bLock) { m_COIconManager.LockTowers(bLock); }
// Buying this tower switches its icon off and selling it switches the icon on again. The icon is
// found by name, so the constant must match the tower's name exactly.
void GUICamera::EvBuyTowerDropCoin() { m_COIconManager.DisableIcon(std::string(kDropCoinsTower)); }
void GUICamera::EvSellTowerDropCoin() { m_COIconManager.EnableIcon(std::string(kDropCoinsTower)); }
void GUICamera::Load() { m_COIconManager.Load(); }
void GUICamera::SaveGame() const { m_COIconManager.Save(); }

// ---- locks ----

bool GUICamera::LockBtnSpeedUp() const {
    // A missing button reads as unlocked.
    const GUIButtonPlay* btn = _BtnSpeedUp.Get();
    return btn && btn->Locked();
}
void GUICamera::SetLockBtnSpeedUp(bool bLock) {
    if (GUIButtonPlay* btn = _BtnSpeedUp.Get()) btn->Locked(bLock);
}
void GUICamera::SetLockBtnFastForward(bool bLock) {
    if (GUIButtonFastForward* btn = _BtnFastForward.Get()) btn->Locked(bLock);
}
bool GUICamera::LockBtnPause() const {
    // The button's own lock is the answer when there is a button; the stored flag serves only when
    // there is none.
    if (const GUIButtonPause* btn = _BtnPause.Get()) return btn->Locked();
    return m_bLockBtnPause;
}
void GUICamera::SetLockBtnPause(bool bLock) {
    m_bLockBtnPause = bLock;
    if (GUIButtonPause* btn = _BtnPause.Get()) btn->Locked(bLock);
}

// ---- taps ----

bool GUICamera::CheckRayHit(int nTouchID) {
    const engine::Vector3 pos = GameInput::GetPosition(nTouchID);
    // Open dialogs get the press first. If one takes it, the HUD buttons behind are not tested; if
    // not, the press goes on to them.
    if (DialogManager* dm = _DialogManager.Get();
        dm && dm->NumOpenedDialogs() > 0 && dm->EvMouseButtonDown(nTouchID, pos))
        return true;
    const engine::Camera* cam = _GUICamera.Get();
    if (!cam) return false;
    bool clicked = false;
    // Goes through every hit, not just the nearest, so two overlapping buttons both receive the
    // click.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(cam->ScreenPointToRay(engine::Vector3(pos.x, pos.y, 0.0f)),
                                     engine::Mathf::Infinity, kGuiButtonLayerMask)) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        // The layer mask alone does not make an object a button: it must also carry the button tag
        // and be active in the hierarchy.
        if (!go || !go->activeInHierarchy() || !go->CompareTag(kGuiButtonTag)) continue;
        // The handler is found by message name, so a button needs a method registered as EvClick
        // to react.
        go->SendMessage("EvClick", nTouchID);
        clicked = true;
    }
    return clicked;
}

// With the GUI locked the ray test is skipped altogether, so no button gets a message and the
// press counts as not taken.
bool GUICamera::EvMouseLBBtnPressed(int nTouchID) { return !m_bLockAllGUI && CheckRayHit(nTouchID); }

// More than a query: CheckRayHit sends EvClick to what it hits, so asking twice in one frame would
// press the button twice. An enabled curtain counts as a press, which keeps taps from reaching the
// game behind it.
bool GUICamera::IsGuiButtonPressed() {
    if (const GUILoadingScreen2* curtain = GUILoadingScreen2::IsSingletonCreated() ? Curtain() : nullptr;
        curtain && curtain->enabled())
        return true;
    // Stops at the first new touch that hits something; another finger landing in the same frame
    // is then not tested.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began && CheckRayHit(t.fingerId)) return true;
    // The mouse is read only when there are no touches, so a touch that is also reported as a
    // mouse press is not handled twice.
    if (engine::Input::touchCount() == 0 && engine::Input::GetMouseButtonDown(0)) return CheckRayHit(0);
    return false;
}

// ---- restart and quit ----

void GUICamera::EvPauseResume() { ShowPauseMenu(false); }

void GUICamera::EvPauseRestart() {
    // The menu is closed first, which also brings back the pause button and removes the darkening
    // before the icons are reset.
    ShowPauseMenu(false);
    EvRestartStage();
}

void GUICamera::EvEndGameRestart() {
    HideEndGameMenu();
    EvRestartStage();
}

// Resets the GUI side of a restart, the tower icons and the research menu; the level itself is not
// touched here.
void GUICamera::EvRestartStage() {
    m_COIconManager.Restart();
    if (GUIMenuTowerBrain* research = GUIMenuTowerBrain::instance.Get()) {
        research->HideMenu();
        research->Restart();
    }
}

void GUICamera::EvPauseQuit() {
    HideEndGameMenu();
    // With the save flag at 0, the next InitGuiForStage does not try to restore a game. Both
    // preferences are written before the curtain starts to close, so they are in place for
    // whatever is loaded next.
    PlayerPrefsWrapper::SetIntSecure(kIsSaveGameKey, 0);
    PlayerPrefsWrapper::SetStringSecure(kLoadingStageKey, kPlanetScene);
    if (GUILoadingScreen2* curtain = Curtain()) curtain->ActivateFadeIn();
}
void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    const std::string text = Localized(strText);
    if (bVisible) {
        // When showing, the dialog opens first and then gets its text; when hiding, the text and
        // type are set before it closes. The overloads below keep the same order.
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                                  int nValue) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    // Localized first, then filled: the number never becomes part of a text identifier.
    const std::string text = OXDebug::Format(Localized(strText), {std::to_string(nValue)});
    if (bVisible) {
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                                  const std::string& strValueText) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    // The inserted value is localized too, so both arguments are text identifiers, unlike the
    // overload that takes a number.
    const std::string text = OXDebug::Format(Localized(strText), {Localized(strValueText)});
    if (bVisible) {
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::HideDialogGeneral() {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    // Keeps the current text and changes just the type to NONE before hiding.
    general->SetText(general->GetText(), DialogGeneral::NONE);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogTutorial(bool bVisible, MenuHelp::EUnlockHelp eEventId) {
    DialogTutorial* tutorial = _CODialogTutorial.Get();
    if (!tutorial) return;
    ShowThroughManager(tutorial, bVisible);
    // The page is switched as well as the dialog, so a hide must name the same event as the show
    // did.
    tutorial->SetTutorialVisible(eEventId, bVisible);
}

// An unset timer dialog is ignored by ShowThroughManager, so no check is needed here.
void GUICamera::ShowDialogTimer(bool bVisible) { ShowThroughManager(_CODialogTimer.Get(), bVisible); }
