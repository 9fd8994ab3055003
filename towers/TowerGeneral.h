#pragma once
#include "towers/Tower.h"

// The general: a tower that never shoots. When its construction ends it buffs every tower within
// its range (their weapons' values multiplied by its own weapon's, read as factors), and it keeps
// the count of towers it influences, which goes to the achievements. Its level-up takes its buffs
// away and gives the new level's; selling it takes them away. Generals never buff generals.
class TowerGeneral : public Tower {
public:
    // Margin added to the range radius whenever the general looks for towers.
    static constexpr float m_fExtraRange = 0.1f;

    // Towers it buffs now; a write also reports the value to the achievements.
    int NumTowersInfluence() const { return m_nNumTowersInfluence; }
    void SetNumTowersInfluence(int n);
    float RangeWithExtra() const { return Range() + m_fExtraRange; }
    // The reach of its buffs: the radius its disc is heading to, plus the margin. While the disc
    // grows after a level-up the buffs already reach the new radius, so a tower placed meanwhile
    // is judged by the same reach as the towers the level-up buffed.
    float ReachRange() const;

    void Awake() override;
    void Start() override;
    void UpdateStateActive() override;
    void UpdateStateUnderConstraction() override;
    void BuyUpgrade() override;
    void Shoot() override;
    bool UpgradeTower(bool bEmitFx) override;
    void GameStatusTowerSleep() override {}
    void GameStatusTowerWakeUp() override {}
    void SellTower() override;
    void OnDropTower(bool bTakeTowerCost) override;
    void EvMetGeneral(TowerGeneral* coGeneral) override;
    void EvRemoveGeneral(TowerGeneral* coGeneral) override;

protected:
    // Towers in reach meet the general, it joins the manager's generals, and it stands built
    // (no sleep check: a general never sleeps).
    void FinishConstruction(bool bEmitFx) override;

private:
    // A factor of 0 is reported and counts as 1.
    void CheckFactors();

    int m_nNumTowersInfluence = 0;
};
