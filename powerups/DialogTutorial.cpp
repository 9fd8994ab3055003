/*
 * Shows one help picture at a time and turns its closing into events. Visible() ties the back-key
 * subscription to the base dialog's show or hide, while SetTutorialVisible() picks the picture and
 * moves the stage into TUTORIAL. A tap and the back key both end in Close(), which starts the
 * hide; the stage returns to normal play later, in EvEndHiding().
 */
#include "powerups/DialogTutorial.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "gui/GameInput.h"
#include "stage/Level.h"

void DialogTutorial::TutorialData::DescribeRecord(engine::RecordBuilder<TutorialData>& b) {
    b.Field("_TutorialObject", &TutorialData::_TutorialObject);
    b.Field("_TutorialID", &TutorialData::_TutorialID);
}

void DialogTutorial::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_Ekran", &DialogTutorial::_Ekran);
    b.Field("_HelpImages", &DialogTutorial::_HelpImages);
    b.Field("_Tutorial", &DialogTutorial::_Tutorial);
}

void DialogTutorial::OnDestroy() {
    SubscribeBack(false);
    TDialog::OnDestroy();
}

void DialogTutorial::SubscribeBack(bool bOn) {
    const engine::Callback<> handler(this, &DialogTutorial::EvBtnBackPressed);
    // Removing before adding keeps a single handler even when the dialog is shown twice, so one
    // press closes it once.
    GameInput::EventBtnBackPressed -= handler;
    if (bOn) GameInput::EventBtnBackPressed += handler;
}

void DialogTutorial::SetTutorialVisible(MenuHelp::EUnlockHelp eEventId, bool bVisible) {
    if (bVisible) {
        if (Level* level = Level::instance.Get()) level->SetStageState(Level::TUTORIAL);
        EventTutorialShowed.Invoke(true);
    }
    // Each record is visited, so changing from one page to another switches the old picture off in
    // the same pass.
    for (const TutorialData& t : _Tutorial)
        if (engine::GameObject* picture = t._TutorialObject.Get())
            picture->SetActive(bVisible && t._TutorialID == eEventId);
}

void DialogTutorial::Visible(bool bVisible) {
    TDialog::Visible(bVisible);
    SubscribeBack(bVisible);
}

void DialogTutorial::ButtonPressed(const std::string& strName) {
    if (strName == kTapArea) Close();
}

void DialogTutorial::Close() {
    Visible(false);
    EventBtnOkPressed.Invoke();
}

void DialogTutorial::EvEndHiding() {
    TDialog::EvEndHiding();
    EventDialogEndHidng.Invoke();
    if (Level* level = Level::instance.Get()) level->SetStageState(Level::MODE_NORMAL);
    EventTutorialShowed.Invoke(false);
}

void DialogTutorial::InitHelpImages() {
    _Tutorial.clear();
    const engine::GameObject* images = _HelpImages.Get();
    if (!images) return;
    int id = 0;
    for (engine::Transform* child : images->transform()->children()) {
        TutorialData t;
        t._TutorialObject = child->gameObject();
        // Ids count from 0, so the third child answers to enum value 2; reordering the children
        // changes which page each picture serves.
        t._TutorialID = static_cast<MenuHelp::EUnlockHelp>(id++);
        _Tutorial.push_back(t);
    }
}
