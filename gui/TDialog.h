#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
} // namespace engine
class DialogInOut;

// Base of every window: the pause menu, results, confirmations, help pictures and the menus. A
// dialog is a scene object with this component (or a subclass), an optional show/hide transition
// (`_DialogInOut`), a collider covering its area on the dialog layer, and buttons: colliders whose
// object names are the commands. The dialog manager shows, hides and focuses dialogs by object
// name and hands them the touches. A subclass reacts by overriding ButtonPressed (and the other
// virtual operations); the base presses a button on the touch down that lands on it.
//
// Without a transition a dialog is visible while its object is active, and writing Visible ends
// its showing or hiding at once.
//
// With `_FindParts` a dialog in data needs no references to its own parts: when it wakes, an unset
// `_DialogInOut` takes the transition on its own object and an empty `_Buttons` takes every collider
// of its children (SetButtons).
class TDialog : public engine::Component {
public:
    enum class EButtonType { YES = 0, NO = 1 };

    // ---- designer-set ----
    engine::Handle<DialogInOut> _DialogInOut;
    std::vector<engine::Handle<engine::Collider>> _Buttons;
    bool _IsModal = false;
    bool _FindParts = false;

    // Raised with the dialog's object name: at the end of showing, of hiding, and when destroyed.
    Delegate<const std::string&> EvDialogEndShowing;
    Delegate<const std::string&> EvDialogEndHiding;
    Delegate<const std::string&> EvDialogDestroyed;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    virtual bool Visible() const;
    virtual void Visible(bool bVisible);
    // Fully shown (with a transition), or active (without).
    virtual bool IsActive() const;
    virtual bool IsDraging() const { return false; }
    virtual void IsDraging(bool /*bDraging*/) {}
    // Index in _Buttons of the first active button the ray through vPos crosses; -1 when none is,
    // or while the dialog is not fully shown.
    virtual int CheckBtnPressed(const engine::Vector3& vPos, const engine::Camera* coCamera) const;
    virtual bool EvMouseClick(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera);
    // Presses the button under the touch (ButtonPressed with its object name); true when one was hit.
    virtual bool EvMouseButtonDown(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera);
    virtual void EvMouseButtonUp(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera);
    virtual void EvMouseButton(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera);
    virtual void EvGotFocus() {}
    virtual void EvLostFocus() {}
    virtual void EvKeyESCPressed() {}
    virtual void EvEndShowing();
    virtual void EvEndHiding();
    // The base writes "Mouse button pressed on " + name + " Parent -> " + the parent's name.
    virtual void ButtonPressed(const std::string& strName);

    bool IsModal() const { return _IsModal; }
    void IsModal(bool bModal) { _IsModal = bModal; }
    // The object of the first button with that object name, or none.
    engine::GameObject* GetButton(const std::string& strName) const;
    // Fills _Buttons with every collider on the object and its active children except its own.
    void SetButtons();

protected:
    // The dialog's transition, found on its object when `_FindParts` is set and it has not woken.
    DialogInOut* Transition() const;

private:
    void OnTransitionShown() { EvEndShowing(); }
    void OnTransitionHidden() { EvEndHiding(); }
};
