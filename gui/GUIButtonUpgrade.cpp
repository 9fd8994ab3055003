/*
 * Shows the upgrade offer for one selected tower and carries out the purchase. onClickTower binds
 * the tower, draws the button and starts the show transition; from then on Update redraws it
 * according to the tower's state. EvClick buys the level and tells the tower menu to unselect, and
 * onUnselectTower then either hides the button or, for a tower that is upgrading, leaves an icon
 * in its place. The tower is held by handle and looked up again on each use, because it can
 * disappear while the button is shown.
 */
#include "gui/GUIButtonUpgrade.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ManagerInstance.h"
#include "foundation/SoundManager.h"
#include "gui/DialogInOut.h"
#include "gui/GUIIconUpgrade.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/ProgressRing.h"
#include "stage/GameStatus.h"
#include "towers/Tower.h"

namespace {
// Polish for "Tower button has no child with the picture of the inactive tower"; Start logs it
// when the object has no children at all.
constexpr const char* kNoChild = "Tower button nie ma dziecka z obrazkiem nieaktywnej wiezy";

template <class T>
void Switch(const engine::Handle<T>& h, bool on) {
    // An empty handle is skipped, so a layout may leave out any of the parts switched this way.
    if (T* c = h.Get()) c->SetEnabled(on);
}
} // namespace

void GUIButtonUpgrade::Describe(engine::TypeBuilder& b) {
    b.Field("_ScaleShake", &GUIButtonUpgrade::_ScaleShake);
    b.Field("_IconUpgrade", &GUIButtonUpgrade::_IconUpgrade);
    b.Field("_SfxClick", &GUIButtonUpgrade::_SfxClick);
    b.Field("_TextUpgradePrice", &GUIButtonUpgrade::_TextUpgradePrice);
    b.Field("_MeshObjActive", &GUIButtonUpgrade::_MeshObjActive);
    b.Field("_MeshObjNotActive", &GUIButtonUpgrade::_MeshObjNotActive);
    b.Field("_MeshUpgradeProgress", &GUIButtonUpgrade::_MeshUpgradeProgress);
    b.Field("_ProgressRing", &GUIButtonUpgrade::_ProgressRing);
    b.Message("EvClick", &GUIButtonUpgrade::EvClick);
}

void GUIButtonUpgrade::Awake() {
    ManagerInstance::Register(instance, this);
    if (DialogInOut* t = _ScaleShake.Get())
        t->_EvShowingEnd += engine::Callback<>(this, &GUIButtonUpgrade::EvEndShowing);
}

void GUIButtonUpgrade::Start() {
    if (transform()->childCount() == 0) engine::Log::Info(kNoChild, gameObject());
    if (ProgressRing* ring = _ProgressRing.Get()) ring->Percent(0.0f);
    // The handle is filled before the Switch calls below; otherwise the price text would not be
    // switched off at start.
    if (engine::GameObject* go = _TextUpgradePrice.Get()) m_COTextUpgradePrice = go->GetComponent<engine::TextMesh>();
    SetRing(false);
    Switch(_MeshObjActive, false);
    Switch(_MeshObjNotActive, false);
    Switch(m_COTextUpgradePrice, false);
    if (DialogInOut* t = _ScaleShake.Get()) {
        t->_EvHidingEnd += engine::Callback<>(this, &GUIButtonUpgrade::EventEndHiding);
        t->SetVisible(false);
    }
}

void GUIButtonUpgrade::Update() {
    // A locked button is not redrawn, and neither is one whose updating was stopped by a hide or a
    // sale.
    if (!m_bUpdateStatus || m_bLocked) return;
    Tower* tower = m_COTower.Get();
    if (!tower) return;
    if (tower->TowerState() == Tower::TOWER_ACTIVE) InitIcon();
    else if (tower->TowerState() == Tower::TOWER_UPGRADING) UpdateUpgradeProgress();
}

void GUIButtonUpgrade::SetRing(bool on) {
    Switch(_MeshUpgradeProgress, on);
    if (ProgressRing* ring = _ProgressRing.Get()) {
        ring->SetEnabled(on);
        // The ring's mesh is switched along with its component, since disabling the component
        // alone does not disable the renderer.
        if (auto* r = ring->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(on);
    }
}

void GUIButtonUpgrade::InitIcon() {
    Tower* tower = m_COTower.Get();
    if (!tower) return;
    const GameStatus* status = GameStatus::instance.Get();
    // Without a GameStatus the money counts as 0, so an upgrade with a price above 0 is not
    // buyable. The comparison is not rounded: 119.5 does not buy a level costing 120, while
    // exactly 120 does.
    const float money = status ? status->m_PrivateData.m_fCurrentMoney : 0.0f;
    const bool buyable = !m_bLocked && tower->IsUpgradeable() && money >= static_cast<float>(tower->UpgradeCost());
    Switch(_MeshObjActive, buyable);
    // A locked button shows nothing: picture, price and ring all go off, the same state as after
    // the hide transition.
    if (m_bLocked) {
        EventEndHiding();
        return;
    }
    // The ring gets the complement of the tower's value: 0.25 from the tower fills it to 0.75.
    if (ProgressRing* ring = _ProgressRing.Get()) ring->Percent(1.0f - tower->MonstersPercentToUpgrade());
    SetRing(true);
    Switch(_MeshObjNotActive, !buyable);
    if (engine::TextMesh* text = m_COTextUpgradePrice.Get()) {
        text->SetEnabled(true);
        // A tower that cannot be upgraded shows a text instead of a price; without a localization
        // manager the identifier itself appears.
        if (!tower->IsUpgradeable()) {
            const LocalizationManager* loc = LocalizationManager::singleton();
            text->SetText(loc ? loc->GetText(kTopLevelTextId) : std::string(kTopLevelTextId));
        } else {
            text->SetText(std::to_string(tower->UpgradeCost()));
        }
    }
}

void GUIButtonUpgrade::UpdateUpgradeProgress() {
    // The active picture is lit here without a money check. It does not make the button clickable,
    // because EvClick also requires the TOWER_ACTIVE state.
    Switch(_MeshObjActive, true);
    SetRing(true);
    if (ProgressRing* ring = _ProgressRing.Get())
        if (Tower* tower = m_COTower.Get()) ring->Percent(tower->PercentToUpgrade());
}

void GUIButtonUpgrade::onClickTower(Tower* tower) {
    m_bUpdateStatus = true;
    m_COTower = tower;
    // Drawn before the transition starts, so the button does not appear with the previous tower's
    // price.
    InitIcon();
    if (DialogInOut* t = _ScaleShake.Get()) {
        t->Reset();
        t->Visible(true);
    }
}

engine::GameObject* GUIButtonUpgrade::MakeIcon(Tower* tower, const engine::Vector3& scale) {
    // Without a template no icon is made and nothing is logged; a template that fails to
    // instantiate is logged as an error. Both cases return null.
    if (!_IconUpgrade) return nullptr;
    engine::World& world = engine::World::Current();
    engine::GameObject* go =
        world.Instantiate(_IconUpgrade->name(), transform()->position() + engine::Vector3(0, 0, kIconDepth),
                          engine::Quaternion::Identity());
    if (!go) {
        engine::Log::Error("Tower menu: the upgrade icon template \"" + _IconUpgrade->name() + "\" could not be made",
                           gameObject());
        return nullptr;
    }
    go->transform()->SetLocalScale(scale);
    if (GUIIconUpgrade* icon = go->GetComponent<GUIIconUpgrade>()) icon->onClickTower(tower);
    return go;
}

void GUIButtonUpgrade::onUnselectTower() {
    Tower* tower = m_COTower.Get();
    if (!tower) {
        // The tower went away while shown: the button hides.
        if (m_bUpdateStatus) {
            m_bUpdateStatus = false;
            if (DialogInOut* t = _ScaleShake.Get()) t->Visible(false);
        }
        return;
    }
    // No upgrade is running, so the button just hides. The tower handle is kept.
    if (tower->TowerState() != Tower::TOWER_UPGRADING) {
        m_bUpdateStatus = false;
        if (DialogInOut* t = _ScaleShake.Get()) t->Visible(false);
        return;
    }
    // Just bought: the button turns into the upgrade icon over the tower.
    engine::Vector3 scale = transform()->localScale();
    // The icon gets the button's scale times its parent's, axis by axis: 0.5 under a parent of 2
    // gives 1. Ancestors above the parent are not counted.
    if (engine::Transform* parent = transform()->parent()) {
        const engine::Vector3& p = parent->localScale();
        scale = engine::Vector3(scale.x * p.x, scale.y * p.y, scale.z * p.z);
    }
    // MakeIcon reads this button's position, so it runs before the transition is reset and the
    // object is deactivated.
    MakeIcon(tower, scale);
    if (DialogInOut* t = _ScaleShake.Get()) t->Reset();
    gameObject()->SetActive(false);
}

// Makes the icon without a click on the button. Unlike onUnselectTower it takes the parent's scale
// alone and leaves the button's object active.
void GUIButtonUpgrade::CreateUpgradeIcon(Tower* coTower) {
    engine::Vector3 scale = engine::Vector3::One();
    if (engine::Transform* parent = transform()->parent()) scale = parent->localScale();
    MakeIcon(coTower, scale);
    if (DialogInOut* t = _ScaleShake.Get()) t->Reset();
}

void GUIButtonUpgrade::onSellTower(Tower* /*tower*/) {
    // A sale hides the button whatever the tower's state and leaves no icon, even in the middle of
    // an upgrade.
    m_bUpdateStatus = false;
    if (DialogInOut* t = _ScaleShake.Get()) t->Visible(false);
}

void GUIButtonUpgrade::EvClick() {
    const engine::MeshRenderer* active = _MeshObjActive.Get();
    Tower* tower = m_COTower.Get();
    const DialogInOut* t = _ScaleShake.Get();
    // The active picture doubles as the "can be bought" flag that InitIcon sets, so money is not
    // compared again here. The transition is checked only if there is one.
    if (!active || !active->enabled() || !tower || tower->TowerState() != Tower::TOWER_ACTIVE || (t && !t->IsActive()))
        return;
    if (engine::AudioSource* sfx = _SfxClick.Get()) sfx->Play();
    // The purchase comes before the unselect, because onUnselectTower chooses between hiding and
    // leaving an icon by the tower's state.
    tower->BuyUpgrade();
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->onUnselectTower(tower);
}

void GUIButtonUpgrade::Restart() {
    if (m_COTower.Get()) onUnselectTower();
}

void GUIButtonUpgrade::EvEndShowing() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::STAGE_TOWER_MENU_SHOW);
}

// Serves both as the callback for the end of the hide transition and as InitIcon's way to blank a
// locked button.
void GUIButtonUpgrade::EventEndHiding() {
    Switch(_MeshObjActive, false);
    Switch(_MeshObjNotActive, false);
    Switch(m_COTextUpgradePrice, false);
    SetRing(false);
}

Tower* GUIButtonUpgrade::COTower() const { return m_COTower.Get(); }
// Sets just the handle; drawing, updating and the show transition are started by onClickTower.
void GUIButtonUpgrade::COTower(Tower* tower) { m_COTower = tower; }

engine::TextMesh* GUIButtonUpgrade::PriceText() const { return m_COTextUpgradePrice.Get(); }
