/*
 * Moves a material's texture offset between four cells as animation events call the frame methods,
 * which all go through SetCell. Separately, it listens to the static pause event from wake to
 * destruction and freezes or restores the clip speeds of the Animation on its own object.
 */
#include "effects/SetFrame4.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "stage/GameStatus.h"

void SetFrame4::Describe(engine::TypeBuilder& b) {
    b.Field("_TextureChannel", &SetFrame4::_TextureChannel);
    b.Field("_Renderer", &SetFrame4::_Renderer);
    b.Field("_SpawnFX", &SetFrame4::_SpawnFX);
    b.Field("_SfxBlast", &SetFrame4::_SfxBlast);
    b.Field("_SfxDie", &SetFrame4::_SfxDie);
    b.Field("_MinPitch", &SetFrame4::_MinPitch);
    b.Field("_MaxPitch", &SetFrame4::_MaxPitch);
    b.Field("SfxDie", &SetFrame4::SfxDie);
    // Animation events reach the methods by these names, so the names must match those used in the
    // clips.
    b.Message("Frame0", &SetFrame4::Frame0);
    b.Message("Frame1", &SetFrame4::Frame1);
    b.Message("Frame2", &SetFrame4::Frame2);
    b.Message("Frame3", &SetFrame4::Frame3);
    b.Message("Blastoff", &SetFrame4::Blastoff);
}

void SetFrame4::Awake() {
    if (!_Renderer)
        engine::Log::Error(
            "SetFrame4: no renderer (_Renderer) for " + gameObject()->Path() + "; its frames do not change",
            gameObject());
    GameStatus::EventGamePaused += engine::Callback<bool>(this, &SetFrame4::EvGamePaused);
}

// The event is static and outlives this object, so the subscription has to end here.
void SetFrame4::OnDestroy() { GameStatus::EventGamePaused -= engine::Callback<bool>(this, &SetFrame4::EvGamePaused); }

void SetFrame4::SetCell(float u, float v, bool withSound) {
    // Only the offset is written, so the tiling has to come from the material. Without a renderer
    // just this step is skipped; the sound below still plays.
    if (engine::Renderer* r = _Renderer.Get()) r->material()->SetTextureOffset(_TextureChannel, engine::Vector2(u, v));
    if (!withSound) return;
    if (engine::AudioSource* src = _SfxDie.Get()) {
        src->SetPitch(engine::Random::Range(_MinPitch, _MaxPitch));
        src->Play();
    }
}

void SetFrame4::Frame0() { SetCell(0.0f, 0.0f, true); }
void SetFrame4::Frame1() { SetCell(kHalf, 0.0f, true); }
void SetFrame4::Frame2() { SetCell(0.0f, kHalf, true); }
void SetFrame4::Frame3() { SetCell(kHalf, kHalf, false); }

void SetFrame4::Blastoff() {
    if (_SpawnFX) engine::World::Current().Instantiate(_SpawnFX->name());
    // SfxDie is a sound id for the shared manager, unlike _SfxDie, the audio source that SetCell
    // plays.
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySound(SfxDie);
}

void SetFrame4::EvGamePaused(bool bPaused) {
    engine::Animation* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    if (bPaused) {
        if (m_bPaused) return; // a second pause must not keep the stood-still speeds
        m_bPaused = true;
        m_fAnimSpeed.clear();
        for (const auto& state : anim->states()) {
            m_fAnimSpeed.emplace_back(state->name(), state->speed());
            state->SetSpeed(0.0f);
        }
        return;
    }
    // A resume without a pause before it has no kept speeds to give back.
    if (!m_bPaused) return;
    m_bPaused = false;
    // Speeds are matched by clip name, so a clip that has gone since the pause is passed over.
    for (const auto& [name, speed] : m_fAnimSpeed)
        if (engine::AnimationState* state = anim->GetState(name)) state->SetSpeed(speed);
}
