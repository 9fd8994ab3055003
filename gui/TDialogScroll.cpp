/*
 * Routes touches between the dialog's buttons and a kinetic scroller: a down is offered to the
 * base's buttons first, while holds and ups go straight to the scroller, which Update steps.
 */
#include "gui/TDialogScroll.h"

#include "engine/core/GameObject.h"
#include "gui/KineticScrollBase.h"

void TDialogScroll::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_Scroller", &TDialogScroll::_Scroller);
}

void TDialogScroll::Awake() {
    TDialog::Awake();
    // An unset scroller alone is searched for, so a designer's choice wins.
    if (_FindParts && !_Scroller) _Scroller = GetComponentInChildren<KineticScrollBase>(true);
}

void TDialogScroll::Update() {
    if (KineticScrollBase* s = _Scroller.Get()) s->UpdateScroll();
}

bool TDialogScroll::EvMouseButtonDown(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera) {
    if (TDialog::EvMouseButtonDown(nID, vPos, coCamera)) return true;
    if (KineticScrollBase* s = _Scroller.Get()) s->EvBtnDown(nID);
    // Reported as handled even when no button was hit and no scroller is set.
    return true;
}

void TDialogScroll::EvMouseButtonUp(int nID, const engine::Vector3&, const engine::Camera*) {
    if (KineticScrollBase* s = _Scroller.Get()) s->EvBtnUp(nID);
}

void TDialogScroll::EvMouseButton(int nID, const engine::Vector3&, const engine::Camera*) {
    if (KineticScrollBase* s = _Scroller.Get()) s->EvBtnPressed(nID);
}

void TDialogScroll::ButtonPressed(const std::string& strName) {
    if (strName == "ButtonClose") Visible(false);
}
