#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
class TypeBuilder;
} // namespace engine

// Plays a sample kept under the sound manager: the audio source of the object named like
// `SampleName` (without folder and extension) among the descendants of the object tagged
// "SoundManager". The lookups must succeed: a missing holder, sample object or source throws the
// shared lookup error naming what is missing. Its own object should carry no audio source (an
// error says so; the sample is still looked up).
class ManagedSound : public engine::Component {
public:
    // A sample's file name; only the name without folder and extension is used.
    std::string SampleName;
    // Play as soon as the sample is found.
    bool PlayAfterLoad = false;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Finds the sample's source; plays it when PlayAfterLoad.
    void Load();
    // Start / stop the sample (found first when not yet found).
    void Play();
    void Stop();

    // The found source; null until found.
    engine::AudioSource* Audio() const { return m_Audio.Get(); }
    // The source's volume, 0..1 (0 without a source).
    float Volume() const;
    void SetVolume(float fVolume);
    float volume() const { return Volume(); }
    // The source's maximum hearing distance.
    float maxVolume() const;
    void SetMaxVolume(float fDistance);
    bool IsPlaying() const;
    bool isPlaying() const { return IsPlaying(); }

    // The part of a sample file name the lookup uses: "sfx/Coin.wav" gives "Coin".
    static std::string SampleObjectName(const std::string& strSampleName);

private:
    engine::Handle<engine::AudioSource> m_Audio;
};
