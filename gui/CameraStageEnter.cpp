/*
 * Moves and zooms the stage camera once, then lets play begin. Awake derives the end size and the
 * differences that Pose scales by the curves, so it must run before Enable. Enable either jumps to
 * the end, starts the flight, or with no show time reports the end at once. During a flight Update
 * advances the timer and poses the camera until Finish unlocks taps and notifies the other
 * systems.
 */
#include "gui/CameraStageEnter.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "gui/GameplayInput.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

namespace {
// The screens whose stage textures are sharpest unfiltered after the flight.
bool PointFilteredScreen() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Both sizes are matched exactly and in landscape only; 768 by 1024 does not count.
    return (w == 1024 && h == 768) || (w == 2048 && h == 1536);
}

constexpr float kStageAspect = 16.0f / 9.0f;

// The stage in its strip, so no side of the field is cut off on a narrow screen; the HUD keeps the
// whole screen and its top row stands in the band above the strip.
void FitStageStrip(engine::Camera& cam) {
    const float share = CameraStageEnter::StageStripShare();
    // For 1024 by 768 the share is 0.75, so the strip starts at 0.125 and leaves equal bands above
    // and below.
    if (share < 1.0f) cam.SetRect(engine::Rect(0.0f, (1.0f - share) * 0.5f, 1.0f, share));
}
} // namespace

float CameraStageEnter::StageStripShare() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Guards the division below and keeps the full height while the screen has no size.
    if (w <= 0 || h <= 0) return 1.0f;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    return aspect >= kStageAspect ? 1.0f : aspect / kStageAspect;
}

void CameraStageEnter::Describe(engine::TypeBuilder& b) {
    b.Field("_MoveFrom", &CameraStageEnter::_MoveFrom);
    b.Field("_MoveTo", &CameraStageEnter::_MoveTo);
    b.Field("_AnimCurve", &CameraStageEnter::_AnimCurve);
    b.Field("_StartFov", &CameraStageEnter::_StartFov);
    b.Field("_AnimFov", &CameraStageEnter::_AnimFov);
    b.Field("_ShowTime", &CameraStageEnter::_ShowTime);
    b.Field("_EndFov", &CameraStageEnter::_EndFov);
}

void CameraStageEnter::Awake() {
    // Despite its name this holds the whole path from start to end, which Pose scales and adds to
    // _MoveFrom.
    m_vCurrentPos = _MoveTo - _MoveFrom;
    engine::Camera* cam = GetComponent<engine::Camera>();
    // The camera's own size must be read before the assignment below and before InitBegining
    // overwrites it with the start size.
    m_fBasicFov = _EndFov > 0.0f ? _EndFov : (cam ? cam->orthographicSize : _EndFov);
    if (cam) {
        cam->orthographicSize = m_fBasicFov;
        FitStageStrip(*cam);
    }
    // With a start of 1.5 and an end of 3.3 this is 1.8, so a curve value of 0.5 gives a size of
    // 2.4.
    m_fDeltaFov = m_fBasicFov - _StartFov;
    m_bFlying = false;
}

void CameraStageEnter::LockTaps(bool bLock) const {
    if (GameplayInput* input = GameplayInput::instance.Get()) input->MouseInputLocked(bLock);
}

void CameraStageEnter::InitEnd() {
    transform()->SetPosition(_MoveTo);
    if (engine::Camera* cam = GetComponent<engine::Camera>()) cam->orthographicSize = m_fBasicFov;
}

void CameraStageEnter::InitBegining() {
    transform()->SetPosition(_MoveFrom);
    if (engine::Camera* cam = GetComponent<engine::Camera>()) cam->orthographicSize = _StartFov;
}

void CameraStageEnter::Enable(bool bEnable) {
    // The first call settles it whichever way it went: after Enable(false), a later Enable(true)
    // plays nothing.
    if (m_bPlayed) return;
    m_bPlayed = true;
    m_bFlying = bEnable;
    if (!bEnable) {
        InitEnd();
        // The camera stands at its end: coins and gems need the bounds of what it shows.
        if (Level* level = Level::instance.Get()) level->EvCameraZoomOutEnded();
        return;
    }
    // A positive time is also what makes the division in Update valid.
    if (_ShowTime > 0.0f) {
        m_fTimer = 0.0f;
        InitBegining();
        LockTaps(true);
        return;
    }
    m_bFlying = false;
    LockTaps(false);
    // The zoom-out end is reported before the wave is activated, the same order as in Finish.
    if (GameStatus* status = GameStatus::instance.Get()) status->EvCameraZoomOutEnd();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->ActivateWave();
}

void CameraStageEnter::Pose(float t) {
    transform()->SetPosition(_MoveFrom + m_vCurrentPos * _AnimCurve.Evaluate(t));
    if (engine::Camera* cam = GetComponent<engine::Camera>())
        cam->orthographicSize = _StartFov + m_fDeltaFov * _AnimFov.Evaluate(t);
}

void CameraStageEnter::Update() {
    if (!m_bFlying) return;
    m_fTimer += engine::Time::deltaTime();
    if (m_fTimer >= _ShowTime) {
        // The last frame usually overshoots, so the timer is clamped and the curves are read at
        // exactly 1, their value there deciding the final pose.
        m_fTimer = _ShowTime;
        Pose(1.0f);
        Finish();
        return;
    }
    Pose(m_fTimer / _ShowTime);
}

void CameraStageEnter::Finish() {
    // Cleared first so that Update does nothing from the next frame on and the end is reported
    // once.
    m_bFlying = false;
    LockTaps(false);
    if (GameStatus* status = GameStatus::instance.Get()) status->EvCameraZoomOutEnd();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->ActivateWave();
    if (PointFilteredScreen())
        if (Level* level = Level::instance.Get()) level->EnableBilinear(engine::FilterMode::Point);
}
