/*
 * Applies and withdraws a general's buffs as it is built, upgraded and sold. Each of these steps
 * asks TowerManager for the towers within ReachRange and sends them EvMetGeneral or
 * EvRemoveGeneral. Calls must stay paired: a tower that met the general has to be told of its
 * removal before the level changes or the sale goes through. The manager's list of generals covers
 * towers bought later, which meet the general on joining.
 */
#include "towers/TowerGeneral.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/SoundManager.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerManager.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

void TowerGeneral::SetNumTowersInfluence(int n) {
    m_nNumTowersInfluence = n;
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTowerMetGeneral(n);
}

// Without a disc the reach is just the margin, 0.1.
float TowerGeneral::ReachRange() const {
    const TowerRange* disc = COTowerRange();
    return (disc ? disc->DestRange() : 0.0f) + m_fExtraRange;
}

void TowerGeneral::Awake() {
    Tower::Awake();
    SetEnableShoot(false);
}

void TowerGeneral::Start() {
    Tower::Start();
    CheckFactors();
}

void TowerGeneral::CheckFactors() {
    const TowerWeapon* w = COCurrentWeapon();
    if (!w) return;
    const std::pair<const char*, float> factors[] = {{"_GeneralScaleRange", w->_GeneralScaleRange},
                                                     {"WeaponFiringSpeed", w->WeaponFiringSpeed},
                                                     {"WeaponMaxPower", w->WeaponMaxPower},
                                                     {"SlowTime", w->SlowTime}};
    // Only reports; the weapon's values are left as they are.
    for (const auto& [key, value] : factors)
        if (value == 0.0f)
            engine::Log::Error("TowerGeneral: the weapon \"" + w->gameObject()->name() + "\" of " +
                                   gameObject()->name() + " has the factor " + key + " 0; it counts as 1",
                               w->gameObject());
}

void TowerGeneral::UpdateStateActive() {}

void TowerGeneral::Shoot() {
    // Takes the ready flag from both the disc and the weapon, and fires nothing.
    if (TowerRange* disc = COTowerRange()) disc->SetReadyToShoot(false);
    if (TowerWeapon* weapon = COCurrentWeapon()) weapon->SetReadyToShoot(false);
}

void TowerGeneral::UpdateStateUnderConstraction() {
    if (IsDraging() || StageState() != Level::MODE_NORMAL) return;
    if (StepConstructionAnim()) FinishConstruction(true);
}

void TowerGeneral::FinishConstruction(bool bEmitFx) {
    const engine::Vector3 pos = transform()->position();
    TowerManager* manager = TowerManager::instance.Get();
    if (manager) {
        // Towers already registered are buffed here, before the general joins the list. Towers
        // bought afterwards find it through CheckMetGeneral, so neither group is served by both
        // paths.
        for (Tower* t : manager->GetTowersInRange(pos, ReachRange())) t->EvMetGeneral(this);
        manager->AddGeneral(this);
    }
    if (bEmitFx)
        if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(_FxUnderConstraction, pos);
    InitAnimUnderConstraction(false);
    SetTowerState(TOWER_ACTIVE);
    if (TowerRange* red = COTowerRangeRed()) red->SetVisible(false);
    if (TowerRange* active = COTowerRange()) active->FadeInOut();
    if (TowerAnimation* anim = COTowerAnim()) anim->onShoot();
    SetActiveFiringBar(true);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::GENERAL_BORN);
}

void TowerGeneral::BuyUpgrade() { Tower::BuyUpgrade(); }

bool TowerGeneral::UpgradeTower(bool bEmitFx) {
    if (!IsValid() || !IsActive() || !IsUpgradeable() || IsUpgrading()) return false;
    TowerManager* manager = TowerManager::instance.Get();
    const engine::Vector3 pos = transform()->position();
    // The withdrawal must come before GainLevel, while the weapon and the reach are still those of
    // the old level. Afterwards the search would use the new radius and the towers would see the
    // new factors.
    if (manager)
        for (Tower* t : manager->GetTowersInRange(pos, ReachRange())) t->EvRemoveGeneral(this);
    GainLevel(bEmitFx);
    // The disc reaches the new size only later: the new reach is the radius it is heading to.
    if (manager)
        for (Tower* t : manager->GetTowersInRange(pos, ReachRange())) t->EvMetGeneral(this);
    if (_DelegateTowerUpgrade.HasListeners()) _DelegateTowerUpgrade.Invoke();
    // The bars are switched on after their setup, because FiringBar::Init turns a bar's object
    // off.
    InitFiringBars();
    SetActiveFiringBar(true);
    m_bUpgradeWasBought = false;
    CheckFactors();
    return true;
}

void TowerGeneral::SellTower() {
    // Stops a repeated sale from withdrawing the buffs a second time.
    if (IsDestroying()) return;
    if (TowerManager* manager = TowerManager::instance.Get()) {
        for (Tower* t : manager->GetTowersInRange(transform()->position(), ReachRange())) t->EvRemoveGeneral(this);
        // Leaving the list before the base sale keeps a newly bought tower from meeting a general
        // that is on its way out.
        manager->RemoveGeneral(this);
    }
    Tower::SellTower();
}

void TowerGeneral::OnDropTower(bool bTakeTowerCost) { Tower::OnDropTower(bTakeTowerCost); }

// A range search around the general can return the general itself, at distance 0. This empty
// override keeps it from buffing itself or another general.
void TowerGeneral::EvMetGeneral(TowerGeneral* /*coGeneral*/) {}

void TowerGeneral::EvRemoveGeneral(TowerGeneral* /*coGeneral*/) {}
