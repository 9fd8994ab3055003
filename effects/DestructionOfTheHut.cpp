/*
 * Switches a set of sounds, emitters and meshes in two stages, each started by a message. No state
 * is kept between them, so EventPoint1 gives its full result even if AnimationStart never ran. The
 * two private helpers apply one on/off value to a whole list.
 */
#include "effects/DestructionOfTheHut.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/SoundManager.h"

void DestructionOfTheHut::Describe(engine::TypeBuilder& b) {
    b.Field("_Animation", &DestructionOfTheHut::_Animation);
    b.Field("MeteorSound", &DestructionOfTheHut::MeteorSound);
    b.Field("EmittersToEnable", &DestructionOfTheHut::EmittersToEnable);
    b.Field("EmittersToDisable", &DestructionOfTheHut::EmittersToDisable);
    b.Field("MeshesToEnable", &DestructionOfTheHut::MeshesToEnable);
    b.Field("MeshesToDisable", &DestructionOfTheHut::MeshesToDisable);
    // The strings are the names the messages are sent by, so renaming a method must leave them as
    // they are.
    b.Message("AnimationStart", &DestructionOfTheHut::AnimationStart);
    b.Message("EventPoint1", &DestructionOfTheHut::EventPoint1);
}

void DestructionOfTheHut::AnimationStart() {
    if (engine::Animation* animation = _Animation.Get()) animation->Play(kClipName);
    if (engine::AudioSource* sound = MeteorSound.Get()) sound->Play();
    // This list is on only between the two stages: switched on here, off again in EventPoint1.
    SetEmission(EmittersToDisable, true);
}

void DestructionOfTheHut::EventPoint1() {
    if (engine::AudioSource* sound = MeteorSound.Get()) sound->Stop();
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlaySound(SoundManager::METEOR_HIT_GROUND);
    // On comes before off, so an emitter placed in both lists ends up off. The same holds for the
    // meshes below.
    SetEmission(EmittersToEnable, true);
    SetEmission(EmittersToDisable, false);
    SetRenderers(MeshesToEnable, true);
    SetRenderers(MeshesToDisable, false);
}

void DestructionOfTheHut::SetEmission(const std::vector<engine::Handle<engine::ParticleSystem>>& emitters, bool bOn) {
    for (const auto& h : emitters)
        if (engine::ParticleSystem* ps = h.Get()) ps->SetEmissionEnabled(bOn);
}

void DestructionOfTheHut::SetRenderers(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, bool bOn) {
    for (const auto& h : renderers)
        if (engine::MeshRenderer* r = h.Get()) r->SetEnabled(bOn);
}
