/*
 * Checks the music manager's fades, playlist, boss music and stored sound setting, along with the
 * SoundEffects fader, the DJ component and the music templates. Most tests build a manager with
 * short generated clips, run a counted number of frames, and compare its state, timer, clip and
 * volume with values worked out by hand. The tests rely on 60 frames making one second, a
 * two-second fade-in and a one-second fade-out. Listener volume, time scale and preferences are
 * shared by the whole process, so tests that change them between rows set them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "foundation/DJ.h"
#include "foundation/MusicManager.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundEffects.h"
#include "monsters/MonsterBoss.h"
#include "tests/foundation/AudioTextFixture.h"

namespace {

using audio_text_test::AudioTextTest;
using M = MusicManager;

// Sample rate of the generated clips.
constexpr int kRate = 44100;
constexpr int kSecond = 60; // frames

// The length is given in samples, so a 3-second clip has 3 * 44100 = 132300 of them.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, static_cast<int64_t>(seconds * kRate), 1, kRate);
}

// Builds a manager on an inactive object and activates it once the songs, the ambient clip and the
// volume are set, because waking and starting read them. MakeMusic runs one frame itself, so a
// fade has already advanced by that frame when a test begins to count.
class MusicManagerTest : public AudioTextTest {
protected:
    // A music manager whose source holds the first song, started (one frame run).
    M* MakeMusic(std::vector<std::shared_ptr<engine::AudioClip>> songs, float volume = 0.7f) {
        engine::GameObject* go = Inactive("Music");
        engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
        // The source must not start by itself; otherwise a test could not tell whether the manager
        // began the playback.
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        if (!songs.empty()) source->SetClip(songs[0]);
        M* music = go->AddComponent<M>();
        music->_Songs = std::move(songs);
        music->_Ambient = ambient;
        music->_Volume = volume;
        go->SetActive(true);
        Step();
        return music;
    }
    // Returns a readable name when no clip is set, so a failed comparison prints text instead of
    // following a null pointer.
    static std::string ClipName(const M* music) {
        const auto& clip = music->Source()->clip();
        return clip ? clip->name() : "<none>";
    }
    // Runs frames until the fades settle.
    void Settle() { Step(4 * kSecond); }

    // The songs last far longer than the settling time, so the playlist does not move on by
    // accident during a test.
    std::shared_ptr<engine::AudioClip> songA = Clip("SongA", 60.0f);
    std::shared_ptr<engine::AudioClip> songB = Clip("SongB", 60.0f);
    std::shared_ptr<engine::AudioClip> ambient = Clip("Ambient", 10.0f);
};

TEST_F(MusicManagerTest, MusicEnabledDecidesWhatStartsPlaying) {
    const struct {
        int stored; // 99: nothing stored
        M::EMusicType type;
        M::EState state;
        const char* clip;
        float volume;
        float listener;
    } cases[] = {
        {99, M::SONG, M::FADE_IN, "SongA", 0.7f, 1.0f},
        {M::kMusicSongs, M::SONG, M::FADE_IN, "SongA", 0.7f, 1.0f},
        {M::kMusicAmbientOnly, M::AMBIENT, M::FADE_IN, "Ambient", M::kDefaultAmbientVolume, 1.0f},
        {M::kMusicSoundOff, M::SONG, M::STOP, "SongA", 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The sound-off setting silences the global listener, and its volume would otherwise carry
        // over into whatever runs next.
        engine::AudioListener::Reset();
        engine::Preferences::Get().DeleteAll();
        if (c.stored != 99) PlayerPrefsWrapper::SetInt(M::kMusicEnabledKey, c.stored);
        M* music = MakeMusic({songA, songB});
        EXPECT_EQ(M::instance.Get(), music);
        EXPECT_EQ(music->MusicType(), c.type);
        EXPECT_EQ(music->State(), c.state);
        EXPECT_EQ(ClipName(music), c.clip);
        EXPECT_FLOAT_EQ(music->CurrentVolume(), c.volume);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.listener);
        // With the sound off the song is still set on the source, but it is neither started nor
        // faded.
        EXPECT_EQ(music->IsPlaying(), c.state != M::STOP);
        Settle();
        if (c.state == M::FADE_IN) {
            EXPECT_EQ(music->State(), M::PLAY);
            EXPECT_FLOAT_EQ(music->Source()->volume(), c.volume);
        }
        // The next row expects the shared instance to be its own manager, so this one has to go
        // first.
        World().DestroyImmediate(music->gameObject());
    }
}

// Reversing a fade keeps the fraction done, not the seconds. One second of the two-second fade-in
// is half, so the fade-out begins with 0.5 of its one second, and turning back gives 1.0 again.
// Without this conversion the volume would jump at the turn.
TEST_F(MusicManagerTest, AFadeReversedHalfWayKeepsItsFraction) {
    M* music = MakeMusic({songA});
    ASSERT_EQ(music->State(), M::FADE_IN);
    Step(kSecond - 1); // one second of the two-second fade-in (its first frame ran with the start)
    EXPECT_NEAR(music->FadeTimer(), 1.0f, 1e-4f);
    const float volume = music->Source()->volume();
    EXPECT_NEAR(volume, 0.5f * 0.7f, 1e-3f);

    music->FadeOut();
    EXPECT_EQ(music->State(), M::FADE_OUT);
    EXPECT_NEAR(music->FadeTimer(), 0.5f, 1e-4f);
    music->FadeIn();
    EXPECT_EQ(music->State(), M::FADE_IN);
    EXPECT_NEAR(music->FadeTimer(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(music->Source()->volume(), volume);

    // Fading in or playing already: FadeIn changes nothing.
    Settle();
    ASSERT_EQ(music->State(), M::PLAY);
    music->FadeIn();
    EXPECT_EQ(music->State(), M::PLAY);
    music->FadeOut();
    Step(kSecond / 2);
    // Half a second into the one-second fade-out leaves 0.5, which again becomes 1.0 on the
    // fade-in's two-second scale.
    EXPECT_NEAR(music->FadeTimer(), 0.5f, 1e-4f);
    music->FadeIn();
    EXPECT_NEAR(music->FadeTimer(), 1.0f, 1e-4f);
}

TEST_F(MusicManagerTest, ThePlaylistMovesOnBeforeASongEndsAndWraps) {
    M* music = MakeMusic({songA, songB});
    engine::AudioSource* source = music->Source();
    const std::vector<std::string> order = {"SongB", "SongA"};
    for (const std::string& next : order) {
        SCOPED_TRACE(next);
        float previous = 0.0f;
        float before = 0.0f;
        int guard = 0;
        // The guard ends the loop after 70 seconds of frames, so a playlist that never moves on
        // fails the test instead of hanging it.
        while (music->State() != M::FADE_OUT && guard++ < 70 * kSecond) {
            // Keeps the playback time from before the last two steps. The change is due at 60 - 1
            // = 59 seconds, so the later reading must have reached 59 and the earlier one must
            // not.
            previous = before;
            before = source->time();
            Step();
        }
        ASSERT_EQ(music->State(), M::FADE_OUT);
        // The first frame on which playback had reached the length less the fade-out time.
        EXPECT_GE(before, 59.0f);
        EXPECT_LT(previous, 59.0f);
        ASSERT_NE(music->NextClip(), nullptr);
        EXPECT_EQ(music->NextClip()->name(), next);
        // The index already points to the coming song while the old one is still fading out.
        EXPECT_EQ(music->CurrentSongIndex(), next == "SongB" ? 1 : 0);

        Step(kSecond + 1); // the one-second fade-out ends and the next song fades in
        EXPECT_EQ(ClipName(music), next);
        EXPECT_EQ(music->State(), M::FADE_IN);
        // A time near zero shows that the song begins at its start and does not take over the old
        // position.
        EXPECT_LT(source->time(), 0.1f);
    }

    // One song never moves on.
    World().DestroyImmediate(music->gameObject());
    // Ten seconds run well past the end of this 3-second clip. It must loop on the source without
    // a fade, and the manager needs no work per frame.
    M* single = MakeMusic({Clip("Short", 3.0f)});
    Step(10 * kSecond);
    EXPECT_EQ(single->State(), M::PLAY);
    EXPECT_EQ(ClipName(single), "Short");
    EXPECT_FALSE(single->FrameWorkOn());
}

// A fade lasts its seconds whatever the frame rate and the speed factor: the real frame time
// drives it.
TEST_F(MusicManagerTest, AFadeTakesItsTimeAtAnyFrameRate) {
    struct Row {
        float frameTime;
        float timeScale;
    };
    // The rows cover a slow and a fast frame rate, and a speed factor of 3 that would end the fade
    // after a third of its time if scaled time were used.
    for (const Row& r : {Row{1.0f / 30.0f, 1.0f}, Row{1.0f / 144.0f, 1.0f}, Row{1.0f / 60.0f, 3.0f}}) {
        SCOPED_TRACE(std::to_string(1.0f / r.frameTime) + " fps at speed " + std::to_string(r.timeScale));
        M* music = MakeMusic({songA});
        // The factor is set after the start frame, so only the frames counted below run with it.
        engine::Time::SetTimeScale(r.timeScale);
        ASSERT_EQ(music->State(), M::FADE_IN);
        float elapsed = 0.0f;
        while (music->State() == M::FADE_IN && elapsed < 10.0f) {
            rt.Step(r.frameTime);
            elapsed += r.frameTime;
        }
        // The fade began during the start frame; the two-second fade ends within a frame of 2 s.
        EXPECT_NEAR(elapsed, music->_TimeFadeIn, 1.5f * r.frameTime + audio_text_test::kFrame);
        // The time scale is global; leaving it at 3 would speed up the tests that follow.
        engine::Time::SetTimeScale(1.0f);
        World().DestroyImmediate(music->gameObject());
    }
}

// Pause and Resume, or Stop and Play, take the playlist up again: the next song still comes.
TEST_F(MusicManagerTest, ThePlaylistGoesOnAfterPauseAndResumeOrStopAndPlay) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        // The change is due at 12 - 1 = 11 seconds. Settling uses about 4 of them, so resuming
        // there brings the second song after some 8 seconds, and starting over from zero after
        // some 12. Either way, 16 seconds end inside the second song, before it is due to change
        // back.
        M* music = MakeMusic({Clip("Short1", 12.0f), Clip("Short2", 12.0f)});
        Settle();
        ASSERT_EQ(music->State(), M::PLAY);
        if (pause) music->Pause();
        else music->Stop();
        Step(kSecond);
        // While paused or stopped the per-frame work is off. Play and Resume must switch it on
        // again, or the playlist would stay on this song.
        EXPECT_FALSE(music->FrameWorkOn());
        if (pause) music->Resume();
        else music->Play();
        EXPECT_EQ(music->State(), M::PLAY);
        EXPECT_TRUE(music->FrameWorkOn());
        Step(16 * kSecond);
        EXPECT_EQ(ClipName(music), "Short2") << "the next song came";
        World().DestroyImmediate(music->gameObject());
    }
}

// Bosses are counted, so two arrivals need two kills before the song returns. After the first kill
// the ambient clip must still be playing.
TEST_F(MusicManagerTest, BossesSwitchToTheAmbientClipUntilTheLastIsGone) {
    M* music = MakeMusic({songA, songB});
    Settle();
    // The event is raised without a boss object, as the count is what matters here.
    MonsterBoss::EventBossCreated.Invoke(nullptr); // the manager listens from its wake
    MonsterBoss::EventBossCreated.Invoke(nullptr);
    EXPECT_TRUE(music->BossOnStage());
    Settle();
    EXPECT_EQ(ClipName(music), "Ambient");
    EXPECT_EQ(music->MusicType(), M::AMBIENT);
    EXPECT_EQ(music->State(), M::PLAY);
    EXPECT_FLOAT_EQ(music->CurrentVolume(), 0.7f); // the songs' volume

    MonsterBoss::EventBossKilled.Invoke(nullptr);
    Settle();
    EXPECT_EQ(ClipName(music), "Ambient");
    MonsterBoss::EventBossKilled.Invoke(nullptr);
    EXPECT_FALSE(music->BossOnStage());
    Settle();
    EXPECT_EQ(ClipName(music), "SongA");
    EXPECT_EQ(music->MusicType(), M::SONG);

    // A restart during a boss brings the song back and forgets the boss.
    music->EvBossEntered(nullptr);
    Settle();
    ASSERT_EQ(ClipName(music), "Ambient");
    music->EvRestartStage();
    EXPECT_EQ(music->BossesOnStage(), 0);
    Settle();
    EXPECT_EQ(ClipName(music), "SongA");
    EXPECT_EQ(music->State(), M::PLAY);

    // With the ambient clip only, a boss changes nothing and a restart keeps the ambient clip.
    World().DestroyImmediate(music->gameObject());
    PlayerPrefsWrapper::SetInt(M::kMusicEnabledKey, M::kMusicAmbientOnly);
    M* quiet = MakeMusic({songA, songB});
    Settle();
    quiet->EvBossEntered(nullptr);
    // Checked without running a frame: a fade towards the ambient clip that is already playing
    // would show here as a change of state.
    EXPECT_EQ(quiet->State(), M::PLAY);
    Settle();
    EXPECT_EQ(ClipName(quiet), "Ambient");
    quiet->EvRestartStage();
    EXPECT_EQ(quiet->BossesOnStage(), 0);
    Settle();
    EXPECT_EQ(ClipName(quiet), "Ambient");
}

// A fade time of zero must skip the division by that time and finish within the same call. The
// clip change below is therefore checked without running a frame.
TEST_F(MusicManagerTest, FadeTimesOfZeroAreInstant) {
    engine::GameObject* go = Inactive("Music");
    go->AddComponent<engine::AudioSource>()->SetClip(songA);
    M* music = go->AddComponent<M>();
    music->_TimeFadeIn = 0.0f;
    music->_TimeFadeOut = 0.0f;
    music->_Ambient = ambient;
    go->SetActive(true);
    Step();
    EXPECT_EQ(music->State(), M::PLAY);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 1.0f);

    music->FadeOutFadeIn(ambient, M::AMBIENT);
    EXPECT_EQ(ClipName(music), "Ambient");
    EXPECT_EQ(music->State(), M::PLAY);
    music->FadeOut();
    EXPECT_EQ(music->State(), M::STOP);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 0.0f);
}

// In contrast to the music manager, SoundEffects follows scaled frame time, so at a factor of 2
// thirty frames count as one second. Its fades also keep their fraction: 1.0 of two seconds in
// becomes 0.5 of one second out.
TEST_F(MusicManagerTest, SoundEffectsFadesByFrameTimeWithItsTwoCurves) {
    engine::GameObject* go = Inactive("Background");
    engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(songA);
    source->SetPlayOnAwake(false);
    SoundEffects* fx = go->AddComponent<SoundEffects>();
    fx->_FadeOutCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f); // fades out from half volume
    go->SetActive(true);
    EXPECT_EQ(fx->State(), SoundEffects::STOP); // no play on start: no fade

    fx->FadeIn();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    engine::Time::SetTimeScale(2.0f); // frame time runs twice as fast
    Step(kSecond / 2);
    EXPECT_NEAR(fx->FadeTimer(), 1.0f, 1e-4f);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-3f);
    fx->FadeOut();
    EXPECT_NEAR(fx->FadeTimer(), 0.5f, 1e-4f);
    Step(6); // 0.2 seconds of frame time: the timer is at 0.3 of 1
    // The curve rises in a line from 0 to 0.5, so 0.3 of the timer gives a volume of 0.15.
    EXPECT_NEAR(source->volume(), 0.5f * 0.3f, 1e-3f);
    // Fifteen frames at double speed make 0.5 seconds, more than the 0.3 that remain, so the fade
    // is certain to end.
    Step(kSecond / 4);
    EXPECT_EQ(fx->State(), SoundEffects::STOP);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(source->isPlaying()); // the source goes on at the silent end
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MusicManagerTest, DJPlaysOneOfItsTracksAtRandomAndNothingWithoutTracks) {
    // A set seed makes the picks the same on each run, so the counts below cannot fail by chance.
    engine::Random::InitState(7);
    const std::vector<std::shared_ptr<engine::AudioClip>> tracks = {Clip("T0", 1), Clip("T1", 1), Clip("T2", 1)};
    int picked[3] = {0, 0, 0};
    constexpr int kRuns = 90;
    for (int i = 0; i < kRuns; ++i) {
        engine::GameObject* go = Inactive("DJ");
        engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        go->AddComponent<DJ>()->tracks = tracks;
        go->SetActive(true);
        Step();
        ASSERT_TRUE(source->isPlaying());
        // The last character of the clip's name is its track number, so "T2" counts under index 2.
        picked[source->clip()->name().back() - '0']++;
        World().DestroyImmediate(go);
    }
    // An even spread would be 30 picks per track. Asking for more than 15 allows for chance but
    // catches a track that is left out or strongly disfavoured.
    for (int n : picked) EXPECT_GT(n, kRuns / 6);

    engine::GameObject* empty = Inactive("EmptyDJ");
    engine::AudioSource* source = empty->AddComponent<engine::AudioSource>();
    empty->AddComponent<DJ>();
    empty->SetActive(true);
    Step();
    EXPECT_FALSE(source->isPlaying());
}

// Instantiates the shipped templates and runs one frame on each, so a template with a missing
// clip, a wrong number of songs or no manager is found here. After that frame the first song must
// be playing and fading in.
TEST_F(MusicManagerTest, EachSceneKindsMusicTemplateStartsItsSongs) {
    const struct {
        const char* templ;
        size_t songs;
    } kinds[] = {{"Music_Title", 1},      {"Music_MainMenu", 1}, {"Music_Planet", 1}, {"Music_Stage", 3},
                 {"Music_BonusStage", 1}, {"Music_Progress", 1}, {"Music_Ending", 1}};
    engine::LogCapture cap;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templ);
        engine::GameObject* go = World().Instantiate(kind.templ);
        ASSERT_NE(go, nullptr);
        M* music = go->GetComponent<M>();
        ASSERT_NE(music, nullptr);
        Step();
        EXPECT_EQ(music->_Songs.size(), kind.songs);
        // The lower limit of five seconds tells a real piece of music from an empty or cut-off
        // clip.
        for (const auto& song : music->_Songs) EXPECT_GT(song->length(), 5.0f) << song->name();
        ASSERT_NE(music->_Ambient, nullptr);
        EXPECT_GT(music->_Ambient->length(), 5.0f);
        EXPECT_EQ(music->State(), M::FADE_IN);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_EQ(ClipName(music), music->_Songs[0]->name());
        World().DestroyImmediate(go);
    }
    // The results music is built differently: it carries SoundEffects where the others have a
    // music manager, so it is checked on its own.
    engine::GameObject* results = World().Instantiate("Music_Results");
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->GetComponent<SoundEffects>(), nullptr);
    EXPECT_GT(results->GetComponent<engine::AudioSource>()->clip()->length(), 5.0f);
    EXPECT_EQ(cap.Errors(), 0);
}

} // namespace
