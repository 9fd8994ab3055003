/*
 * Plays a shared sample by name through an audio source that belongs to another object. Load finds
 * the source and keeps a handle to it; Awake does this at once, and Play and Stop repeat the
 * lookup whenever the handle reads null. The volume, distance and playing-state methods never look
 * anything up, so without a source they return 0 or false, or do nothing.
 */
#include "foundation/ManagedSound.h"

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/SoundManager.h"
#include "foundation/TransformExtension.h"
#include "foundation/Util.h"

void ManagedSound::Describe(engine::TypeBuilder& b) {
    b.Field("SampleName", &ManagedSound::SampleName);
    b.Field("PlayAfterLoad", &ManagedSound::PlayAfterLoad);
}

void ManagedSound::Awake() {
    if (GetComponent<engine::AudioSource>())
        engine::Log::Error(gameObject()->name() + ": Nie powinienem mie\uFFFD komponentu audio!", gameObject());
    Load();
}

std::string ManagedSound::SampleObjectName(const std::string& strSampleName) {
    std::string name = strSampleName;
    // Either slash style ends the folder part. It is cut before the dot search, so a dot in a
    // folder name can't shorten the result.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Only the last extension goes: "Coin.loop.wav" gives "Coin.loop". A dot in first place is
    // kept, so ".wav" stays whole rather than becoming empty.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void ManagedSound::Load() {
    engine::GameObject* holder = Util::FindObjectWithTag(SoundManager::kTag);
    const std::string name = SampleObjectName(SampleName);
    engine::Transform* sample = TransformExtension::FindChildRecursively(*holder->transform(), name);
    if (!sample) throw Util::MissingComponentException("Brakuje dziecka: " + holder->name() + "." + name);
    engine::AudioSource* source = sample->gameObject()->GetComponent<engine::AudioSource>();
    if (!source) throw Util::MissingComponentException("Brakuje komponentuAudioSource w : " + name);
    // The handle must be set before Play is called below, because Play calls Load again while the
    // handle is null and the two would recurse.
    m_Audio = source;
    if (PlayAfterLoad) Play();
}

void ManagedSound::Play() {
    if (!m_Audio) Load();
    if (engine::AudioSource* source = m_Audio.Get()) source->Play();
}

void ManagedSound::Stop() {
    if (!m_Audio) Load();
    if (engine::AudioSource* source = m_Audio.Get()) source->Stop();
}

float ManagedSound::Volume() const {
    const engine::AudioSource* source = m_Audio.Get();
    return source ? source->volume() : 0.0f;
}

void ManagedSound::SetVolume(float fVolume) {
    // A volume set before the source is found is dropped, not remembered for later.
    if (engine::AudioSource* source = m_Audio.Get()) source->SetVolume(fVolume);
}

float ManagedSound::maxVolume() const {
    const engine::AudioSource* source = m_Audio.Get();
    return source ? source->maxDistance() : 0.0f;
}

void ManagedSound::SetMaxVolume(float fDistance) {
    if (engine::AudioSource* source = m_Audio.Get()) source->SetMaxDistance(fDistance);
}

bool ManagedSound::IsPlaying() const {
    const engine::AudioSource* source = m_Audio.Get();
    return source && source->isPlaying();
}
