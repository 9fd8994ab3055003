/*
 * Asks a question and passes the answer on together with its kind. InitText picks the text and the
 * kind, and both the buttons and the Escape key end in ButtonPressed, which raises a static event
 * shared by every dialog of this class.
 */
#include "gui/DialogConfirm.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void DialogConfirm::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_TextRestart", &DialogConfirm::_TextRestart);
    b.Field("_TextQuit", &DialogConfirm::_TextQuit);
    b.Field("_TextNeedHelp", &DialogConfirm::_TextNeedHelp);
}

void DialogConfirm::Awake() {
    TDialog::Awake();
    if (!_FindParts) return;
    const auto find = [this](engine::Handle<engine::GameObject>& text, const char* name) {
        // A handle already set wins over the name search; a name not found leaves the handle
        // empty, which InitText tolerates.
        if (text) return;
        if (engine::Transform* t = transform()->FindDeep(name)) text = t->gameObject();
    };
    find(_TextRestart, "TextRestart");
    find(_TextQuit, "TextQuit");
    find(_TextNeedHelp, "TextNeedHelp");
}

void DialogConfirm::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && IsActive()) ButtonPressed("NO");
}

void DialogConfirm::InitText(EType eType) {
    const auto show = [](const engine::Handle<engine::GameObject>& text, bool on) {
        if (engine::GameObject* go = text.Get()) go->SetActive(on);
    };
    show(_TextRestart, eType == EType::RESTART);
    show(_TextQuit, eType == EType::QUIT);
    show(_TextNeedHelp, eType == EType::NEED_HELP);
    // ButtonPressed sends this kind, so InitText has to run before the answer; otherwise RESTART
    // is reported.
    m_eType = eType;
}

void DialogConfirm::ButtonPressed(const std::string& strName) {
    TDialog::EButtonType answer;
    if (strName == "YES") answer = TDialog::EButtonType::YES;
    else if (strName == "NO") answer = TDialog::EButtonType::NO;
    else return;
    // Listeners run before hiding is requested; an unknown button name has already returned
    // without doing either.
    EventButtonPressed.Invoke(answer, m_eType);
    Visible(false);
}

void DialogConfirm::EvEndHiding() {
    TDialog::EvEndHiding();
    EventEndHiding.Invoke();
}
