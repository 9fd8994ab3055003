/*
 * Keeps one selected tower and passes what happens to it on to the upgrade and sell buttons. The
 * selection is the pair m_COTower and m_bHasTower, stored by onClickTower or PlaceOverTower and
 * cleared by Forget, which the closing paths share. UpdateScreenPos reads the stored tower, so it
 * has to run after the tower is set. Update compares the pair to notice a tower that vanished.
 */
#include "gui/GUIMenuTowerSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/ManagerInstance.h"
#include "gui/GUIButtonNewMonster.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUIButtonUpgrade.h"
#include "gui/GUICamera.h"
#include "gui/GuiButtonSell.h"
#include "stage/GameStatus.h"
#include "towers/Tower.h"

void GUIMenuTowerSelect::Describe(engine::TypeBuilder& b) {
    b.Field("_BtnUpgrade", &GUIMenuTowerSelect::_BtnUpgrade);
    b.Field("_BtnSell", &GUIMenuTowerSelect::_BtnSell);
    b.Field("_iPodScale", &GUIMenuTowerSelect::_iPodScale);
    b.Field("_TowerMenuSize", &GUIMenuTowerSelect::_TowerMenuSize);
    b.Field("_TowerOffset", &GUIMenuTowerSelect::_TowerOffset);
}

void GUIMenuTowerSelect::Awake() {
    ManagerInstance::Register(instance, this);
    // On a 960-pixel screen a scale of 2 doubles the menu. On wide screens the factor becomes 1,
    // because UpdateScreenPos multiplies the menu size by it in either case.
    if (engine::Screen::width() < kWideScreenWidth) transform()->SetLocalScale(transform()->localScale() * _iPodScale);
    else _iPodScale = 1.0f;
    // Left unscaled on purpose of use: button positions are local, so the scale on the menu's
    // transform already enlarges them.
    m_vHalfMenuSize = _TowerMenuSize * 0.5f;
    GUIButtonNewMonster::EventButtonPressed += engine::Callback<>(this, &GUIMenuTowerSelect::EvBtnInfoPressed);
    GUIButtonPause::EventButtonPressed += engine::Callback<>(this, &GUIMenuTowerSelect::EvBtnPausePressed);
}

void GUIMenuTowerSelect::OnDestroy() {
    // These events are static, so the callbacks must not stay behind when the menu goes.
    GUIButtonNewMonster::EventButtonPressed -= engine::Callback<>(this, &GUIMenuTowerSelect::EvBtnInfoPressed);
    GUIButtonPause::EventButtonPressed -= engine::Callback<>(this, &GUIMenuTowerSelect::EvBtnPausePressed);
}

void GUIMenuTowerSelect::Update() {
    // A tower that went away while selected closes the menu.
    if (m_bHasTower && !m_COTower.Get()) onUnselectTower();
}

Tower* GUIMenuTowerSelect::SelectedTower() const { return m_COTower.Get(); }

// Both parts are cleared together; with the flag left set, Update would take the empty handle for
// a lost tower.
void GUIMenuTowerSelect::Forget() {
    m_COTower = engine::Handle<Tower>();
    m_bHasTower = false;
}

void GUIMenuTowerSelect::Restart() {
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->Restart();
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->Restart();
    Forget();
}

void GUIMenuTowerSelect::onClickTower(Tower* tower) {
    // Returns before anything is stored, so a selection made before the lock stays.
    if (m_bLocked) return;
    m_COTower = tower;
    m_bHasTower = tower != nullptr;
    // The tower is already stored at this point, which is how one in an upgrade is remembered
    // without the buttons opening.
    if (!tower || tower->IsUpgrading()) return;
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->onClickTower(tower);
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->onClickTower(tower);
    UpdateScreenPos();
    if (GameStatus* status = GameStatus::instance.Get()) status->EvShowTowerMenu(tower);
}

void GUIMenuTowerSelect::onUnselectTower() {
    if (!m_bHasTower) return;
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->onUnselectTower();
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->onUnselectTower();
    Forget();
}

void GUIMenuTowerSelect::onUnselectTower(Tower* tower) {
    // Another tower's upgrade must not close this menu. With nothing selected the call goes on,
    // and the buttons are told to hide anyway.
    if (m_bHasTower && tower != m_COTower.Get()) return;
    // Cleared before the buttons are told, so the menu holds no selection while they react.
    Forget();
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->onUnselectTower();
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->onUnselectTower();
}

// The tower is not compared with the selected one; whichever is sold, the selection is dropped.
void GUIMenuTowerSelect::onSellTower(Tower* tower) {
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->onSellTower(tower);
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->onSellTower(tower);
    Forget();
}

// Ignores the lock and does not tell the buttons; it stores the tower and moves the menu.
void GUIMenuTowerSelect::PlaceOverTower(Tower* tower) {
    m_COTower = tower;
    m_bHasTower = tower != nullptr;
    if (tower) UpdateScreenPos();
}

void GUIMenuTowerSelect::HideMenu() {
    if (!m_bHasTower) return;
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->onUnselectTower();
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->onUnselectTower();
    // Needs the stored handle, so Forget has to come after it.
    if (Tower* tower = m_COTower.Get()) tower->UnselectTower();
    Forget();
}

void GUIMenuTowerSelect::LockUpgradeButton(bool bLock) {
    if (GUIButtonUpgrade* up = _BtnUpgrade.Get()) up->Locked(bLock);
}

void GUIMenuTowerSelect::LockSellButton(bool bLock) {
    if (GuiButtonSell* sell = _BtnSell.Get()) sell->Locked(bLock);
}

bool GUIMenuTowerSelect::IsOverTower(const Tower* tower) const { return tower == m_COTower.Get(); }

void GUIMenuTowerSelect::UpdateScreenPos() {
    Tower* tower = m_COTower.Get();
    if (!tower) return;
    const engine::Camera* stageCam = engine::Camera::main();
    GUICamera* gui = GUICamera::instance.Get();
    const engine::Camera* guiCam = gui ? gui->COGUICamera() : nullptr;
    // Without both cameras the menu and its buttons keep their last places.
    if (!stageCam || !guiCam) {
        engine::Log::Error("Tower menu: no stage or GUI camera to place the menu by", gameObject());
        return;
    }
    const engine::Vector3 s = stageCam->WorldToScreenPoint(tower->transform()->position());
    transform()->SetPosition(guiCam->ScreenToWorldPoint(s) + engine::Vector3(0, 0, kMenuDepth));

    // The full scaled size is used as the margin on each tested side. On a 960-pixel screen with
    // scale 2 the width is 160, so a tower at x = 850 reaches 1010 and counts as right. Left is
    // tested only when right is false, so one side wins on a very narrow screen. The bottom needs
    // no test, because the buttons go beside or above the tower unless it is near the top.
    const float w = _TowerMenuSize.x * _iPodScale;
    const float h = _TowerMenuSize.y * _iPodScale;
    const bool right = s.x + w > static_cast<float>(engine::Screen::width());
    const bool left = !right && s.x - w < 0.0f;
    const bool top = s.y + h > static_cast<float>(engine::Screen::height());

    const float hx = m_vHalfMenuSize.x, hy = m_vHalfMenuSize.y;
    const float ox = _TowerOffset.x, oy = _TowerOffset.y;
    engine::Vector3 up, sell;
    // With half size (40, 25) and offset 10, a tower in the open gets its buttons at (-40, 25) and
    // (40, 25). At the right edge upgrade moves to (-50, 0) and sell to (0, 35), so neither lies
    // to the right of the tower. Near the top the buttons go below or beside it instead: (-40,
    // -25) and (40, -25) in the middle.
    if (!top) {
        if (right) up = {-hx - ox, 0, 0}, sell = {0, hy + oy, 0};
        else if (left) up = {0, hy + oy, 0}, sell = {hx + ox, 0, 0};
        else up = {-hx, hy, 0}, sell = {hx, hy, 0};
    } else {
        if (right) up = {0, -hy - oy, 0}, sell = {-hx - ox, 0, 0};
        else if (left) up = {hx + ox, 0, 0}, sell = {0, -hy - oy, 0};
        else up = {-hx, -hy, 0}, sell = {hx, -hy, 0};
    }
    if (GUIButtonUpgrade* b = _BtnUpgrade.Get()) b->transform()->SetLocalPosition(up);
    if (GuiButtonSell* b = _BtnSell.Get()) b->transform()->SetLocalPosition(sell);
}
