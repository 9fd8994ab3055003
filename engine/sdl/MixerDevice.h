#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine::sdl {

// The open sound device: SDL's audio subsystem and SDL_mixer with its channels. Shared by the
// backend and the audio backend it installs, so the device closes only after both let go.
class MixerDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannelCount = 2;
    static constexpr int kChunkSize = 1024; // sample frames per mixing buffer
    static constexpr int kMixChannels = 32; // sounds that can play at once

    // Opens the default device. Null, with the reason in `error`, when there is none.
    static std::shared_ptr<MixerDevice> Open(std::string& error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // What the device really plays.
    int frequency() const { return m_frequency; }
    std::uint16_t format() const { return m_format; }
    int channels() const { return m_channels; }
    const std::string& driver() const { return m_driver; }

private:
    struct Key {};
    static constexpr int kNotOpen = -1;

public:
    explicit MixerDevice(Key) {}

private:
    int m_frequency = 0;
    std::uint16_t m_format = 0;
    int m_channels = 0;
    int m_mixInit = 0;
    std::string m_driver;
};

} // namespace engine::sdl
