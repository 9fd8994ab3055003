#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animation;
class AudioSource;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

// A scripted hut destruction, driven by messages (animation events or a decoration's message).
// AnimationStart plays the clip "DestructionOfTheHut" on `_Animation` and `MeteorSound`, and
// switches emission on for `EmittersToDisable` (the falling meteor's effects). EventPoint1 (the
// impact) stops `MeteorSound`, plays METEOR_HIT_GROUND through the sound manager, switches
// emission on for `EmittersToEnable` and off for `EmittersToDisable`, and the renderers on for
// `MeshesToEnable` and off for `MeshesToDisable`. Missing references are skipped.
class DestructionOfTheHut : public engine::Component {
public:
    static constexpr const char* kClipName = "DestructionOfTheHut";

    // ---- designer-set ----
    engine::Handle<engine::Animation> _Animation;
    engine::Handle<engine::AudioSource> MeteorSound;
    std::vector<engine::Handle<engine::ParticleSystem>> EmittersToEnable;
    std::vector<engine::Handle<engine::ParticleSystem>> EmittersToDisable;
    std::vector<engine::Handle<engine::MeshRenderer>> MeshesToEnable;
    std::vector<engine::Handle<engine::MeshRenderer>> MeshesToDisable;

    static void Describe(engine::TypeBuilder& b);

    void AnimationStart();
    void EventPoint1();

private:
    static void SetEmission(const std::vector<engine::Handle<engine::ParticleSystem>>& emitters, bool bOn);
    static void SetRenderers(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, bool bOn);
};
