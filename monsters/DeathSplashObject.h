#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// One splash of a splash effect: its blob child grows from nothing to a random size, and after a
// random wait the splash falls under its gravity, stretches, and its blob fades out; once the
// blob's alpha reaches 0 the splash object removes itself. The blob's material is the renderer's
// own instance. Runs on the engine's frame time.
class DeathSplashObject : public engine::Component {
public:
    static constexpr const char* kDefaultColorChannel = "_Color";

    static void Describe(engine::TypeBuilder& b);

    // ---- designer-set ----
    float _SplashTimeMin = 0.1f;
    float _SplashTimeMax = 0.2f;
    // The blob: a child with a renderer.
    engine::Handle<engine::Transform> _GubboChild;
    float _ChildScaleMin = 0.2f;
    float _ChildScaleMax = 0.5f;
    // Acceleration once fading, per second squared.
    engine::Vector3 _Gravity = engine::Vector3::Zero();
    float _FadeoutTimeMin = 1.0f;
    float _FadeoutTimeMax = 2.0f;
    // Alpha lost per second while fading.
    float _FadeoutSpeed = 0.0f;
    // Growth of the splash's own scale per second while fading.
    engine::Vector3 _FadeoutScale = engine::Vector3::Zero();
    // The material colour property written while fading.
    std::string _ColorChannelName = kDefaultColorChannel;

    // ---- run-time ----
    float _SplashTime = 0.0f;
    // Engine time at which fading starts.
    float _FadeoutTime = 0.0f;
    float _TargetScale = 0.0f;
    // Smoothing velocity of the blob's growth.
    float _TempScale = 0.0f;
    // Falling speed, moved by whole per frame in the splash's own axes.
    engine::Vector3 _Speed = engine::Vector3::Zero();

    // Draws the target scale, the growing time and the fading moment; the blob starts at scale 0.
    void Start() override;
    // Grows the blob; once past the fading moment, falls, stretches and fades, and removes the
    // splash when the alpha is 0 or less.
    void Update() override;
};
