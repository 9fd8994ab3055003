#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Renderer;
}

// Flashes an arrow hint: at random moments (between `_MinTime` and `_MaxTime` seconds of frame
// time) its renderer's "_MainTex" offset switches to (0.5, 0) with probability `_Probability`,
// otherwise back to (0, 0). It wakes switched off when `_DisableOnAwake`.
class ArrowFlasher : public engine::Component {
public:
    static constexpr float kFlashOffsetU = 0.5f;

    float _MinTime = 0.0f;
    float _MaxTime = 1.0f;
    float _Probability = 0.5f;
    bool _DisableOnAwake = true;
    engine::Handle<engine::Renderer> _Renderer;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    void Enable();
    // Back to offset (0, 0), timer 0, switched off.
    void Disable();

private:
    void WriteOffset(float u);

    float m_fTimer = 0.0f;
    float m_fSwitchTime = 0.0f;
};
