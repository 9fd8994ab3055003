#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Tower;

// The tower menu. This first form holds only the restart the stage root calls; the GUI work
// completes it. Restart is virtual so a test can stand in for the menu.
class GUIMenuTowerSelect : public engine::Component {
public:
    // The tower menu of the running stage; reads null once it is gone.
    static inline engine::Handle<GUIMenuTowerSelect> instance;

    void Awake() override;

    // Resets the upgrade and sell buttons and forgets the selected tower.
    virtual void Restart() {}
    // A built tower was tapped: the menu opens over it.
    virtual void onClickTower(Tower* tower) { (void)tower; }
    // The menu closes (the selected tower's stage ended, or its bought upgrade completed).
    virtual void onUnselectTower() {}
    virtual void onUnselectTower(Tower* tower) { (void)tower; }
    // The tower is being sold.
    virtual void onSellTower(Tower* tower) { (void)tower; }
    // Puts the menu over the tower (a tower restored mid-upgrade).
    virtual void PlaceOverTower(Tower* tower) { (void)tower; }
    // Closes the menu (a tap elsewhere on the stage).
    virtual void HideMenu() {}
    // Whether the menu is open over that tower.
    virtual bool IsOverTower(const Tower* tower) const {
        (void)tower;
        return false;
    }
    // While locked, tapping a tower opens no menu (the stage scripts lock it).
    bool Locked() const { return m_bLocked; }
    virtual void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    // The menu's upgrade and sell buttons refuse taps while locked.
    virtual void LockUpgradeButton(bool /*bLock*/) {}
    virtual void LockSellButton(bool /*bLock*/) {}

protected:
    bool m_bLocked = false;
};
