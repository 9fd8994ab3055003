#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "foundation/Delegate.h"
#include "frontend/MenuHelp.h"
#include "gui/TDialog.h"

// The help-picture dialog: a full-screen card about a monster, tower or power-up, opened from the
// HUD's new-enemy button while the stage waits in TUTORIAL. A tap anywhere (the button "Ekran") or
// the back key closes it: EventBtnOkPressed at once; when its hide has ended, in this order,
// EventDialogEndHidng, the stage back in MODE_NORMAL and EventTutorialShowed with false.
class DialogTutorial : public TDialog {
public:
    using delegateButtonPressed = Delegate<>;
    using delegateBool = Delegate<bool>;

    static constexpr const char* kTapArea = "Ekran";

    // One help picture and the page it shows.
    struct TutorialData {
        engine::Handle<engine::GameObject> _TutorialObject;
        MenuHelp::EUnlockHelp _TutorialID = MenuHelp::HELP_UNLOCK_NOTHING;
        static void DescribeRecord(engine::RecordBuilder<TutorialData>& b);
    };

    // The player closed the picture.
    static inline delegateButtonPressed EventBtnOkPressed;
    // The dialog has finished hiding.
    static inline delegateButtonPressed EventDialogEndHidng;
    // True when a picture is shown, false when the dialog has finished hiding.
    static inline delegateBool EventTutorialShowed;

    // ---- designer-set ----
    engine::Handle<engine::GameObject> _Ekran;
    engine::Handle<engine::GameObject> _HelpImages;
    std::vector<TutorialData> _Tutorial;

    static void Describe(engine::TypeBuilder& b);
    void OnDestroy() override;

    // With bVisible: the stage enters TUTORIAL and EventTutorialShowed(true) is raised. Then only the
    // picture of that page is active (none when no record carries it, or bVisible is false).
    void SetTutorialVisible(MenuHelp::EUnlockHelp eEventId, bool bVisible);
    // The base's show or hide; while shown the back key closes the picture.
    bool Visible() const override { return TDialog::Visible(); }
    void Visible(bool bVisible) override;
    void EvEndHiding() override;
    void ButtonPressed(const std::string& strName) override;
    // Builds _Tutorial from the children of _HelpImages, in child order, child i for page i.
    void InitHelpImages();

private:
    void Close();
    void EvBtnBackPressed() { Close(); }
    void SubscribeBack(bool bOn);
};
