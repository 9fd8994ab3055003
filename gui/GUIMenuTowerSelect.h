#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

class Tower;
class GUIButtonUpgrade;
class GuiButtonSell;

// The two-button menu that pops up beside a tapped tower on the GUI layer: the upgrade button
// (price of the next level, ring of kills towards the next free level) and the sell button (the
// refund, held down to sell). It is placed next to the tower's screen point and flipped so it stays
// on screen. The menu holds its tower through a generation-checked handle: a tower that is gone
// (sold, destroyed, restarted away) closes the menu at the next frame. The operations are virtual
// so a test can stand in for the menu.
class GUIMenuTowerSelect : public engine::Component {
public:
    // Screens at least this wide show the menu at scale 1.
    static constexpr int kWideScreenWidth = 1024;
    // Depth of the menu in front of the GUI camera's point of the tower.
    static constexpr float kMenuDepth = 50.0f;

    // The tower menu of the running stage; reads null once it is gone.
    static inline engine::Handle<GUIMenuTowerSelect> instance;

    // ---- designer-set ----
    engine::Handle<GUIButtonUpgrade> _BtnUpgrade;
    engine::Handle<GuiButtonSell> _BtnSell;
    float _iPodScale = 2.0f;                // enlargement on narrow screens
    engine::Vector2 _TowerMenuSize{80, 50}; // menu size in screen pixels at scale 1
    engine::Vector2 _TowerOffset{10, 10};   // gap of a button moved beside the tower

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Resets the upgrade and sell buttons and forgets the selected tower.
    virtual void Restart();
    // A built tower was tapped: the menu opens over it (not while locked; a tower in a bought
    // upgrade is remembered but opens nothing).
    virtual void onClickTower(Tower* tower);
    // The menu closes (the selected tower's stage ended).
    virtual void onUnselectTower();
    // The menu closes if it belongs to that tower or to none (a bought upgrade started or ended).
    virtual void onUnselectTower(Tower* tower);
    // The tower is being sold.
    virtual void onSellTower(Tower* tower);
    // Puts the menu over the tower (a tower restored mid-upgrade).
    virtual void PlaceOverTower(Tower* tower);
    // Closes the menu and hides the tower's range disc (a tap elsewhere, pause, the help button).
    virtual void HideMenu();
    // Whether the menu belongs to that tower (no tower and none count as equal).
    virtual bool IsOverTower(const Tower* tower) const;

    // Places the menu and its buttons beside the stored tower.
    void UpdateScreenPos();
    void EvBtnInfoPressed() { HideMenu(); }
    void EvBtnPausePressed() { HideMenu(); }

    // While locked, tapping a tower opens no menu (the stage scripts lock it).
    bool Locked() const { return m_bLocked; }
    virtual void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    // The menu's upgrade and sell buttons refuse taps while locked.
    virtual void LockUpgradeButton(bool bLock);
    virtual void LockSellButton(bool bLock);
    Tower* SelectedTower() const;
    const engine::Vector2& HalfMenuSize() const { return m_vHalfMenuSize; }

protected:
    bool m_bLocked = false;

private:
    void Forget();

    engine::Handle<Tower> m_COTower;
    bool m_bHasTower = false; // a tower was stored (its handle may since read null)
    engine::Vector2 m_vHalfMenuSize;
};
