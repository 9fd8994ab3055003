#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

// The in-stage GUI root. This first form holds only what the stage root and the game status ask of
// it: the tower templates by name and the results dialog's visibility; the GUI work completes it.
class GUICamera : public engine::Component {
public:
    // The GUI root of the running stage; set only when the stage was loaded through "GUIpanel".
    static inline engine::Handle<GUICamera> instance;

    void Awake() override;
    void OnDestroy() override;

    // The tower template of that name among the HUD's tower icons, or none.
    std::shared_ptr<engine::Template> GetTowerPrefab(const std::string& strTowerName) const;
    // True while the results dialog is shown or waits for the player to confirm a message.
    virtual bool IsEndGameMenuVisible() const { return m_bEndGameMenuVisible; }
    // Shows the results dialog.
    virtual void ShowEndGameMenu() { m_bEndGameMenuVisible = true; }
    // A coin tower was placed: its buy icon ("Tower Drop Coins") leaves the icon row; it comes back
    // when the tower is sold. At most one coin tower stands at a time.
    virtual void EvBuyTowerDropCoin() {}
    virtual void EvSellTowerDropCoin() {}
    // Hides the results dialog; a stage restart does it.
    void HideEndGameMenu() { m_bEndGameMenuVisible = false; }

    // The pause button's lock: while set, taps on it do nothing (it stays shown). The power-up
    // manager sets it while a shake runs.
    bool LockBtnPause() const { return m_bLockBtnPause; }
    virtual void SetLockBtnPause(bool bLock) { m_bLockBtnPause = bLock; }

    // The tower templates the HUD's icons offer, in icon order.
    std::vector<std::shared_ptr<engine::Template>> m_vTowerPrefabs;

protected:
    bool m_bEndGameMenuVisible = false;
    bool m_bLockBtnPause = false;
};
