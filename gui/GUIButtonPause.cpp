/*
 * Takes a stage from normal play into the pause menu. A tap and the program's move to the
 * background both go through EvClick, so the same conditions hold for both. Whether the button
 * counts as shown is read straight from its renderer, and a hidden button does not pause.
 */
#include "gui/GUIButtonPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "gui/GUICamera.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

void GUIButtonPause::Describe(engine::TypeBuilder& b) {
    b.Message("EvClick", &GUIButtonPause::EvClickTouch);
    b.Message("HideButton", &GUIButtonPause::HideButton);
    b.Message("ShowButton", &GUIButtonPause::ShowButton);
}

void GUIButtonPause::Awake() {
    m_COMeshObj = GetComponent<engine::Renderer>();
    m_COAudio = GetComponent<engine::AudioSource>();
}

void GUIButtonPause::Start() {
    const GUICamera* gui = GUICamera::instance.Get();
    if (!gui || !gui->COGUICamera()) return;
    const engine::Vector3 rt = gui->RTWordToScreenPos();
    engine::Vector3 p = transform()->position();
    p.x = rt.x - GUICamera::ICON_HALF_SIZE;
    p.y = rt.y - GUICamera::ICON_HALF_SIZE;
    transform()->SetPosition(p);
}

bool GUIButtonPause::Shown() const {
    const engine::Renderer* r = m_COMeshObj.Get();
    // Without a renderer the button counts as hidden, and EvClick then does nothing.
    return r && r->enabled();
}

void GUIButtonPause::HideButton() {
    if (engine::Renderer* r = m_COMeshObj.Get()) r->SetEnabled(false);
}

void GUIButtonPause::ShowButton() {
    if (engine::Renderer* r = m_COMeshObj.Get()) r->SetEnabled(true);
}

void GUIButtonPause::EvClick() {
    Level* level = Level::instance.Get();
    if (m_bLocked || !level || level->StageState() != Level::MODE_NORMAL || !Shown()) return;
    level->EnablePauseMenu(true);
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowPauseMenu(true);
    // The fast-forward button answers EventButtonPressed by changing only its picture, so the
    // speed itself has to be reset here.
    LogicManager::SetSpeedUp(1);
    if (engine::AudioSource* a = m_COAudio.Get()) a->Play();
    EventButtonPressed.Invoke();
}

void GUIButtonPause::OnApplicationPause(bool paused) {
    const Level* level = Level::instance.Get();
    // Only going to the background is acted on; coming back does not resume the stage.
    if (paused && level && level->StageState() == Level::MODE_NORMAL) EvClick();
}
