/*
 * Turns destroyed-wave events into delayed coin throws. A wave event adds a countdown to m_vCoins,
 * the active-state update runs the countdowns down in logic time, and a finished one becomes coins
 * priced from the money held at that moment. The event subscription made in Awake is undone in
 * OnDestroy, and both must name the same object and method for the removal to match.
 */
#include "towers/TowerDropCoins.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gui/GUICamera.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

namespace {
constexpr int kRounding = 10;
constexpr int kRoundUpFrom = 5;
} // namespace

int TowerDropCoins::CoinValue(float fShare, float fMoney) {
    // The product is cut to a whole number before the rounding to ten, so 64.9 counts as 64 and
    // gives 60, while 65 leaves a remainder of 5 and gives 70.
    const double v = std::trunc(static_cast<double>(fShare) * static_cast<double>(fMoney));
    // Money below 0 throws nothing; a value beyond an int's reach is capped.
    const int n = static_cast<int>(std::clamp(v, 0.0, 2.0e9));
    const int r = n % kRounding;
    // The cap above leaves room for the extra ten, so rounding up cannot overflow an int.
    return r >= kRoundUpFrom ? n - r + kRounding : n - r;
}

void TowerDropCoins::Awake() {
    Tower::Awake();
    GameStatus::EventWaveDestroid += engine::Callback<Wave*>(this, &TowerDropCoins::EvWaveDestroid);
}

void TowerDropCoins::Start() { Tower::Start(); }

void TowerDropCoins::OnDestroy() {
    Tower::OnDestroy();
    GameStatus::EventWaveDestroid -= engine::Callback<Wave*>(this, &TowerDropCoins::EvWaveDestroid);
}

void TowerDropCoins::EvWaveDestroid(Wave* /*coWave*/) {
    if (IsDestroying()) return;
    ShootCoin();
}

void TowerDropCoins::ShootCoin() {
    TowerAnimation* anim = COTowerAnim();
    if (anim && anim->isUpgrading()) return;
    if (anim) anim->onShoot();
    m_vCoins.push_back(_WaitTimeToCreateBullet);
}

void TowerDropCoins::UpdateStateActive() {
    if (StageState() != Level::MODE_NORMAL || IsDraging()) return;
    const float dt = LogicManager::deltaTime();
    // Walking from the back lets an entry be erased without shifting those still to be visited.
    for (size_t i = m_vCoins.size(); i-- > 0;) {
        // Keeps the index valid if the list has become shorter during a throw.
        if (i >= m_vCoins.size()) continue;
        m_vCoins[i] -= dt;
        if (m_vCoins[i] <= 0.0f) {
            // The entry leaves the list before the coins are made, so one countdown pays out once.
            m_vCoins.erase(m_vCoins.begin() + static_cast<long>(i));
            CreateCoin();
        }
    }
}

void TowerDropCoins::CreateCoin() {
    const TowerWeapon* weapon = COCurrentWeapon();
    const GameStatus* status = GameStatus::instance.Get();
    CoinsManager* coins = CoinsManager::instance.Get();
    if (!weapon || !status || !coins) return;
    const int value = CoinValue(weapon->WeaponMaxPower, status->CurrentMoney());
    coins->CreateCoins(transform()->position() + weapon->ShootOffset, engine::Vector3(0.0f, 0.0f, 1.0f),
                       static_cast<float>(value));
}

void TowerDropCoins::OnDropTower(bool bTakeTowerCost) {
    Tower::OnDropTower(bTakeTowerCost);
    // A drop that leaves the tower dragged or without a place changes neither the HUD nor the
    // bars.
    if (IsDestroying() || IsDraging() || !COClosestTowerPlace()) return;
    if (TowerRange* disc = COTowerRange()) disc->gameObject()->SetActive(false);
    if (GUICamera* gui = GUICamera::instance.Get()) gui->EvBuyTowerDropCoin();
    if (TowerAnimation* anim = COTowerAnim())
        for (FiringBar& bar : anim->_FiringBar) {
            bar.SetActive(true, COCurrentWeapon());
            bar.UpdateOffset(0.0f);
        }
}

void TowerDropCoins::SellTower() {
    if (IsDestroying()) return;
    Tower::SellTower();
    if (GUICamera* gui = GUICamera::instance.Get()) gui->EvSellTowerDropCoin();
}
