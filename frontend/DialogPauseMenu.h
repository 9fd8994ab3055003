#pragma once
#include "engine/core/Handle.h"
#include "foundation/Delegate.h"
#include "gui/DialogConfirm.h"
#include "gui/TDialog.h"

namespace engine {
class AudioSource;
}

// The pause dialog over a running stage: "ButtonResume" resumes at once; "ButtonReset" and
// "ButtonQuit" ask first (the confirm dialog's RESTART and QUIT questions) and raise their event
// only on YES. It does not pause or resume the stage itself: the stage root and the GUI root act on
// its events. This form is the least the in-stage GUI needs; the front-end work adds the sound
// cycle and the full-screen switch.
class DialogPauseMenu : public TDialog {
public:
    using delegateButtonPressed = Delegate<>;

    static inline delegateButtonPressed EventBtnResumePressed;
    // Raised only after the confirm dialog's YES.
    static inline delegateButtonPressed EventBtnRestartPressed;
    static inline delegateButtonPressed EventBtnQuitPressed;
    static inline delegateButtonPressed EventBtnMusicPressed;

    // ---- designer-set ----
    engine::Handle<engine::AudioSource> _SfxBtnResumePressed;
    engine::Handle<engine::AudioSource> _SfxBtnQuitPressed;
    engine::Handle<engine::AudioSource> _SfxBtnRestartPressed;

    static void Describe(engine::TypeBuilder& b);
    void OnDestroy() override;
    void ButtonPressed(const std::string& strName) override;
    // The back key resumes.
    void EvKeyESCPressed() override { EvButtonResume(); }

    void EvButtonResume();

private:
    void Ask(DialogConfirm::EType eType);
    void EvAnswer(TDialog::EButtonType eButton, DialogConfirm::EType eType);
};
