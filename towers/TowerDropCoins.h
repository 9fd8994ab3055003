#pragma once
#include <vector>

#include "towers/Tower.h"

class Wave;

// The coin tower: it never shoots and never sleeps. After each destroyed wave (heard whatever its
// state, also while dragged or being built) it plays its shoot animation and, _WaitTimeToCreateBullet
// seconds of logic time later, throws out coins worth its weapon's WeaponMaxPower share of the
// money at that moment, rounded to ten (a remainder of 5 or more up). The throws wait while it is
// being built or upgraded; a wave destroyed during its upgrade animation throws nothing. One stands
// at a time: its buy icon leaves the HUD while it stands.
class TowerDropCoins : public Tower {
public:
    // The share's money rounded to ten: v - v mod 10, plus 10 when the remainder is 5 or more.
    static int CoinValue(float fShare, float fMoney);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateStateActive() override;
    void Shoot() override {}
    void GameStatusTowerSleep() override {}
    void GameStatusTowerWakeUp() override {}
    void SellTower() override;
    void OnDropTower(bool bTakeTowerCost) override;

    // Listener of GameStatus::EventWaveDestroid.
    void EvWaveDestroid(Wave* coWave);
    // Queues one throw.
    void ShootCoin();
    // Throws the coins now.
    void CreateCoin();
    const std::vector<float>& PendingThrows() const { return m_vCoins; }

private:
    std::vector<float> m_vCoins;
};
