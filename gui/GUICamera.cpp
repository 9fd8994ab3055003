#include "gui/GUICamera.h"

#include "engine/core/ComponentType.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ManagerInstance.h"
#include "foundation/OXDebug.h"
#include "gui/DialogManager.h"
#include "powerups/DialogTimer.h"
#include "powerups/DialogTutorial.h"
#include "stage/Level.h"

namespace {

std::string Localized(const std::string& strID) {
    const LocalizationManager* texts = LocalizationManager::singleton();
    return texts ? texts->GetText(strID) : strID;
}

// Shows the dialog through the scene's dialog manager, registering it first when the manager does
// not know it yet.
void ShowThroughManager(TDialog* dialog, bool bVisible) {
    if (!dialog) return;
    DialogManager* manager = DialogManager::singleton();
    if (!manager) {
        dialog->Visible(bVisible);
        return;
    }
    if (!(*manager)[dialog->name()]) manager->AddDialog(dialog);
    if (bVisible) manager->ShowDialog(dialog->name());
    else manager->HideDialog(dialog->name());
}

} // namespace

void GUICamera::Describe(engine::TypeBuilder& b) {
    b.Field("_CODialogGeneral", &GUICamera::_CODialogGeneral);
    b.Field("_CODialogTutorial", &GUICamera::_CODialogTutorial);
    b.Field("_CODialogTimer", &GUICamera::_CODialogTimer);
}

void GUICamera::Awake() {
    ManagerInstance::Register(instance, this);
    Level::EventGameRestart += engine::Callback<>(this, &GUICamera::HideEndGameMenu);
}

void GUICamera::OnDestroy() { Level::EventGameRestart -= engine::Callback<>(this, &GUICamera::HideEndGameMenu); }

std::shared_ptr<engine::Template> GUICamera::GetTowerPrefab(const std::string& strTowerName) const {
    for (const auto& t : m_vTowerPrefabs)
        if (t && t->name() == strTowerName) return t;
    return nullptr;
}

void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    const std::string text = Localized(strText);
    if (bVisible) {
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                                  int nValue) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    // Localized first, then filled: the number never becomes part of a text identifier.
    const std::string text = OXDebug::Format(Localized(strText), {std::to_string(nValue)});
    if (bVisible) {
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogGeneral(bool bVisible, const std::string& strText, DialogGeneral::EMessageType eMsgType,
                                  const std::string& strValueText) {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    const std::string text = OXDebug::Format(Localized(strText), {Localized(strValueText)});
    if (bVisible) {
        ShowThroughManager(general, true);
        general->SetText(text, eMsgType);
        return;
    }
    general->SetText(text, eMsgType);
    ShowThroughManager(general, false);
}

void GUICamera::HideDialogGeneral() {
    DialogGeneral* general = _CODialogGeneral.Get();
    if (!general) return;
    general->SetText(general->GetText(), DialogGeneral::NONE);
    ShowThroughManager(general, false);
}

void GUICamera::ShowDialogTutorial(bool bVisible, MenuHelp::EUnlockHelp eEventId) {
    DialogTutorial* tutorial = _CODialogTutorial.Get();
    if (!tutorial) return;
    ShowThroughManager(tutorial, bVisible);
    tutorial->SetTutorialVisible(eEventId, bVisible);
}

void GUICamera::ShowDialogTimer(bool bVisible) { ShowThroughManager(_CODialogTimer.Get(), bVisible); }
