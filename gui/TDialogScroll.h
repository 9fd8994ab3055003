#pragma once
#include "engine/core/Handle.h"
#include "gui/TDialog.h"

class KineticScrollBase;

// A window with a scrolled list: the touches the dialog manager hands it (a down that presses no
// button, the holds and the up) drive its scroller `_Scroller`, which it updates every frame. Its
// button "ButtonClose" and the back key close it.
class TDialogScroll : public TDialog {
public:
    // ---- designer-set ----
    engine::Handle<KineticScrollBase> _Scroller;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    bool EvMouseButtonDown(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera) override;
    void EvMouseButtonUp(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera) override;
    void EvMouseButton(int nID, const engine::Vector3& vPos, const engine::Camera* coCamera) override;
    void EvKeyESCPressed() override { Visible(false); }
    void ButtonPressed(const std::string& strName) override;
};
