/*
 * Runs a dialog's showing, hiding and button presses. With a DialogInOut the dialog leaves
 * visibility to it and listens for its end events; without one the object is switched on or off
 * directly. A mouse down is turned into a ray, the ray into an index in _Buttons, and that into a
 * call of ButtonPressed with the button's name. The events to the outside carry the dialog's name.
 */
#include "gui/TDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "gui/DialogInOut.h"

void TDialog::Describe(engine::TypeBuilder& b) {
    b.Field("_DialogInOut", &TDialog::_DialogInOut);
    b.Field("_Buttons", &TDialog::_Buttons);
    b.Field("_IsModal", &TDialog::_IsModal);
    b.Field("_FindParts", &TDialog::_FindParts);
}

void TDialog::Awake() {
    // Parts set by the designer win; only empty ones are looked up.
    if (_FindParts) {
        if (!_DialogInOut) _DialogInOut = GetComponent<DialogInOut>();
        if (_Buttons.empty()) SetButtons();
    }
    if (DialogInOut* io = _DialogInOut.Get()) {
        io->_EvHidingEnd += engine::Callback<>(this, &TDialog::OnTransitionHidden);
        io->_EvShowingEnd += engine::Callback<>(this, &TDialog::OnTransitionShown);
    }
}

void TDialog::OnDestroy() {
    // Takes back the subscriptions made in Awake, so the transition does not call a destroyed
    // dialog.
    if (DialogInOut* io = _DialogInOut.Get()) {
        io->_EvHidingEnd -= engine::Callback<>(this, &TDialog::OnTransitionHidden);
        io->_EvShowingEnd -= engine::Callback<>(this, &TDialog::OnTransitionShown);
    }
    EvDialogDestroyed.Invoke(name());
}

DialogInOut* TDialog::Transition() const {
    if (DialogInOut* io = _DialogInOut.Get()) return io;
    // A dialog that has not woken yet has not looked for its parts.
    return _FindParts ? GetComponent<DialogInOut>() : nullptr;
}

bool TDialog::Visible() const {
    if (const DialogInOut* io = Transition()) return io->Visible();
    return gameObject()->activeInHierarchy();
}

void TDialog::Visible(bool bVisible) {
    if (DialogInOut* io = Transition()) {
        io->Visible(bVisible);
        return;
    }
    // Switched first, so a listener to the end event already finds the new state; with no
    // transition to wait for, the event comes within this call.
    gameObject()->SetActive(bVisible);
    if (bVisible) EvEndShowing();
    else EvEndHiding();
}

bool TDialog::IsActive() const {
    if (const DialogInOut* io = Transition()) return io->IsActive();
    return gameObject()->activeInHierarchy();
}

int TDialog::CheckBtnPressed(const engine::Vector3& vPos, const engine::Camera* coCamera) const {
    if (!IsActive() || !coCamera) return -1;
    const engine::Ray ray = coCamera->ScreenPointToRay(vPos);
    // The first button in list order that the ray meets wins, even if a later one is nearer.
    for (size_t i = 0; i < _Buttons.size(); ++i) {
        const engine::Collider* c = _Buttons[i].Get();
        // Skipped entries still count, so the result stays an index into _Buttons: with entry 0
        // inactive and entry 1 hit it is 1.
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        engine::RaycastHit hit;
        if (c->Raycast(ray, engine::Mathf::Infinity, hit)) return static_cast<int>(i);
    }
    return -1;
}

bool TDialog::EvMouseClick(int, const engine::Vector3&, const engine::Camera*) { return false; }

bool TDialog::EvMouseButtonDown(int, const engine::Vector3& vPos, const engine::Camera* coCamera) {
    const int index = CheckBtnPressed(vPos, coCamera);
    if (index < 0) return false;
    // The button may be destroyed by what its press does; take its name first.
    const std::string button = _Buttons[static_cast<size_t>(index)]->name();
    ButtonPressed(button);
    return true;
}

void TDialog::EvMouseButtonUp(int, const engine::Vector3&, const engine::Camera*) {}
void TDialog::EvMouseButton(int, const engine::Vector3&, const engine::Camera*) {}

void TDialog::EvEndShowing() { EvDialogEndShowing.Invoke(name()); }
void TDialog::EvEndHiding() { EvDialogEndHiding.Invoke(name()); }

void TDialog::ButtonPressed(const std::string& strName) {
    // This is the dialog's parent, not the button's.
    const engine::Transform* parent = transform()->parent();
    engine::Log::Info("Mouse button pressed on " + strName + " Parent -> " +
                          (parent ? parent->gameObject()->name() : std::string("(none)")),
                      gameObject());
}

// Inactive buttons are found too; of two with the same name the earlier in _Buttons is returned.
engine::GameObject* TDialog::GetButton(const std::string& strName) const {
    for (const auto& h : _Buttons)
        if (const engine::Collider* c = h.Get(); c && c->gameObject()->name() == strName) return c->gameObject();
    return nullptr;
}

void TDialog::SetButtons() {
    _Buttons.clear();
    // A collider on the dialog itself is left out, or a press on its surface could count as a
    // button.
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(false))
        if (c->gameObject() != gameObject()) _Buttons.emplace_back(c);
}
