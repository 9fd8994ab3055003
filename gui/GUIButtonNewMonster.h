#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"
#include "frontend/MenuHelp.h"

class DialogInOut;

// The bouncing new-enemy button: it holds a queue of help pages about newly met enemies and
// features. Shown (its transition `_InOut`), it bounces; a tap in normal play opens the first
// queued page in the help-picture dialog ("DialogTutorial") and stops the bounce; when that dialog
// has hidden again the button bounces on, or hides once the queue is empty.
class GUIButtonNewMonster : public engine::Component {
public:
    using delegateVoid = Delegate<>;
    static constexpr const char* kTutorialDialog = "DialogTutorial";
    static inline delegateVoid EventButtonPressed;

    // ---- designer-set ----
    float _BounceSpeed = 7.0f;
    float _MaxBounceAmplitude = 0.1f;
    engine::Handle<DialogInOut> _InOut;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void EvClick();
    void EvClickTouch(int) { EvClick(); }
    void Visible(bool bVisible);
    bool EnableBounce() const { return m_bEnableBounce; }
    void EnableBounce(bool bBounce);
    // -1 (HELP_UNLOCK_NOTHING) empties the queue; any other page is appended.
    void UnlockID(MenuHelp::EUnlockHelp eID);
    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked) { m_bLocked = bLocked; }
    const std::vector<MenuHelp::EUnlockHelp>& Queue() const { return m_eUnlockID; }

private:
    void EvShowingEnd() { EnableBounce(true); }
    void EvDialogHidden(const std::string& strName);

    std::vector<MenuHelp::EUnlockHelp> m_eUnlockID;
    engine::Vector3 m_vInitScale = engine::Vector3::One();
    float m_fTimerBounce = 0.0f;
    bool m_bEnableBounce = false;
    bool m_bLocked = false;
};
