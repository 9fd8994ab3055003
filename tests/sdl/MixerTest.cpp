// Sound through SDL_mixer on SDL's dummy audio driver (it mixes in real time without a sound card),
// and the window's behaviour without any sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/sdl/MixerDevice.h"
#include "engine/sdl/SdlAudioBackend.h"

using namespace engine;

namespace {

// The generated tones and the hand-written WAV share this rate, so half a second is 11025 frames.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;
constexpr float kToneHz = 440.0f;

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive a change to the environment. m_had tells a variable that was set to an empty
    // text from one that was not set at all.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// Builds a sine at a quarter of full scale, held in memory with its channels interleaved. The
// length is cut to whole frames: 0.01 s gives 220, and 5 s in stereo gives 110250 frames, or
// 220500 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int channels = 1) {
    const auto frames = static_cast<int64_t>(seconds * kRate);
    auto clip = AudioClip::Create(name, frames, channels, kRate);
    std::vector<float> data(static_cast<size_t>(frames * channels));
    // The integer division gives the samples of one frame the same moment in time: in stereo,
    // samples 0 and 1 both belong to frame 0, so both channels carry the same wave.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.25f * std::sin(2 * kPi * kToneHz * static_cast<float>(i / channels) / kRate);
    EXPECT_TRUE(clip->SetData(std::move(data)));
    return clip;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_device = sdl::MixerDevice::Open(error);
        ASSERT_TRUE(m_device) << "the dummy audio driver did not open: " << error;
        m_backend = std::make_unique<sdl::SdlAudioBackend>(m_device);
    }
    // The backend was built on the device, so it goes first, while the fixture still holds its own
    // reference to the device.
    void TearDown() override {
        m_backend.reset();
        m_device.reset();
    }

    // As a member this is set before SetUp opens the device. Declared ahead of the device and
    // backend, it is also destroyed after them, so the dummy driver stays selected for their whole
    // life.
    ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
    std::shared_ptr<sdl::MixerDevice> m_device;
    std::unique_ptr<sdl::SdlAudioBackend> m_backend;
};

// Takes two voices of one clip through each way of being held: their own pause, the listener's
// pause and a pitch of 0. The voice numbers are picked by the caller, and the five-second clip is
// long enough not to end during the checks.
TEST_F(MixerTest, VoicesPlayHoldAndStop) {
    auto clip = Tone("tone", 5.0f);
    VoiceSettings loud;
    m_backend->Play(1, *clip, loud, 0.0f);
    EXPECT_TRUE(m_backend->IsVoiceOnChannel(1));
    EXPECT_FALSE(m_backend->IsVoiceHeld(1));

    m_backend->Pause(1);
    EXPECT_TRUE(m_backend->IsVoiceHeld(1));
    m_backend->Resume(1);
    EXPECT_FALSE(m_backend->IsVoiceHeld(1));

    // The listener's pause holds every voice; one paused on its own stays held when it ends.
    m_backend->Play(2, *clip, loud, 0.0f);
    m_backend->Pause(2);
    m_backend->SetListenerPause(true);
    EXPECT_TRUE(m_backend->IsVoiceHeld(1));
    m_backend->SetListenerPause(false);
    EXPECT_FALSE(m_backend->IsVoiceHeld(1));
    EXPECT_TRUE(m_backend->IsVoiceHeld(2));

    // A pitch of 0 holds the clip, as the model's clock does.
    VoiceSettings still = loud;
    still.pitch = 0.0f;
    m_backend->SetSettings(1, still);
    EXPECT_TRUE(m_backend->IsVoiceHeld(1));

    m_backend->Stop(1);
    m_backend->Stop(2);
    EXPECT_FALSE(m_backend->IsVoiceOnChannel(1));
    EXPECT_FALSE(m_backend->IsVoiceOnChannel(2));
    EXPECT_EQ(m_backend->loadedSounds(), 1u); // decoded once, kept for the next play
}

TEST_F(MixerTest, StoppingAnEndedVoiceLeavesTheChannelsNewOwnerAlone) {
    auto shortClip = Tone("blip", 0.01f);
    auto longClip = Tone("hum", 5.0f, 2);
    m_backend->Play(1, *shortClip, VoiceSettings{}, 0.0f);
    // The wait is about twenty times the blip's length, since the dummy driver mixes in real time.
    // Nothing here tells the backend that voice 1 has ended, so Stop(1) meets a number whose sound
    // is already over.
    SDL_Delay(200); // the blip is over; its channel is free again
    m_backend->Play(2, *longClip, VoiceSettings{}, 0.0f);
    m_backend->Stop(1);
    EXPECT_TRUE(m_backend->IsVoiceOnChannel(2));
}

TEST_F(MixerTest, FilesPitchAndStartOffsetsPlay) {
    const auto dir = std::filesystem::temp_directory_path() / "gemring-mixer-test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "click.wav";
    {
        // 16-bit mono PCM, half a second of a falling ramp.
        const uint32_t frames = kRate / 2, bytes = frames * 2;
        // The stream lives only in this block, so the file is flushed and closed before LoadFile
        // reads it.
        std::ofstream out(path, std::ios::binary);
        auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36, and with 22050 bytes of samples the field holds 22086.
        put32(36 + bytes);
        out.write("WAVEfmt ", 8);
        // The format chunk is 16 bytes long: PCM, one channel, the rate, 44100 bytes a second, 2
        // bytes a frame and 16 bits a sample.
        put32(16);
        put16(1);
        put16(1);
        put32(kRate);
        put32(kRate * 2);
        put16(2);
        put16(16);
        out.write("data", 4);
        put32(bytes);
        // With 11025 frames the remainder never wraps, so the ramp falls once from 8000 to -3024.
        // The subtraction is unsigned, and the cast to 16 bits brings the negative half back: at i
        // = 8001 it gives -1.
        for (uint32_t i = 0; i < frames; ++i) put16(static_cast<uint16_t>(static_cast<int16_t>(8000 - i % 16000)));
    }
    std::string error;
    auto clip = AudioClip::LoadFile(path, "click", error);
    ASSERT_TRUE(error.empty()) << error;
    VoiceSettings fast;
    fast.pitch = 1.5f;
    // The start of 0.1 lies inside the half-second clip, so there is still sound left when the
    // channel is checked.
    m_backend->Play(7, *clip, fast, 0.1f);
    EXPECT_TRUE(m_backend->IsVoiceOnChannel(7));

    // A start past the end leaves nothing to hear.
    m_backend->Play(8, *clip, VoiceSettings{}, 10.0f);
    EXPECT_FALSE(m_backend->IsVoiceOnChannel(8));

    // A file that is not sound is reported once, however often it is played.
    const auto bad = dir / "bad.wav";
    std::ofstream(bad, std::ios::binary) << "RIFF....WAVEnot really";
    auto badClip = AudioClip::LoadFile(bad, "bad", error);
    // The loader may turn the file down itself. The playback check only runs when the clip still
    // carries a file path.
    if (!badClip->filePath().empty()) {
        LogCapture cap;
        m_backend->Play(9, *badClip, VoiceSettings{}, 0.0f);
        m_backend->Play(10, *badClip, VoiceSettings{}, 0.0f);
        EXPECT_EQ(cap.Count(LogLevel::Error, "bad"), 1);
        EXPECT_FALSE(m_backend->IsVoiceOnChannel(9));
    }
    // The backend lets go of the clips before their folder is removed. The reset in TearDown then
    // finds an empty pointer, which does no harm.
    m_backend.reset();
    std::filesystem::remove_all(dir);
}

// ---- through the window backend ----

class WindowSoundTest : public sdltest::WindowTest {};

TEST_F(WindowSoundTest, TheAudioSystemGetsTheMixerAndLosesItOnClose) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem audio;
    // The system joins the world before the window is reopened, because Open is handed that world
    // and has to find the audio system there.
    m_world->AddSystem(&audio);
    m_backend->Close();
    BackendConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.audio = true;
    ASSERT_TRUE(m_backend->Open(config, *m_world));
    ASSERT_TRUE(m_backend->hasAudio());
    EXPECT_TRUE(dynamic_cast<sdl::SdlAudioBackend*>(&audio.backend()));

    GameObject* go = m_world->CreateGameObject("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone("beep", 2.0f));
    source->Play();
    Frame();
    EXPECT_TRUE(source->isPlaying());

    m_backend->Close();
    // The system still returns a backend after the close, but no longer the mixer's.
    EXPECT_FALSE(dynamic_cast<sdl::SdlAudioBackend*>(&audio.backend()));
    m_world->DestroyImmediate(go);
    // The audio system is a local of this test, so the world must drop it before the test returns
    // and the fixture's TearDown runs.
    m_world->RemoveSystem(&audio);
}

TEST_F(WindowSoundTest, NoSoundDeviceWarnsOnceAndRunsSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    m_backend->Close();
    BackendConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.audio = true;
    // Capturing starts before Open, so a warning given there is counted as well as one from the
    // frames that follow. The two counts together mean that the single warning is the one that
    // mentions silence.
    LogCapture cap;
    ASSERT_TRUE(m_backend->Open(config, *m_world));
    EXPECT_FALSE(m_backend->hasAudio());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "silent"), 1);
    EXPECT_EQ(cap.Errors(), 0);
}

} // namespace
