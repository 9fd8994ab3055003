/*
 * Gathers taps and game events into one speed change per frame. EvClick and the boss and power-up
 * handlers only raise m_bPassPending; LateUpdate consumes it, calls ButtonPlayPressed on the game
 * status and shows the picture its result selects. The lock decides whether taps count and whether
 * the button is drawn, but LateUpdate does not look at it, so a request from an event goes through
 * on a locked button too.
 */
#include "gui/GUIButtonFastForward.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUICamera.h"
#include "gui/GuiAtlas.h"
#include "monsters/MonsterBoss.h"
#include "powerups/PowerUpStage.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

void GUIButtonFastForward::Describe(engine::TypeBuilder& b) {
    b.Field("_UvStartNormalSpeed", &GUIButtonFastForward::_UvStartNormalSpeed);
    b.Field("_UvEndNormalSpeed", &GUIButtonFastForward::_UvEndNormalSpeed);
    b.Field("_CellNormalSpeed", &GUIButtonFastForward::_CellNormalSpeed);
    b.Field("_Renderer", &GUIButtonFastForward::_Renderer);
    b.Message("EvClick", &GUIButtonFastForward::EvClickTouch);
}

void GUIButtonFastForward::Awake() {
    m_COAudio = GetComponent<engine::AudioSource>();
    m_COFastGUI = GetComponent<FastGUITextureC>();
    if (!_Renderer) _Renderer = GetComponent<engine::Renderer>();
    // The UVs the quad holds at this moment become the speed-1 picture, which ShowPicture(false)
    // puts back. The member names read the other way round: the NormalSpeed pair is shown while
    // the game runs fast.
    if (const FastGUITextureC* pic = m_COFastGUI.Get()) {
        m_vUvStartSpeedUp = pic->UvStart;
        m_vUvEndSpeedUp = pic->UvEnd;
        // A named cell takes the place of the designer's UV pair and is looked up in the quad's
        // own atlas; if it is not found, the pair stays.
        if (!_CellNormalSpeed.empty())
            if (const GuiAtlas::Cell* c = GuiAtlas::FindOrReport(pic->_Atlas, _CellNormalSpeed, gameObject())) {
                _UvStartNormalSpeed = c->uvStart;
                _UvEndNormalSpeed = c->uvEnd;
            }
    }
    // These events are static and outlive the button, so each subscription needs its counterpart
    // in OnDestroy; otherwise an event would call into a destroyed object.
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &GUIButtonFastForward::EvCameraZoomOutEnded);
    GUIButtonPause::EventButtonPressed += engine::Callback<>(this, &GUIButtonFastForward::EvPausePressed);
    Level::EventGameRestart += engine::Callback<>(this, &GUIButtonFastForward::EvGameRestart);
    MonsterBoss::EventBossStartedDying +=
        engine::Callback<MonsterBoss*>(this, &GUIButtonFastForward::EvBossStartedDying);
    PowerUpStage::EventPowerUpCreated += engine::Callback<PowerUpStage*>(this, &GUIButtonFastForward::EvPowerUpCreated);
    Locked(true);
}

void GUIButtonFastForward::OnDestroy() {
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &GUIButtonFastForward::EvCameraZoomOutEnded);
    GUIButtonPause::EventButtonPressed -= engine::Callback<>(this, &GUIButtonFastForward::EvPausePressed);
    Level::EventGameRestart -= engine::Callback<>(this, &GUIButtonFastForward::EvGameRestart);
    MonsterBoss::EventBossStartedDying -=
        engine::Callback<MonsterBoss*>(this, &GUIButtonFastForward::EvBossStartedDying);
    PowerUpStage::EventPowerUpCreated -= engine::Callback<PowerUpStage*>(this, &GUIButtonFastForward::EvPowerUpCreated);
}

void GUIButtonFastForward::Start() {
    const GUICamera* gui = GUICamera::instance.Get();
    if (gui && gui->COGUICamera()) {
        engine::Vector3 p = transform()->position();
        // The centre sits half an icon in from the left and top edges: with a left edge at -480
        // and a half size of 32, x becomes -448. The z value stays as placed in the scene.
        p.x = gui->LBWordToScreenPos().x + GUICamera::ICON_HALF_SIZE;
        p.y = gui->RTWordToScreenPos().y - GUICamera::ICON_HALF_SIZE;
        transform()->SetPosition(p);
    }
    m_bPassPending = false;
}

void GUIButtonFastForward::Locked(bool bLocked) {
    m_bLocked = bLocked;
    if (engine::Renderer* r = _Renderer.Get()) r->SetEnabled(!bLocked);
}

void GUIButtonFastForward::EvClick() {
    const Level* level = Level::instance.Get();
    if (m_bLocked || !level || level->StageState() != Level::MODE_NORMAL) return;
    m_bPassPending = true;
    if (engine::AudioSource* a = m_COAudio.Get()) a->Play();
}

void GUIButtonFastForward::LateUpdate() {
    if (!m_bPassPending) return;
    // Cleared before the checks, so a request that meets another stage state is dropped, not saved
    // for later. A tap and a boss death in the same frame also make one change, not two that
    // cancel out.
    m_bPassPending = false;
    const Level* level = Level::instance.Get();
    GameStatus* status = GameStatus::instance.Get();
    if (!level || !status || level->StageState() != Level::MODE_NORMAL) return;
    ShowPicture(status->ButtonPlayPressed());
}

void GUIButtonFastForward::ShowPicture(bool bSpeedUp) {
    m_bShowsSpeedUp = bSpeedUp;
    FastGUITextureC* pic = m_COFastGUI.Get();
    if (!pic) return;
    pic->UvStart = bSpeedUp ? _UvStartNormalSpeed : m_vUvStartSpeedUp;
    pic->UvEnd = bSpeedUp ? _UvEndNormalSpeed : m_vUvEndSpeedUp;
    pic->UpdateUVs();
}

void GUIButtonFastForward::SetNormalSpeed() { ShowPicture(false); }

void GUIButtonFastForward::EvCameraZoomOutEnded() {
    const Level* level = Level::instance.Get();
    m_bBonusStage = level && level->IsBonusStage();
    // On a bonus stage the lock set in Awake simply stays.
    if (!m_bBonusStage) Locked(false);
}

void GUIButtonFastForward::EvBossStartedDying(MonsterBoss*) {
    // ButtonPlayPressed is a toggle, so it is requested only while the speed is above 1; at speed
    // 1 the same request would speed the game up.
    if (LogicManager::speedUp() > 1) m_bPassPending = true;
}

void GUIButtonFastForward::EvPowerUpCreated(PowerUpStage*) {
    if (LogicManager::speedUp() > 1) m_bPassPending = true;
}
