#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "frontend/MenuHelp.h"
#include "powerups/DialogGeneral.h"

class DialogTimer;
class DialogTutorial;

// The in-stage GUI root. This first form holds only what the stage root and the game status ask of
// it: the tower templates by name and the results dialog's visibility; the GUI work completes it.
class GUICamera : public engine::Component {
public:
    // The GUI root of the running stage; set only when the stage was loaded through "GUIpanel".
    static inline engine::Handle<GUICamera> instance;

    static void Describe(engine::TypeBuilder& b);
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

    // ---- stage talk ----
    // The general's box, the help picture and the bonus stages' countdown of this GUI.
    engine::Handle<DialogGeneral> _CODialogGeneral;
    engine::Handle<DialogTutorial> _CODialogTutorial;
    engine::Handle<DialogTimer> _CODialogTimer;
    // Localizes the text identifier (the second form then fills "{0}" with nValue). Visible: the
    // dialog manager shows the box, then the text and kind are set; not visible: the text and kind
    // are set, then the box is asked to hide (which it refuses for a kind other than NONE: the page
    // on show is swapped in place).
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType);
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType, int nValue);
    // The same with "{0}" filled by the localized text of a second identifier (a hint).
    void ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                           const std::string& strValueText);
    // Closes the box: its present text with the kind NONE, then hidden.
    void HideDialogGeneral();
    // Shows the help picture of that page (the stage waits in TUTORIAL meanwhile), or hides it.
    void ShowDialogTutorial(bool bVisible, MenuHelp::EUnlockHelp eEventId);
    void ShowDialogTimer(bool bVisible);
    // The HUD's parts the stage scripts drive; the HUD fills them in.
    virtual void ShowButtonNewEnemy(bool /*bVisible*/, MenuHelp::EUnlockHelp /*eUnlockID*/) {}
    virtual void SetLockBtnSpeedUp(bool /*bLock*/) {}
    virtual void SetLockBtnFastForward(bool /*bLock*/) {}
    // The tower-buy icons: all locked; one enabled (offered); one locked or not; one bouncing or not.
    virtual void SetLockTowers(bool /*bLock*/) {}
    virtual void UnlockTower(const std::shared_ptr<engine::Template>& /*goTower*/) {}
    virtual void LockTower(const std::shared_ptr<engine::Template>& /*goTower*/, bool /*bLock*/) {}
    virtual void BounceTower(const std::shared_ptr<engine::Template>& /*goTower*/, bool /*bBounce*/) {}

    // The tower templates the HUD's icons offer, in icon order.
    std::vector<std::shared_ptr<engine::Template>> m_vTowerPrefabs;

protected:
    bool m_bEndGameMenuVisible = false;
    bool m_bLockBtnPause = false;
};
