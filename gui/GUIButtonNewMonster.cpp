/*
 * Works through a queue of help pages one tap at a time, swinging its scale on a sine while it
 * waits. Callbacks drive the cycle: the end of the show transition starts the bounce, a tap
 * removes the front page and stops it, and the help dialog's hiding decides what follows. UnlockID
 * only changes the queue; showing the button is a separate call to Visible.
 */
#include "gui/GUIButtonNewMonster.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gui/DialogInOut.h"
#include "gui/DialogManager.h"
#include "gui/GUICamera.h"
#include "gui/TDialog.h"
#include "stage/Level.h"

void GUIButtonNewMonster::Describe(engine::TypeBuilder& b) {
    b.Field("_BounceSpeed", &GUIButtonNewMonster::_BounceSpeed);
    b.Field("_MaxBounceAmplitude", &GUIButtonNewMonster::_MaxBounceAmplitude);
    b.Field("_InOut", &GUIButtonNewMonster::_InOut);
    b.Message("EvClick", &GUIButtonNewMonster::EvClickTouch);
}

void GUIButtonNewMonster::Awake() {
    // Each bounce frame scales from this stored value, not from the current scale, so the size
    // cannot drift.
    m_vInitScale = transform()->localScale();
    if (DialogInOut* io = _InOut.Get())
        io->_EvShowingEnd += engine::Callback<>(this, &GUIButtonNewMonster::EvShowingEnd);
}

// The help dialog is looked up when the scene has started, so the order of waking does not matter.
void GUIButtonNewMonster::Start() {
    const GUICamera* gui = GUICamera::instance.Get();
    DialogManager* dm = gui ? gui->_DialogManager.Get() : nullptr;
    if (TDialog* help = dm ? (*dm)[kTutorialDialog] : nullptr)
        help->EvDialogEndHiding += engine::Callback<const std::string&>(this, &GUIButtonNewMonster::EvDialogHidden);
}

void GUIButtonNewMonster::OnDestroy() {
    if (DialogInOut* io = _InOut.Get())
        io->_EvShowingEnd -= engine::Callback<>(this, &GUIButtonNewMonster::EvShowingEnd);
}

void GUIButtonNewMonster::Visible(bool bVisible) {
    if (DialogInOut* io = _InOut.Get()) io->Visible(bVisible);
    if (!bVisible) EnableBounce(false);
}

void GUIButtonNewMonster::EnableBounce(bool bBounce) {
    // Repeating the current setting must not restart a running bounce.
    if (bBounce == m_bEnableBounce) return;
    m_bEnableBounce = bBounce;
    if (!bBounce) {
        // From 0 the sine starts at factor 1, so the next bounce begins without a jump in size.
        m_fTimerBounce = 0.0f;
        transform()->SetLocalScale(m_vInitScale);
    }
}

void GUIButtonNewMonster::UnlockID(MenuHelp::EUnlockHelp eID) {
    if (eID == MenuHelp::HELP_UNLOCK_NOTHING) m_eUnlockID.clear();
    else m_eUnlockID.push_back(eID);
}

void GUIButtonNewMonster::EvClick() {
    const Level* level = Level::instance.Get();
    const DialogInOut* io = _InOut.Get();
    if (m_bLocked || !level || level->StageState() != Level::MODE_NORMAL || m_eUnlockID.empty() || !io ||
        !io->IsActive())
        return;
    // The front page has to be read before the erase below removes it.
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogTutorial(true, m_eUnlockID.front());
    EventButtonPressed.Invoke();
    m_eUnlockID.erase(m_eUnlockID.begin());
    EnableBounce(false);
}

void GUIButtonNewMonster::EvDialogHidden(const std::string&) {
    if (m_eUnlockID.empty()) Visible(false);
    else EnableBounce(true);
}

void GUIButtonNewMonster::Update() {
    const DialogInOut* io = _InOut.Get();
    if (!m_bEnableBounce || !io || !io->IsActive()) return;
    m_fTimerBounce += engine::Time::deltaTime() * _BounceSpeed;
    // With the default amplitude 0.1 the factor swings between 0.9 and 1.1; at speed 7 one full
    // swing takes about 0.9 seconds.
    transform()->SetLocalScale(m_vInitScale * (1.0f + _MaxBounceAmplitude * std::sin(m_fTimerBounce)));
}
