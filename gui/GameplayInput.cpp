/*
 * Decides what a touch on the stage does by trying one target after another and stopping at the
 * first that takes it. Awake subscribes the handlers to GameInput's static events; each handler
 * first checks m_bMouseInputLocked, then the stage state read from Level. A tap ends in messages
 * to the objects hit, in the GUI root, or in the one selected tower kept in m_GOLastTowerPressed.
 * That selection links the handlers: while it is set in normal play, a held touch neither sweeps
 * up pickups nor leaves a trail.
 */
#include "gui/GameplayInput.h"

#include <vector>

#include "effects/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/ManagerInstance.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUIButtonPlay.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GameInput.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "stage/Level.h"
#include "towers/Tower.h"

namespace {
constexpr float kDevKillRange = 0.1f;
constexpr float kDevKillPower = 100.0f;

// Without a level the answer is FADE_IN, which none of the handlers below tests for: no pickup or
// tower is tried, the back key does nothing, and a tap can reach just the GUI.
Level::EGameState StageState() {
    const Level* level = Level::instance.Get();
    return level ? level->StageState() : Level::FADE_IN;
}
} // namespace

void GameplayInput::Describe(engine::TypeBuilder& b) {
    b.Field("KILL_MONSTERS_BY_PRESS", &GameplayInput::KILL_MONSTERS_BY_PRESS);
}

void GameplayInput::Awake() {
    ManagerInstance::Register(instance, this);
    // The events are static and outlive this component, so each callback added here must be
    // removed in OnDestroy with the same object and method.
    GameInput::EventTouchDown += engine::Callback<int>(this, &GameplayInput::EvTouchDown);
    GameInput::EventTouchPressed += engine::Callback<int>(this, &GameplayInput::EvTouchPressed);
    GameInput::EventBtnBackPressed += engine::Callback<>(this, &GameplayInput::EvBtnBackPressed);
}

void GameplayInput::OnDestroy() {
    GameInput::EventTouchDown -= engine::Callback<int>(this, &GameplayInput::EvTouchDown);
    GameInput::EventTouchPressed -= engine::Callback<int>(this, &GameplayInput::EvTouchPressed);
    GameInput::EventBtnBackPressed -= engine::Callback<>(this, &GameplayInput::EvBtnBackPressed);
}

void GameplayInput::Update() {
    if (m_bMouseInputLocked) return;
    const bool pause = GameInput::GetKeyDown(kKeyPause) || GameInput::GetKeyDown(kKeyPauseAlt);
    const bool fast = GameInput::GetKeyDown(kKeyFastForward);
    const bool next = GameInput::GetKeyDown(kKeyNextWave);
    if (!pause && !fast && !next) return;
    GUICamera* gui = GUICamera::instance.Get();
    // A locked GUI holds back the pause keys too. Escape arrives through EventBtnBackPressed
    // instead and does not pass this check.
    if (!gui || gui->LockAllGUI()) return;
    // The keys are tested one by one, so P and F pressed in the same frame both act, pause first.
    if (pause) EvBtnBackPressed();
    if (fast)
        if (GUIButtonFastForward* btn = gui->_BtnFastForward.Get(); btn && btn->gameObject()->activeInHierarchy())
            btn->EvClick();
    if (next)
        if (GUIButtonPlay* btn = gui->_BtnSpeedUp.Get(); btn && btn->gameObject()->activeInHierarchy()) btn->EvClick();
}

// These three read the engine's mouse state directly, past GameInput, and are gated by m_bIsActive
// alone; m_bMouseInputLocked has no effect on them.
bool GameplayInput::GetMouseButtonDown(int nIndex) { return m_bIsActive && engine::Input::GetMouseButtonDown(nIndex); }
bool GameplayInput::GetMouseButton(int nIndex) { return m_bIsActive && engine::Input::GetMouseButton(nIndex); }
bool GameplayInput::GetMouseButtonUp(int nIndex) { return m_bIsActive && engine::Input::GetMouseButtonUp(nIndex); }

// Answers false and leaves `ray` as it was when there is no main camera, so callers must test the
// result before casting.
bool GameplayInput::StageRay(int nTouchID, engine::Ray& ray) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Vector3 p = GameInput::GetPosition(nTouchID);
    ray = cam->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f));
    return true;
}

void GameplayInput::EvTouchDown(int nTouchID) {
    if (m_bMouseInputLocked) return;
    const Level* level = Level::instance.Get();
    GUICamera* gui = GUICamera::instance.Get();
    engine::Ray ray;
    const bool haveRay = StageRay(nTouchID, ray);
    if (StageState() == Level::MODE_NORMAL) {
        // While a tower is being dragged the touch belongs to the drag: nothing is collected,
        // clicked or unselected.
        if (level && level->IsDragingTower()) return;
        // A pickup lying over a tower wins the tap, and taking it also ends the tower selection.
        if (haveRay && CheckRayHitCoinsGems(ray)) {
            UnselectTower();
            return;
        }
        // The GUI is asked before the towers, so a tap on a button does not also select the tower
        // behind it.
        if (gui && !gui->LockAllGUI() && gui->CheckRayHit(nTouchID)) return;
        if (haveRay) CheckRayHitTowers(ray);
        return;
    }
    // Outside normal play towers are not tried. Pickups answer here just in END_GAME, because
    // CheckRayHitCoinsGems refuses the other states; in PAUSE, for instance, the tap goes on to
    // the GUI.
    if (haveRay && CheckRayHitCoinsGems(ray)) return;
    if (gui && !gui->LockAllGUI()) gui->CheckRayHit(nTouchID);
}

void GameplayInput::EvTouchPressed(int nTouchID) {
    if (m_bMouseInputLocked) return;
    // Other states skip this test, so the finger trail is drawn there even when no pickup can be
    // collected.
    if (StageState() == Level::MODE_NORMAL) {
        const Level* level = Level::instance.Get();
        if ((level && level->IsDragingTower()) || m_GOLastTowerPressed) return;
    }
    engine::Ray ray;
    if (StageRay(nTouchID, ray)) CheckRayHitCoinsGems(ray);
    EmitFxFingerPressed(GameInput::GetPosition(nTouchID));
}

void GameplayInput::EvBtnBackPressed() {
    if (m_bMouseInputLocked) return;
    const Level::EGameState state = StageState();
    // Both states must pass, since the same key pauses and resumes; during the fade-in or after
    // the end it is dropped.
    if (state != Level::MODE_NORMAL && state != Level::PAUSE) return;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->SimulateBackPressed();
}

// Without a selection this returns before touching the menu, so callers need not check first.
void GameplayInput::UnselectTower() {
    if (!m_GOLastTowerPressed) return;
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->HideMenu();
    m_GOLastTowerPressed.Reset();
}

// Sends the click to each collider on the ray, so one tap can reach several pickups lying over
// each other. True means that the layer was hit, not that an object reacted.
bool GameplayInput::CheckRayHitCoinsGems(const engine::Ray& ray) {
    const Level::EGameState state = StageState();
    if (state != Level::MODE_NORMAL && state != Level::END_GAME) return false;
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray, engine::Mathf::Infinity, kCoinsGemsMask);
    for (const engine::RaycastHit& hit : hits)
        if (hit.collider) hit.collider->gameObject()->SendMessage("EvMouseLBClick", hit.point);
    return !hits.empty();
}

// Goes over the same hits twice: the research building first, so that it wins even over a nearer
// tower, then the towers. True when the building was hit or a tower is selected at the end.
bool GameplayInput::CheckRayHitTowers(const engine::Ray& ray) {
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, engine::Mathf::Infinity, kTowersMask);
    bool brain = false;
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!go || !go->CompareTag(kBrainTowerTag)) continue;
        go->SendMessage("EvMouseLBClick", hit.point);
        brain = true;
    }
    if (brain) {
        UnselectTower();
        return true;
    }
    // Only a tap that hits nothing on the layer ends the selection here. Hits that bring no new
    // tower leave it in place, and the tower chosen earlier gets OnClick again below.
    if (hits.empty()) UnselectTower();
    // A tap on the tower layer that missed the research building closes the research menu.
    if (GUIMenuTowerBrain* research = GUIMenuTowerBrain::instance.Get()) research->HideMenu();
    GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get();
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        Tower* tower = go ? go->GetComponentInParent<Tower>() : nullptr;
        if (!tower) continue; // a layer-14 hit without a tower is skipped
        // A tower the menu already stands over is not chosen anew, which would close its menu.
        // When several towers on the ray qualify, each replaces the one before, and the last in
        // `hits` gets the click.
        if (tower->CanBePressed() && !(menu && menu->IsOverTower(tower))) {
            UnselectTower();
            // The collider may sit on a child, so the handle keeps the object that holds the Tower
            // itself; GetComponent below relies on that.
            m_GOLastTowerPressed = tower->gameObject();
        }
    }
    if (engine::GameObject* selected = m_GOLastTowerPressed.Get()) {
        if (Tower* tower = selected->GetComponent<Tower>()) tower->OnClick();
        return true;
    }
    return false;
}

void GameplayInput::EmitFxFingerPressed(const engine::Vector3& vScreenPos) {
    const engine::Camera* cam = engine::Camera::main();
    FxManager* fx = FxManager::instance.Get();
    if (!cam || !fx) return;
    // Only x and z of the converted point are used; the effect's height is fixed.
    const engine::Vector3 world = cam->ScreenToWorldPoint(engine::Vector3(vScreenPos.x, vScreenPos.y, 0.0f));
    fx->EmitFx(FxManager::FINGER_COLL_COINS, engine::Vector3(world.x, kFingerFxHeight, world.z));
}

// True on every path, so the result does not tell whether a monster was hit.
bool GameplayInput::CheckHitMonster(const engine::Vector3& vScreenPos) {
    if (!KILL_MONSTERS_BY_PRESS) return true;
    engine::Log::Warning("DO USUNIECIA W KONCOWEJ WERSJI", gameObject());
    const engine::Camera* cam = engine::Camera::main();
    MonsterManager* monsters = MonsterManager::instance.Get();
    if (!cam || !monsters) return true;
    const engine::Vector3 world = cam->ScreenToWorldPoint(engine::Vector3(vScreenPos.x, vScreenPos.y, 0.0f));
    std::vector<MonsterManager::CMonsterDistPair> found;
    monsters->GetMonstersInRangeSorted(found, engine::Vector3(world.x, 0.0f, world.z), kDevKillRange);
    if (!found.empty() && found.front().m_COObj) found.front().m_COObj->Hit(kDevKillPower);
    return true;
}
