#pragma once
#include <string>

#include "engine/core/Component.h"

// The tower base. This first form holds only what the game status and the stage root read and
// call; the tower work completes it (states, costs, upgrades, targeting, firing) behind the same
// names.
class Tower : public engine::Component {
public:
    // The tower's colour: a red tower hits red monsters, a blue one blue monsters, red-blue both.
    enum ETowerType : int { TOWER_RED = 0, TOWER_BLUE = 1, TOWER_RED_BLUE = 2 };

    // Marks a new tower as dragged for placement and gives it its number.
    virtual void StartDraging(int nTowerID);
    // The name of the object template the tower was made from.
    const std::string& PrefabName() const { return m_strPrefabName; }
    void SetPrefabName(std::string name) { m_strPrefabName = std::move(name); }

    // The price at the current upgrade level.
    virtual int TowerValue() const { return m_nTowerValue; }
    // The cost of the next upgrade level; 0 at the last level.
    virtual int UpgradeCost() const { return m_nUpgradeCost; }
    // All that was paid for the tower so far.
    virtual int TotalCost() const { return m_nTotalCost; }
    ETowerType TowerType() const { return m_eTowerType; }

    int TowerID() const { return m_nTowerID; }
    bool IsDraging() const { return m_bDraging; }

    void SetTowerValue(int n) { m_nTowerValue = n; }
    void SetUpgradeCost(int n) { m_nUpgradeCost = n; }
    void SetTotalCost(int n) { m_nTotalCost = n; }
    void SetTowerType(ETowerType e) { m_eTowerType = e; }

protected:
    ETowerType m_eTowerType = TOWER_RED;
    int m_nTowerValue = 0;
    int m_nUpgradeCost = 0;
    int m_nTotalCost = 0;
    int m_nTowerID = 0;
    bool m_bDraging = false;
    std::string m_strPrefabName;
};
