/*
 * Steps a texture offset through the cells of a sheet, with a random rest on one of them. Start
 * checks the set-up, takes the renderer's material and sets the scale and first deadline; Update
 * moves on one cell whenever engine time passes `_NextFrameAt`. The held material doubles as the
 * ready flag, so Update does nothing after a failed Start.
 */
#include "effects/AnimationSpioch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void AnimationSpioch::Describe(engine::TypeBuilder& b) {
    b.Field("_FramesX", &AnimationSpioch::_FramesX);
    b.Field("_FramesY", &AnimationSpioch::_FramesY);
    b.Field("_FrameTime", &AnimationSpioch::_FrameTime);
    b.Field("_MinPauseTime", &AnimationSpioch::_MinPauseTime);
    b.Field("_MaxPauseTime", &AnimationSpioch::_MaxPauseTime);
    b.Field("_PauseFrame", &AnimationSpioch::_PauseFrame);
    b.Field("_CurrentFrame", &AnimationSpioch::_CurrentFrame);
    b.Field("_NextFrameAt", &AnimationSpioch::_NextFrameAt);
    b.Field("_ScaleX", &AnimationSpioch::_ScaleX);
    b.Field("_ScaleY", &AnimationSpioch::_ScaleY);
}

void AnimationSpioch::Start() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    // Must come before the divisions below and the modulo in Update, which need a cell count above
    // zero.
    if (_FramesX <= 0 || _FramesY <= 0 || !r) {
        engine::Log::Error("AnimationSpioch: " + gameObject()->Path() +
                               (r ? " needs a sheet of at least 1 x 1 cells" : " has no renderer") + "; it stays idle",
                           gameObject());
        return;
    }
    m_material = r->material();
    _ScaleX = 1.0f / static_cast<float>(_FramesX);
    _ScaleY = 1.0f / static_cast<float>(_FramesY);
    m_material->SetMainTextureScale(engine::Vector2(_ScaleX, _ScaleY));
    _NextFrameAt = engine::Time::time() + _FrameTime;
    // One before the resting frame, so the first step lands on it and draws a random wait.
    _CurrentFrame = _PauseFrame - 1;
}

void AnimationSpioch::Update() {
    if (!m_material) return;
    const float now = engine::Time::time();
    if (!(now > _NextFrameAt)) return;
    _CurrentFrame = (_CurrentFrame + 1) % (_FramesX * _FramesY);
    // In C++ `%` keeps the sign of a negative value: with 8 cells, -3 becomes 5.
    if (_CurrentFrame < 0) _CurrentFrame += _FramesX * _FramesY;
    _NextFrameAt =
        now + (_CurrentFrame == _PauseFrame ? engine::Random::Range(_MinPauseTime, _MaxPauseTime) : _FrameTime);
    // Frames run along a row first: with 4 columns, frame 6 is column 2 of row 1.
    const int column = _CurrentFrame % _FramesX;
    const int row = _CurrentFrame / _FramesX;
    m_material->SetMainTextureOffset(
        engine::Vector2(_ScaleX * static_cast<float>(column), _ScaleY * static_cast<float>(1 - row)));
}
