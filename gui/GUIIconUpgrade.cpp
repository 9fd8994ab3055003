/*
 * Shows a tower's running upgrade and then clears itself away. onClickTower binds the tower and
 * fills in price and ring; from then on Update drives the icon from UPGRADING through HIDING to
 * DESTROYED. The hiding effect belongs to the ScaleShake, which Update polls for its end state,
 * while the EventEndHiding callback switches off what is drawn.
 */
#include "gui/GUIIconUpgrade.h"

#include <string>

#include "effects/ScaleShake.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/ProgressRing.h"
#include "towers/Tower.h"

namespace {
constexpr const char* kNoChild = "Tower button nie ma dziecka z obrazkiem nieaktywnej wiezy";

// Does nothing for a handle that reads null, so callers need not check the parts set in the
// designer.
template <class T>
void Switch(const engine::Handle<T>& h, bool on) {
    if (T* c = h.Get()) c->SetEnabled(on);
}
} // namespace

void GUIIconUpgrade::Describe(engine::TypeBuilder& b) {
    b.Field("_ScaleShake", &GUIIconUpgrade::_ScaleShake);
    b.Field("_TextUpgradePrice", &GUIIconUpgrade::_TextUpgradePrice);
    b.Field("_MeshObjActive", &GUIIconUpgrade::_MeshObjActive);
    b.Field("_MeshObjNotActive", &GUIIconUpgrade::_MeshObjNotActive);
    b.Field("_MeshUpgradeProgress", &GUIIconUpgrade::_MeshUpgradeProgress);
    b.Field("_ProgressRing", &GUIIconUpgrade::_ProgressRing);
    b.Field("_SfxPressed", &GUIIconUpgrade::_SfxPressed);
    b.Message("EvClick", &GUIIconUpgrade::EvClick);
    b.Message("PlaySoundUpgrade", &GUIIconUpgrade::PlaySoundUpgrade);
}

void GUIIconUpgrade::Awake() {
    if (transform()->childCount() == 0) engine::Log::Info(kNoChild, gameObject());
    if (engine::GameObject* go = _TextUpgradePrice.Get()) m_COTextUpgradePrice = go->GetComponent<engine::TextMesh>();
    // The ring and both meshes stay off until onClickTower switches on the ones it needs.
    SetRing(false);
    Switch(_MeshObjActive, false);
    Switch(_MeshObjNotActive, false);
    if (ScaleShake* s = _ScaleShake.Get())
        s->EventEndHiding += engine::Callback<>(this, &GUIIconUpgrade::EventEndHiding);
}

void GUIIconUpgrade::OnDestroy() {
    // The handle is read again because the ScaleShake may be gone by now; the callback must match
    // the one added in Awake to be removed.
    if (ScaleShake* s = _ScaleShake.Get())
        s->EventEndHiding -= engine::Callback<>(this, &GUIIconUpgrade::EventEndHiding);
}

// The progress mesh, the ring and the renderer on the ring's object are switched together, and a
// missing one is skipped.
void GUIIconUpgrade::SetRing(bool on) {
    Switch(_MeshUpgradeProgress, on);
    if (ProgressRing* ring = _ProgressRing.Get()) {
        ring->SetEnabled(on);
        if (auto* r = ring->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(on);
    }
}

void GUIIconUpgrade::Update() {
    // Keeps a further call from asking for the object's destruction a second time.
    if (m_eStatus == EStatus::DESTROYED) return;
    Tower* tower = m_COTower.Get();
    // The flag tells a lost tower from one not yet given: before onClickTower the handle reads
    // null too, and the icon must wait then.
    if (m_bHasTower && !tower) {
        m_eStatus = EStatus::DESTROYED;
        engine::World::Current().Destroy(gameObject());
        return;
    }
    if (m_eStatus == EStatus::UPGRADING) {
        if (tower && tower->TowerState() == Tower::TOWER_UPGRADING) {
            if (ProgressRing* ring = _ProgressRing.Get()) ring->Percent(tower->PercentToUpgrade());
        } else if (tower) {
            // onUnselectTower starts the effect but leaves m_eStatus alone, so the status is set
            // here for the next Update to wait on the effect.
            onUnselectTower();
            m_eStatus = EStatus::HIDING;
        }
    } else if (m_eStatus == EStatus::HIDING) {
        const ScaleShake* s = _ScaleShake.Get();
        // Without a ScaleShake there is no effect to wait for, and the icon goes on the first
        // Update in HIDING.
        if (!s || s->State() == ScaleShake::eHEAD_STATE::HEAD_STATE_HIDE) {
            m_eStatus = EStatus::DESTROYED;
            engine::World::Current().Destroy(gameObject());
        }
    }
}

void GUIIconUpgrade::onClickTower(Tower* tower) {
    m_COTower = tower;
    m_bHasTower = tower != nullptr;
    InitIcon();
    UpdateUpgradeProgress();
}

void GUIIconUpgrade::InitIcon() {
    Switch(_MeshObjActive, true);
    Switch(_MeshObjNotActive, false);
    if (engine::TextMesh* text = m_COTextUpgradePrice.Get()) {
        text->SetEnabled(true);
        // With no tower the text keeps what it showed before.
        if (const Tower* tower = m_COTower.Get()) text->SetText(std::to_string(tower->UpgradeCost()));
    }
}

void GUIIconUpgrade::UpdateUpgradeProgress() {
    Switch(_MeshObjActive, true);
    SetRing(true);
    // Sets the ring at once, so it does not show an old value until the next Update.
    if (ProgressRing* ring = _ProgressRing.Get())
        if (const Tower* tower = m_COTower.Get()) ring->Percent(tower->PercentToUpgrade());
}

void GUIIconUpgrade::onUnselectTower() {
    ScaleShake* s = _ScaleShake.Get();
    if (!s) return;
    s->SetVisible();
    s->SetInitScale(false);
    s->SetEnabled(true);
    s->StartHiding();
}

void GUIIconUpgrade::PlaySoundUpgrade() {
    if (engine::AudioSource* sfx = _SfxPressed.Get()) sfx->Play();
}

// Only blanks the icon; destroying the object stays with Update.
void GUIIconUpgrade::EventEndHiding() {
    Switch(_MeshObjActive, false);
    Switch(_MeshObjNotActive, false);
    Switch(_MeshUpgradeProgress, false);
    Switch(m_COTextUpgradePrice, false);
    SetRing(false);
}

Tower* GUIIconUpgrade::COTower() const { return m_COTower.Get(); }
engine::TextMesh* GUIIconUpgrade::PriceText() const { return m_COTextUpgradePrice.Get(); }
