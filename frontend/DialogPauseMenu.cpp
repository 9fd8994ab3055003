/*
 * Turns the pause menu's buttons into sounds and events. Resume is announced at once, while
 * restart and quit first go through the shared confirm dialog: Ask subscribes to its answer and
 * shows it, and EvAnswer unsubscribes and announces the choice on a yes.
 */
#include "frontend/DialogPauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "gui/GUICamera.h"

namespace {
void Play(const engine::Handle<engine::AudioSource>& sfx) {
    if (engine::AudioSource* a = sfx.Get()) a->Play();
}
} // namespace

void DialogPauseMenu::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_SfxBtnResumePressed", &DialogPauseMenu::_SfxBtnResumePressed);
    b.Field("_SfxBtnQuitPressed", &DialogPauseMenu::_SfxBtnQuitPressed);
    b.Field("_SfxBtnRestartPressed", &DialogPauseMenu::_SfxBtnRestartPressed);
}

void DialogPauseMenu::OnDestroy() {
    // Drops a subscription still waiting for an answer; otherwise the event would keep calling a
    // destroyed object.
    DialogConfirm::EventButtonPressed -=
        engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &DialogPauseMenu::EvAnswer);
    TDialog::OnDestroy();
}

void DialogPauseMenu::ButtonPressed(const std::string& strName) {
    if (strName == "ButtonResume") EvButtonResume();
    else if (strName == "ButtonReset") Ask(DialogConfirm::EType::RESTART);
    else if (strName == "ButtonQuit") Ask(DialogConfirm::EType::QUIT);
}

void DialogPauseMenu::EvButtonResume() {
    Play(_SfxBtnResumePressed);
    EventBtnResumePressed.Invoke();
}

void DialogPauseMenu::Ask(DialogConfirm::EType eType) {
    Play(eType == DialogConfirm::EType::QUIT ? _SfxBtnQuitPressed : _SfxBtnRestartPressed);
    // Subscribed before the dialog is shown, so the answer cannot come first.
    DialogConfirm::EventButtonPressed +=
        engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &DialogPauseMenu::EvAnswer);
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogConfirm(true, eType);
}

void DialogPauseMenu::EvAnswer(TDialog::EButtonType eButton, DialogConfirm::EType eType) {
    // Removed whatever the answer is, so that a later question, perhaps from elsewhere, does not
    // reach this menu and each Ask adds a fresh subscription.
    DialogConfirm::EventButtonPressed -=
        engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &DialogPauseMenu::EvAnswer);
    if (eButton != TDialog::EButtonType::YES) return;
    if (eType == DialogConfirm::EType::QUIT) EventBtnQuitPressed.Invoke();
    else if (eType == DialogConfirm::EType::RESTART) EventBtnRestartPressed.Invoke();
}
