/*
 * Steps a small world in sixtieths of a second and checks where an audio source stands after a
 * given number of frames, then checks how WAVE and Ogg files on disk become clips. The clock tests
 * build on Rig, which holds the world, the audio system and a source with a one-second clip; two
 * of them hand the system a RecordingBackend and compare its text log with the calls they expect.
 * The file tests build headers byte by byte, write them to a temporary content root and load them
 * by name. Time and the listener are reached through static calls, so a fixture resets them before
 * it starts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One step in seconds. Sixty steps make up the one-second clip, so n frames at pitch 1 move the
// play position by n / 60 s.
constexpr float kFrame = 1.0f / 60.0f;
// Samples per second; used as a frame count it gives a clip of exactly 1 s.
constexpr int kRate = 44100;

using test_support::TempDir;

// Low byte first, as WAVE and Ogg store their numbers: 0x1234 becomes 0x34, 0x12. Bits above the
// lowest 16 are dropped.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
// The casts to unsigned keep the shift free of sign extension should a negative value be passed.
void Put64(std::string& s, int64_t v) {
    Put32(s, static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
    Put32(s, static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

// A 16-bit PCM WAVE file with `frames` frames, an odd-sized chunk before the format chunk, and a
// data chunk that may claim more bytes than it holds.
// A 16-bit WAVE file; `listBytes` is the size of the text chunk before the format chunk.
std::string Wav(int channels, int rate, uint32_t frames, uint32_t claimedFrames = 0, uint32_t listBytes = 3) {
    // Bytes per frame: two for each channel's 16-bit sample, so 4 for stereo.
    const uint32_t block = static_cast<uint32_t>(channels) * 2;
    std::string s = "RIFF";
    // The RIFF size stays 0, so a clip's length has to come from the chunks and the file itself.
    Put32(s, 0);
    s += "WAVE";
    s += "LIST";
    Put32(s, listBytes);
    // RIFF chunks start on even offsets. Three bytes of text get one zero byte after them, which
    // the size written above doesn't count; a reader that skips only 3 bytes misses the format
    // chunk.
    s += std::string(listBytes, 'a') + (listBytes % 2 ? std::string(1, '\0') : std::string());
    s += "fmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint32_t>(channels));
    Put32(s, static_cast<uint32_t>(rate));
    Put32(s, static_cast<uint32_t>(rate) * block);
    Put16(s, block);
    Put16(s, 16);
    s += "data";
    // With claimedFrames at 0 the header tells the truth. Otherwise it states the larger count
    // while only `frames` frames follow, as in a file that was cut short.
    Put32(s, (claimedFrames ? claimedFrames : frames) * block);
    s += std::string(frames * block, '\0');
    return s;
}

// Builds a page with a single segment, so the payload must stay below 255 bytes: a length of 255
// would mean that the packet goes on in a further segment. The payloads used here are 30 and 40
// bytes long.
std::string OggPage(uint8_t type, int64_t granule, const std::string& payload) {
    std::string s = "OggS";
    s += '\0';
    // Ogg's flag byte: 2 marks the first page of a stream, 4 the last, 0 one in between.
    s += static_cast<char>(type);
    Put64(s, granule);
    Put32(s, 0x1234); // stream serial
    Put32(s, 0);      // sequence
    Put32(s, 0);      // checksum (not checked)
    s += static_cast<char>(1);
    s += static_cast<char>(payload.size());
    return s + payload;
}

// An Ogg Vorbis stream whose last page ends at `samples`.
std::string Ogg(int channels, int rate, int64_t samples) {
    std::string id = "\x01vorbis";
    Put32(id, 0);
    id += static_cast<char>(channels);
    Put32(id, static_cast<uint32_t>(rate));
    id += std::string(14, '\0');
    // The middle page ends at half the samples, so a reader that stops there reports half the
    // length, 1 s for the two-second stream.
    return OggPage(2, 0, id) + OggPage(0, samples / 2, std::string(40, 'x')) +
           OggPage(4, samples, std::string(40, 'y'));
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test loads the file.
    std::ofstream(p, std::ios::binary) << bytes;
}

// Records what the model asks of the backend.
class RecordingBackend : public AudioBackend {
public:
    // One entry per call, in call order. Tests clear it before a step so that what follows belongs
    // to that step alone.
    std::vector<std::string> calls;
    void Play(VoiceId v, const AudioClip& clip, const VoiceSettings& s, float at) override {
        // The tests cut the voice number out of this text, so it must stay right after the five
        // characters of "play ".
        calls.push_back("play " + std::to_string(v) + " " + clip.name() + " vol " + Num(s.volume) + " at " + Num(at));
    }
    void Stop(VoiceId v) override { calls.push_back("stop " + std::to_string(v)); }
    void Pause(VoiceId v) override { calls.push_back("pause " + std::to_string(v)); }
    void Resume(VoiceId v) override { calls.push_back("resume " + std::to_string(v)); }
    void SetSettings(VoiceId v, const VoiceSettings& s) override {
        calls.push_back("set " + std::to_string(v) + " vol " + Num(s.volume));
    }
    void Seek(VoiceId v, float t) override { calls.push_back("seek " + std::to_string(v) + " " + Num(t)); }
    void SetListenerVolume(float v) override { calls.push_back("listener " + Num(v)); }
    void SetListenerPause(bool p) override { calls.push_back(p ? "listener paused" : "listener playing"); }
    // Stream formatting drops trailing zeros, so 0.5 reads "0.5" and 1 reads "1"; std::to_string
    // would give "0.500000".
    static std::string Num(float f) {
        std::ostringstream o;
        o << f;
        return o.str();
    }
};

// A fresh world with the audio clock and one source holding a 1 s clip.
struct Rig {
    Rig() {
        Time::Reset();
        AudioListener::Reset();
        world.AddSystem(&audio);
        source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("beep", kRate, 1, kRate));
    }
    ~Rig() { Time::Reset(); }
    // Declared before the world, so the world is destroyed first, while the system it points to
    // still exists.
    AudioSystem audio;
    World world;
    AudioSource* source = nullptr;
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

} // namespace

TEST(AudioClock, ClipEndsLoopsAndScalesWithPitch) {
    // `time` is the expected position in the clip, not the time elapsed: at pitch 2, 29 frames
    // reach 58 / 60 s. A clip that has ended reports 0.
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    // The pairs sit on both sides of the end: 59 frames still play and 60 don't. For the loop, 90
    // frames are 1.5 s, which less one clip length leaves 0.5 s.
    const Case cases[] = {
        {"1 s clip, 59 frames", 1, false, 59, true, 59 * kFrame},
        {"1 s clip ends on frame 60", 1, false, 60, false, 0},
        {"pitch 2 halves it", 2, false, 29, true, 58 * kFrame},
        {"pitch 2 ends on frame 30", 2, false, 30, false, 0},
        {"pitch 0.5 doubles it", 0.5f, false, 119, true, 59.5f * kFrame},
        {"a loop wraps", 1, true, 90, true, 0.5f},
        {"pitch 0 holds", 0, false, 120, true, 0},
    };
    for (const Case& c : cases) {
        Rig r;
        r.source->SetPitch(c.pitch);
        r.source->SetLoop(c.loop);
        r.source->Play();
        r.Step(c.frames);
        EXPECT_EQ(r.source->isPlaying(), c.playing) << c.name;
        EXPECT_NEAR(r.source->time(), c.time, 1e-4) << c.name;
    }
}

TEST(AudioClock, RunsOnRealTimeAndPauseHoldsIt) {
    Rig r;
    // At time scale 0 game time stands still, yet 30 frames must still move the clip by 0.5 s.
    Time::SetTimeScale(0.0f);
    r.source->Play();
    r.Step(30);
    EXPECT_TRUE(r.source->isPlaying());
    EXPECT_NEAR(r.source->time(), 0.5f, 1e-4);

    // Pause keeps the position, whereas Stop puts it back to 0.
    r.source->Pause();
    r.Step(30);
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_NEAR(r.source->time(), 0.5f, 1e-4);

    r.source->Play(); // resumes where it was held
    r.Step(15);
    EXPECT_NEAR(r.source->time(), 0.75f, 1e-4);

    AudioListener::SetPause(true);
    r.Step(30);
    EXPECT_NEAR(r.source->time(), 0.75f, 1e-4);
    AudioListener::SetPause(false);
    // 0.75 s plus 15 frames is exactly 1 s, so the clip ends here. Had the listener's pause let
    // time through, it would have ended earlier.
    r.Step(15);
    EXPECT_FALSE(r.source->isPlaying());
}

TEST(AudioClock, DelayedPlayStartsWhenDue) {
    Rig r;
    r.source->PlayDelayed(0.5f);
    r.Step(29);
    // A source waiting for its start already counts as playing, with its position at 0.
    EXPECT_TRUE(r.source->isPlaying());
    EXPECT_EQ(r.source->time(), 0.0f);
    // The start is due at frame 30; going on to frame 31 leaves room for some sound to have
    // passed.
    r.Step(2);
    EXPECT_GT(r.source->time(), 0.0f);
    // Now at frame 91, past the end at frame 90: 30 frames of delay and 60 of clip.
    r.Step(60);
    EXPECT_FALSE(r.source->isPlaying());

    // The sample-counted delay is at 44.1 kHz.
    r.source->Play(static_cast<uint64_t>(kRate / 2));
    // 22050 samples at 44100 per second are 0.5 s, so the same 29 and 2 frames apply.
    r.Step(29);
    EXPECT_EQ(r.source->time(), 0.0f);
    r.Step(2);
    EXPECT_GT(r.source->time(), 0.0f);
}

TEST(AudioClock, PlayRestartsStopRewindsAndANewClipStops) {
    Rig r;
    r.source->Play();
    r.Step(30);
    // Play on a source that is already playing starts over at once, before any step; on a paused
    // one it resumes.
    r.source->Play();
    EXPECT_EQ(r.source->time(), 0.0f);
    r.Step(30);
    r.source->Stop();
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_EQ(r.source->time(), 0.0f);

    r.source->SetTime(0.9f); // a stopped source starts where it was set
    r.source->Play();
    // 0.9 s plus 6 frames reaches 1 s and ends the clip. Had Play gone back to 0, it would still
    // be playing.
    r.Step(6);
    EXPECT_FALSE(r.source->isPlaying());

    r.source->Play();
    r.source->SetClip(AudioClip::Create("other", kRate, 1, kRate));
    EXPECT_FALSE(r.source->isPlaying());
}

TEST(AudioClock, DisabledSourceDoesNotPlayAndDisablingStops) {
    Rig r;
    r.source->Play();
    r.source->gameObject()->SetActive(false);
    EXPECT_FALSE(r.source->isPlaying());
    LogCapture cap;
    r.source->Play();
    EXPECT_FALSE(r.source->isPlaying());
    EXPECT_EQ(cap.Count(LogLevel::Warning, "disabled"), 1);
}

TEST(AudioClock, BackendHearsVoicesOneShotsAndListener) {
    Rig r;
    auto backend = std::make_unique<RecordingBackend>();
    // The audio system takes ownership on the next line, so the test keeps a reference to read the
    // log.
    RecordingBackend& b = *backend;
    r.audio.SetBackend(std::move(backend));
    // A new backend is told the listener's state at once, volume before pause.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"listener 1", "listener playing"}));
    b.calls.clear();

    // No voice has started yet, so this adds no entry; the volume reaches the backend with Play.
    r.source->SetVolume(0.5f);
    r.source->Play();
    r.source->SetMute(true);
    auto blip = AudioClip::Create("blip", kRate / 4, 1, kRate);
    r.source->SetMute(false);
    // The one-shot's volume is the source's 0.5 times the given 0.5, hence 0.25 below.
    r.source->PlayOneShot(blip, 0.5f);
    AudioListener::SetVolume(2.0f); // clamped
    ASSERT_EQ(b.calls.size(), 5u);
    // The system picks the voice number, so it is read from the log: in "play 12 beep" the next
    // space is at 7, and 7 - 5 gives the two characters "12".
    const std::string main = b.calls[0].substr(5, b.calls[0].find(' ', 5) - 5);
    EXPECT_EQ(b.calls[0], "play " + main + " beep vol 0.5 at 0");
    EXPECT_EQ(b.calls[1], "set " + main + " vol 0");
    EXPECT_EQ(b.calls[2], "set " + main + " vol 0.5");
    EXPECT_NE(b.calls[3].find("blip vol 0.25"), std::string::npos) << b.calls[3];
    EXPECT_EQ(b.calls[4], "listener 1");

    // The one-shot ends after a quarter second and the source plays on; the clip ends at 1 s.
    b.calls.clear();
    r.Step(15);
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0].rfind("stop ", 0), 0u);
    EXPECT_NE(b.calls[0], "stop " + main);
    EXPECT_TRUE(r.source->isPlaying());
    b.calls.clear();
    // 15 and 45 frames make the full second of the source's own clip.
    r.Step(45);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"stop " + main}));
}

// Only sources with something under way are advanced, oldest first whatever order they started
// in; one that fell silent and plays again goes back to its place, and one destroyed while it
// plays is simply gone.
TEST(AudioClock, SourcesAdvanceOldestFirstAndRejoinWhenTheyPlayAgain) {
    Rig r;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& b = *backend;
    r.audio.SetBackend(std::move(backend));
    auto make = [&](const char* name) {
        AudioSource* s = r.world.CreateGameObject(name)->AddComponent<AudioSource>();
        // 22050 frames last 0.5 s, so these clips end on frame 30.
        s->SetClip(AudioClip::Create(name, kRate / 2, 1, kRate));
        return s;
    };
    AudioSource* a = make("a");
    AudioSource* gone = make("gone");
    AudioSource* c = make("c");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // c starts before a, against the order they were created in, so advancing in start order
        // would show below.
        c->Play();
        a->Play();
        // The object is destroyed in the first round, so the pointer must not be used in the
        // second.
        if (round == 0) gone->Play();
        // Starts on frame 15 and ends on frame 75: still sounding at frame 30 and silent by frame
        // 90, so the next round begins with it idle.
        r.source->PlayDelayed(0.25f);
        b.calls.clear();
        r.Step(29);
        EXPECT_TRUE(a->isPlaying());
        EXPECT_EQ(b.calls.size(), 1u); // only the delayed source's start
        if (round == 0) r.world.DestroyImmediate(gone->gameObject());
        // Drops whatever the destruction reported, so the two entries expected next are the stops
        // of a and c.
        b.calls.clear();
        r.Step(1); // a and c end in this frame's advance
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FALSE(c->isPlaying());
        ASSERT_EQ(b.calls.size(), 2u);
        // The number after "stop " is the voice; the lower one must come first, in both rounds.
        EXPECT_LT(std::stoul(b.calls[0].substr(5)), std::stoul(b.calls[1].substr(5)))
            << b.calls[0] << ", " << b.calls[1];
        EXPECT_TRUE(r.source->isPlaying());
        r.Step(60);
        EXPECT_FALSE(r.source->isPlaying());
    }
}

TEST(AudioClipFiles, HeadersGiveTheLength) {
    struct Case {
        const char* file;
        std::string bytes;
        float length;
        int channels;
        int frequency;
    };
    const Case cases[] = {
        {"half.wav", Wav(2, 22050, 11025), 0.5f, 2, 22050},
        {"cut.wav", Wav(1, 8000, 4000, 8000), 0.5f, 1, 8000}, // claims 1 s, holds 0.5 s
        // Longer than the head read for the header: the length still counts the whole file.
        {"long.wav", Wav(2, 44100, 2 * 44100), 2.0f, 2, 44100},
        {"longcut.wav", Wav(1, 8000, 5 * 8000, 10 * 8000), 5.0f, 1, 8000},
        // The header reaches past the head: the whole file is read.
        {"listed.wav", Wav(1, 8000, 8000, 0, 100000), 1.0f, 1, 8000},
        {"two.ogg", Ogg(2, kRate, 2 * kRate), 2.0f, 2, kRate},
    };
    TempDir dir;
    World world;
    // LoadAsset is given only a name; the files lie in "sounds" under this root.
    world.SetContentRoot(dir.path());
    for (const Case& c : cases) {
        WriteFile(dir.path() / "sounds" / c.file, c.bytes);
        std::string error;
        // "half.wav" is asked for as "half", leaving the extension to the loader.
        const std::string name = fs::path(c.file).stem().string();
        auto clip = AudioClip::LoadAsset(name, error);
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(error, "") << c.file;
        EXPECT_NEAR(clip->length(), c.length, 1e-6) << c.file;
        EXPECT_EQ(clip->channels(), c.channels) << c.file;
        EXPECT_EQ(clip->frequency(), c.frequency) << c.file;
        EXPECT_EQ(clip->filePath(), dir.path() / "sounds" / c.file) << c.file;
        EXPECT_EQ(AudioClip::LoadAsset(name, error), clip) << c.file << ": a clip in use is shared";
    }
    // A folder where the .wav would be is no sound: the .ogg beside it is.
    fs::create_directories(dir.path() / "sounds" / "boxed.wav");
    WriteFile(dir.path() / "sounds" / "boxed.ogg", Ogg(1, kRate, kRate));
    std::string error;
    auto boxed = AudioClip::LoadAsset("boxed", error);
    EXPECT_EQ(error, "");
    EXPECT_NEAR(boxed->length(), 1.0f, 1e-6);
    EXPECT_EQ(boxed->filePath(), dir.path() / "sounds" / "boxed.ogg");
}

TEST(AudioClipFiles, MissingOrBadFileIsLoggedAndSilent) {
    TempDir dir;
    World world;
    world.SetContentRoot(dir.path());
    WriteFile(dir.path() / "sounds" / "junk.wav", "RIFF....WAVEfmt ");
    LogCapture cap;
    // A missing file, a header with nothing behind it, and a name that climbs out of the folder.
    // Each must still give a clip, of length 0, with one logged error that names it.
    for (const char* name : {"nope", "junk", "../secret"}) {
        std::string error;
        auto clip = AudioClip::LoadAsset(name, error);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->length(), 0.0f) << name;
        EXPECT_EQ(cap.Count(LogLevel::Error, name), 1) << name;
        EXPECT_NE(error.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(cap.Contains("nope.wav"));

    // A source given a silent clip plays nothing and does not fail.
    AudioSystem audio;
    world.AddSystem(&audio);
    std::string error;
    auto* source = world.CreateGameObject("S")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::LoadAsset("nope", error));
    // Looping is the hard case for a silent clip, as there is no length to wrap by.
    source->SetLoop(true);
    source->Play();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioClipFiles, SceneSourcePlaysOnAwakeWithItsFields) {
    // The scene names its components as text, so the types must be registered before it is loaded.
    RegisterAudioTypes();
    Time::Reset();
    TempDir dir;
    WriteFile(dir.path() / "sounds" / "song.wav", Wav(1, 8000, 8000));
    World world;
    world.SetContentRoot(dir.path());
    AudioSystem audio;
    world.AddSystem(&audio);
    // The scene says nothing about playing on awake, so the source has to start by default.
    std::istringstream in(R"({"format":1,"objects":[{"name":"Music","components":[
        {"type":"AudioSource","clip":"song","volume":0.25,"loop":true},
        {"type":"AudioListener"}]}]})");
    ASSERT_TRUE(world.LoadSceneFromStream(in, "Test", "test.json"));
    auto* source = world.Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->clip());
    EXPECT_EQ(source->clip()->name(), "song");
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->isPlaying());
    // 90 frames are 1.5 s of a looping one-second clip, which leaves it at 0.5 s.
    for (int i = 0; i < 90; ++i) world.Step(kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
}
