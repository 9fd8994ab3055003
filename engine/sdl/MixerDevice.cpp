/*
 * Opens SDL's audio subsystem, then the mixer, then the device, and undoes them in reverse order.
 * Open hands out a shared object only when the subsystem and the device both opened, after asking
 * what format the device settled on.
 */
#include "engine/sdl/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::sdl {

std::shared_ptr<MixerDevice> MixerDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto device = std::make_shared<MixerDevice>(Key{});
    device->m_mixInit = Mix_Init(MIX_INIT_OGG); // WAV needs no decoder; OGG may be missing
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannelCount, kChunkSize, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Marks the half-built object so that its destructor does not shut down a second time what
        // was just shut down here.
        device->m_mixInit = kNotOpen;
        return nullptr;
    }
    Mix_AllocateChannels(kMixChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    device->m_frequency = frequency;
    device->m_format = format;
    device->m_channels = channels;
    if (const char* driver = SDL_GetCurrentAudioDriver()) device->m_driver = driver;
    return device;
}

MixerDevice::~MixerDevice() {
    if (m_mixInit == kNotOpen) return;
    // -1 stops every channel before the device closes.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace engine::sdl
