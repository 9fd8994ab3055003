/*
 * Runs a hold-to-sell button for one selected tower. Selecting a tower shows the picture, price
 * and ring and starts the show transition; a click then arms the hold, and Update adds up frame
 * time until the threshold is reached and the sale runs. Deselecting only starts the hide
 * transition, and the parts are switched off when that transition reports its end. The ring is
 * drawn from m_fTimePressed, and the price text follows upgrades through a static Tower event.
 */
#include "gui/GuiButtonSell.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/ManagerInstance.h"
#include "foundation/SoundManager.h"
#include "gui/DialogInOut.h"
#include "gui/ProgressRing.h"
#include "stage/GameStatus.h"
#include "towers/Tower.h"

namespace {
// An empty handle is skipped, so callers can switch optional parts without testing them first.
template <class T>
void Switch(const engine::Handle<T>& h, bool on) {
    if (T* c = h.Get()) c->SetEnabled(on);
}

// The primary pointer: the first touch or the first mouse button.
bool PrimaryHeld() { return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0); }
// A touch in its Ended phase is still counted by touchCount, so PrimaryHeld alone would take the
// lifting frame as held. Update therefore tests both.
bool PrimaryReleased() {
    if (engine::Input::GetMouseButtonUp(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}
} // namespace

void GuiButtonSell::Describe(engine::TypeBuilder& b) {
    b.Field("FxTowerSell", &GuiButtonSell::FxTowerSell);
    b.Field("_TextSellPrice", &GuiButtonSell::_TextSellPrice);
    b.Field("_ScaleShake", &GuiButtonSell::_ScaleShake);
    b.Field("_MeshUpgradeProgress", &GuiButtonSell::_MeshUpgradeProgress);
    b.Field("_ProgressRing", &GuiButtonSell::_ProgressRing);
    b.Field("_TimeToPress", &GuiButtonSell::_TimeToPress);
    b.Field("_ScaleAfterPressed", &GuiButtonSell::_ScaleAfterPressed);
    b.Message("EvClick", &GuiButtonSell::EvClick);
}

// The event is static and knows nothing of this button's lifetime, so the subscription made here
// has to be matched by the removal in OnDestroy.
void GuiButtonSell::Awake() {
    ManagerInstance::Register(instance, this);
    Tower::EventTowerUpgrade += engine::Callback<Tower*>(this, &GuiButtonSell::EventUpgradeTower);
}

void GuiButtonSell::OnDestroy() {
    Tower::EventTowerUpgrade -= engine::Callback<Tower*>(this, &GuiButtonSell::EventUpgradeTower);
}

// Caches the renderer and price text that the later Switch calls work on, then puts every part in
// the hidden state with an empty ring. Until this has run, EvClick finds no picture and ignores
// clicks.
void GuiButtonSell::Start() {
    m_COMeshObj = gameObject()->GetComponent<engine::MeshRenderer>();
    Switch(m_COMeshObj, false);
    if (engine::GameObject* go = _TextSellPrice.Get()) m_COTextSellPrice = go->GetComponent<engine::TextMesh>();
    Switch(m_COTextSellPrice, false);
    SetVisibleProgress(false);
    if (ProgressRing* ring = _ProgressRing.Get()) ring->Percent(0.0f);
    if (DialogInOut* t = _ScaleShake.Get()) {
        t->_EvHidingEnd += engine::Callback<>(this, &GuiButtonSell::EvEndHiding);
        t->SetVisible(false);
    }
}

void GuiButtonSell::SetVisibleProgress(bool bVisible) {
    Switch(_MeshUpgradeProgress, bVisible);
    if (ProgressRing* ring = _ProgressRing.Get()) {
        ring->SetEnabled(bVisible);
        if (auto* r = ring->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(bVisible);
    }
}

// 0.2 s held of a 0.5 s threshold gives 0.4. A threshold of zero or less shows a full ring instead
// of dividing by it.
void GuiButtonSell::SetRingPercent() {
    if (ProgressRing* ring = _ProgressRing.Get())
        ring->Percent(_TimeToPress > 0.0f ? m_fTimePressed / _TimeToPress : 1.0f);
}

void GuiButtonSell::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_bPressed) {
        if (PrimaryHeld() && !PrimaryReleased()) {
            m_fTimePressed += dt;
            // The sum can overshoot: 0.48 s plus a 0.03 s frame is 0.51, cut back to 0.5 so the
            // ring ends exactly full. The press flag and scale are restored before the sale, so an
            // onUnselectTower call arriving during it has no press left to undo.
            if (m_fTimePressed >= _TimeToPress) {
                m_fTimePressed = _TimeToPress;
                m_bPressed = false;
                SetRingPercent();
                transform()->SetLocalScale(m_vInitScale);
                SellTower();
                return;
            }
            SetRingPercent();
        } else {
            // Letting go early keeps the time gathered so far; draining starts with the next
            // frame.
            m_bPressed = false;
            transform()->SetLocalScale(m_vInitScale);
        }
        return;
    }
    const DialogInOut* t = _ScaleShake.Get();
    // Draining waits while a transition exists but is not active. The lower bound of 0 keeps a
    // long frame from making the fill negative.
    if (m_fTimePressed > 0.0f && (!t || t->IsActive())) {
        m_fTimePressed = std::max(0.0f, m_fTimePressed - dt);
        SetRingPercent();
    }
}

void GuiButtonSell::onClickTower(Tower* tower) {
    m_COTower = tower;
    if (!m_bLocked) {
        Switch(m_COMeshObj, true);
        Switch(m_COTextSellPrice, true);
        SetVisibleProgress(true);
    }
    // Clears the fill left from an earlier selection, so a new tower needs the whole hold. The
    // tower handle is already set by now, which UpdateTowerCost relies on.
    m_fTimePressed = 0.0f;
    SetRingPercent();
    UpdateTowerCost();
    if (DialogInOut* t = _ScaleShake.Get()) {
        t->Reset();
        t->Visible(true);
    }
}

void GuiButtonSell::EvClick() {
    const engine::MeshRenderer* picture = m_COMeshObj.Get();
    const DialogInOut* t = _ScaleShake.Get();
    // Refusing a click during a press protects the saved scale: with a factor of 1.2, a second
    // pass would save 1.2 as the initial scale and enlarge the button to 1.44.
    if (!picture || !picture->enabled() || (t && !t->IsActive()) || m_bPressed) return;
    m_bPressed = true;
    m_vInitScale = transform()->localScale();
    transform()->SetLocalScale(m_vInitScale * _ScaleAfterPressed);
}

void GuiButtonSell::SellTower() {
    Tower* tower = m_COTower.Get();
    if (!tower) return;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::TOWER_SELL);
    // Taken before the sale, because the tower may no longer be usable once it is sold.
    const engine::Vector3 at = tower->transform()->position();
    tower->SellTower();
    if (FxTowerSell) {
        engine::World& world = engine::World::Current();
        // The effect keeps its template's own rotation.
        if (engine::GameObject* fx = world.Instantiate(FxTowerSell->name())) fx->transform()->SetPosition(at);
    }
}

// If the text, the tower or the status is absent, the text keeps what it showed before.
void GuiButtonSell::UpdateTowerCost() {
    engine::TextMesh* text = m_COTextSellPrice.Get();
    const Tower* tower = m_COTower.Get();
    const GameStatus* status = GameStatus::instance.Get();
    if (text && tower && status) text->SetText(std::to_string(status->TowerSellValue(*tower)));
}

void GuiButtonSell::EventUpgradeTower(Tower* coTower) {
    // The event reports upgrades of other towers too. The null test keeps a null argument from
    // matching an empty selection.
    if (coTower && coTower == m_COTower.Get()) UpdateTowerCost();
}

void GuiButtonSell::onUnselectTower() {
    // The saved scale is current only during a press; at other times it may be the default or an
    // older value.
    if (m_bPressed) transform()->SetLocalScale(m_vInitScale);
    m_bPressed = false;
    if (DialogInOut* t = _ScaleShake.Get()) t->Visible(false);
}

void GuiButtonSell::onSellTower(Tower* /*tower*/) { onUnselectTower(); }

// Called by the transition once hiding is over; switching the parts off in onUnselectTower would
// cut the animation short.
void GuiButtonSell::EvEndHiding() {
    Switch(m_COTextSellPrice, false);
    Switch(m_COMeshObj, false);
    SetVisibleProgress(false);
}

void GuiButtonSell::Locked(bool bLocked) {
    m_bLocked = bLocked;
    if (!bLocked) {
        Switch(m_COMeshObj, false);
        Switch(m_COTextSellPrice, false);
    }
}

Tower* GuiButtonSell::COTower() const { return m_COTower.Get(); }
engine::TextMesh* GuiButtonSell::PriceText() const { return m_COTextSellPrice.Get(); }
