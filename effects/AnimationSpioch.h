#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

// A sprite-sheet cycle that rests a random time on one frame (a sleeper's breath): every
// `_FrameTime` seconds of engine time the next frame of the `_FramesX` x `_FramesY` sheet shows;
// on reaching `_PauseFrame` the wait is random between `_MinPauseTime` and `_MaxPauseTime`. The
// row at the top of the texture comes first (offset (column / X, (1 - row) / Y)).
class AnimationSpioch : public engine::Component {
public:
    int _FramesX = 1;
    int _FramesY = 1;
    float _FrameTime = 1.0f;
    float _MinPauseTime = 0.0f;
    float _MaxPauseTime = 1.0f;
    int _PauseFrame = 1;
    int _CurrentFrame = 0;
    float _NextFrameAt = 0.0f;
    float _ScaleX = 1.0f;
    float _ScaleY = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> m_material;
};
