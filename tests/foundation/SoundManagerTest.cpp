#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "foundation/AudioSourceExtensions.h"
#include "foundation/ManagedSound.h"
#include "foundation/SoundManager.h"
#include "foundation/Util.h"
#include "tests/foundation/AudioTextFixture.h"

namespace {

using audio_text_test::AudioTextTest;
using foundation_test::TempDir;
using S = SoundManager;

// The frames a 0.35-second clip plays for, and some to spare.
constexpr int kClipFrames = 21;
constexpr int kPastClipFrames = 30;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A content folder of its own: the sound "beep" (a 0.35-second effect of the game) and the
// templates "Beep" (a source on the root), "ChildBeep" (on a child), "LoudBeep" (a source that plays
// on enable) and "Mute" (no source).
class SoundManagerTest : public AudioTextTest {
protected:
    void SetUp() override {
        AudioTextTest::SetUp();
        const std::filesystem::path root = dir.Path();
        std::filesystem::create_directories(root / "sounds");
        std::filesystem::copy_file(std::filesystem::path(GEMRING_CONTENT_DIR) / "sounds/sfx/TOWER_DROP.wav",
                                   root / "sounds/beep.wav");
        WriteFile(root / "templates/Beep.json", R"({"format": 1, "object": {"name": "Beep",
            "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": false}]}})");
        WriteFile(root / "templates/ChildBeep.json", R"({"format": 1, "object": {"name": "ChildBeep",
            "children": [{"name": "Voice", "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": false}]}]}})");
        WriteFile(root / "templates/LoudBeep.json", R"({"format": 1, "object": {"name": "LoudBeep",
            "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": true}]}})");
        WriteFile(root / "templates/Mute.json", R"({"format": 1, "object": {"name": "Mute"}})");
        World().SetContentRoot(root);
    }

    static SfxData Row(const char* templ, S::ESoundID id, int maxInstances = SfxData::kDefaultMaxInstances) {
        SfxData row;
        row.Sfx = std::make_shared<engine::Template>(templ);
        row.SfxId = id;
        row.MaxInstances = maxInstances;
        return row;
    }
    S* MakeManager(std::vector<SfxData> rows) {
        engine::GameObject* go = Inactive("SoundManager");
        go->SetTag(S::kTag);
        S* manager = go->AddComponent<S>();
        manager->Sounds = std::move(rows);
        go->SetActive(true);
        return manager;
    }
    static int Playing(const SfxData& row) {
        int n = 0;
        for (int i = 0; i < row.NumSources(); ++i) n += row.Source(i) && row.Source(i)->isPlaying();
        return n;
    }

    TempDir dir;
};

TEST_F(SoundManagerTest, ThePoolDropsTheEleventhPlayAndReusesAFinishedSource) {
    S* manager = MakeManager({Row("Beep", S::TOWER_DROP)});
    SfxData& row = manager->Sounds[0];
    EXPECT_EQ(row.NumSources(), 0); // nothing made before the first play

    for (int i = 0; i < 10; ++i) {
        manager->PlaySound(S::TOWER_DROP);
        if (i % 2) Step(); // two plays in one frame each make a source of their own
    }
    EXPECT_EQ(row.NumSources(), SfxData::kDefaultMaxInstances);
    EXPECT_EQ(Playing(row), SfxData::kDefaultMaxInstances);
    // Every source is under way; the eleventh play is dropped, none of them starts over.
    std::vector<float> times;
    for (int i = 0; i < row.NumSources(); ++i) {
        EXPECT_GT(row.Source(i)->time(), 0.0f);
        times.push_back(row.Source(i)->time());
    }
    manager->PlaySound(S::TOWER_DROP);
    EXPECT_EQ(row.NumSources(), SfxData::kDefaultMaxInstances);
    for (int i = 0; i < row.NumSources(); ++i) EXPECT_EQ(row.Source(i)->time(), times[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < row.NumSources(); ++i)
        EXPECT_EQ(row.Source(i)->transform()->parent()->gameObject(), manager->gameObject());

    Step(kPastClipFrames);
    EXPECT_EQ(Playing(row), 0);
    manager->PlaySound(S::TOWER_DROP);
    EXPECT_EQ(row.NumSources(), SfxData::kDefaultMaxInstances);
    EXPECT_TRUE(row.Source(0)->isPlaying());
    EXPECT_EQ(Playing(row), 1);

    // A lower limit of the row's own, and a source on a child of the template.
    S* other = MakeManager({Row("ChildBeep", S::STAGE_WIN, 1)});
    other->PlaySound(S::STAGE_WIN);
    other->PlaySound(S::STAGE_WIN);
    EXPECT_EQ(other->Sounds[0].NumSources(), 1);
    EXPECT_EQ(other->Sounds[0].Source(0)->gameObject()->name(), "Voice");
}

// A source destroyed from outside leaves the row at the next play, which keeps the others in
// their order: a busy row makes a new source in its place, an idle one starts its first survivor.
TEST_F(SoundManagerTest, APlayDropsSourcesDestroyedFromOutsideAndKeepsTheOthersInOrder) {
    S* manager = MakeManager({Row("Beep", S::TOWER_DROP)});
    SfxData& row = manager->Sounds[0];
    for (int i = 0; i < SfxData::kDefaultMaxInstances; ++i) manager->PlaySound(S::TOWER_DROP);
    std::vector<engine::AudioSource*> before;
    for (int i = 0; i < row.NumSources(); ++i) before.push_back(row.Source(i));
    ASSERT_EQ(before.size(), static_cast<size_t>(SfxData::kDefaultMaxInstances));

    World().Destroy(before[2]);
    World().Destroy(before[5]);
    manager->PlaySound(S::TOWER_DROP); // every survivor busy: a new source takes a freed place
    std::vector<engine::AudioSource*> want = before;
    want.erase(want.begin() + 5);
    want.erase(want.begin() + 2);
    ASSERT_EQ(row.NumSources(), SfxData::kDefaultMaxInstances - 1);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(row.Source(static_cast<int>(i)), want[i]) << i;
    EXPECT_TRUE(row.Source(row.NumSources() - 1)->isPlaying());
    EXPECT_EQ(Playing(row), SfxData::kDefaultMaxInstances - 1);

    Step(kPastClipFrames);
    ASSERT_EQ(Playing(row), 0);
    World().Destroy(want[0]);
    manager->PlaySound(S::TOWER_DROP);
    ASSERT_EQ(row.NumSources(), SfxData::kDefaultMaxInstances - 2);
    EXPECT_EQ(row.Source(0), want[1]);
    EXPECT_TRUE(want[1]->isPlaying());
    EXPECT_EQ(Playing(row), 1);
}

TEST_F(SoundManagerTest, TheFirstPlayMakesTheRowsOtherSourcesReadyAndSilentOnOneObject) {
    S* manager = MakeManager({Row("Beep", S::TOWER_DROP, 3)});
    SfxData& row = manager->Sounds[0];
    manager->PlaySound(S::TOWER_DROP);
    // One object from the template, holding the row's three sources; only the first is the row's.
    ASSERT_EQ(manager->transform()->childCount(), 1);
    engine::GameObject* voice = manager->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(voice->GetComponents<engine::AudioSource>().size(), 3u);
    EXPECT_EQ(row.NumSources(), 1);
    for (engine::AudioSource* a : voice->GetComponents<engine::AudioSource>())
        EXPECT_EQ(a->isPlaying(), a == row.Source(0));

    // Each busy play takes the next ready source, with the template's settings, and no new object.
    manager->PlaySound(S::TOWER_DROP, 1.5f);
    manager->PlaySound(S::TOWER_DROP);
    manager->PlaySound(S::TOWER_DROP); // all three busy: dropped
    EXPECT_EQ(manager->transform()->childCount(), 1);
    ASSERT_EQ(row.NumSources(), 3);
    EXPECT_NE(row.Source(1), row.Source(0));
    EXPECT_NE(row.Source(2), row.Source(1));
    EXPECT_EQ(Playing(row), 3);
    EXPECT_FLOAT_EQ(row.Source(1)->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(row.Source(2)->pitch(), 1.0f);
    EXPECT_EQ(row.Source(2)->clip(), row.Source(0)->clip());
    EXPECT_FALSE(row.Source(2)->playOnAwake());

    // A pitched play leaves its pitch on the source; a later plain play there plays at the
    // source's own pitch.
    Step(kPastClipFrames);
    manager->PlaySound(S::TOWER_DROP);
    manager->PlaySound(S::TOWER_DROP);
    EXPECT_FLOAT_EQ(row.Source(1)->pitch(), 1.0f);
}

TEST_F(SoundManagerTest, ReadySourcesOfATemplateThatPlaysOnEnableStaySilentUntilTaken) {
    S* manager = MakeManager({Row("LoudBeep", S::TOWER_DROP, 3)});
    SfxData& row = manager->Sounds[0];
    manager->PlaySound(S::TOWER_DROP);
    ASSERT_EQ(row.NumSources(), 1);
    engine::GameObject* voice = row.Source(0)->gameObject();
    Step(kPastClipFrames);

    // Switched off and on: the row's source plays on enable as its template says; the ready ones
    // do not.
    voice->SetActive(false);
    voice->SetActive(true);
    for (engine::AudioSource* a : voice->GetComponents<engine::AudioSource>())
        EXPECT_EQ(a->isPlaying(), a == row.Source(0));

    // Taken, a ready source is as one made from the template.
    manager->PlaySound(S::TOWER_DROP);
    ASSERT_EQ(row.NumSources(), 2);
    EXPECT_TRUE(row.Source(1)->isPlaying());
    EXPECT_TRUE(row.Source(1)->playOnAwake());
    Step(kPastClipFrames);
    voice->SetActive(false);
    voice->SetActive(true);
    for (engine::AudioSource* a : voice->GetComponents<engine::AudioSource>())
        EXPECT_EQ(a->isPlaying(), a == row.Source(0) || a == row.Source(1));
}

TEST_F(SoundManagerTest, APreparedRowHasItsSourcesMadeSilentAndItsFirstPlayTakesThem) {
    S* manager = MakeManager({Row("LoudBeep", S::TOWER_DROP, 3)});
    SfxData& row = manager->Sounds[0];
    manager->PrepareSound(S::TOWER_DROP);
    // One object with the row's three sources, none listed, none playing, even when switched off
    // and on (the template plays on enable).
    ASSERT_EQ(manager->transform()->childCount(), 1);
    engine::GameObject* voice = manager->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(voice->GetComponents<engine::AudioSource>().size(), 3u);
    EXPECT_EQ(row.NumSources(), 0);
    voice->SetActive(false);
    voice->SetActive(true);
    for (engine::AudioSource* a : voice->GetComponents<engine::AudioSource>()) EXPECT_FALSE(a->isPlaying());
    manager->PrepareSound(S::TOWER_DROP); // made already: nothing more
    EXPECT_EQ(manager->transform()->childCount(), 1);

    // The plays take them in turn, as sources made from the template; the fourth is dropped.
    for (int i = 0; i < 4; ++i) manager->PlaySound(S::TOWER_DROP);
    EXPECT_EQ(manager->transform()->childCount(), 1);
    ASSERT_EQ(row.NumSources(), 3);
    EXPECT_EQ(Playing(row), 3);
    EXPECT_EQ(row.Source(0), voice->GetComponent<engine::AudioSource>());
    for (int i = 0; i < row.NumSources(); ++i) EXPECT_TRUE(row.Source(i)->playOnAwake()) << i;

    // Disabled, the manager makes nothing ahead either.
    S* quiet = MakeManager({Row("Beep", S::STAGE_WIN)});
    quiet->_Enabled = false;
    quiet->PrepareSound(S::STAGE_WIN);
    EXPECT_EQ(quiet->transform()->childCount(), 0);
}

TEST_F(SoundManagerTest, StopSoundStopsTheOldestPlayingSourceOnly) {
    S* manager = MakeManager({Row("Beep", S::ENEMY_BOSS_HIT), Row("Beep", S::ENEMY_FAST_HIT)});
    manager->PlaySound(S::ENEMY_BOSS_HIT);
    manager->PlaySound(S::ENEMY_BOSS_HIT);
    manager->PlaySound(S::ENEMY_BOSS_HIT);
    manager->PlaySound(S::ENEMY_FAST_HIT);
    SfxData& row = manager->Sounds[0];
    row.Source(0)->Stop();

    manager->StopSound(S::ENEMY_BOSS_HIT);
    EXPECT_FALSE(row.Source(1)->isPlaying());
    EXPECT_TRUE(row.Source(2)->isPlaying());

    manager->StopSounds(S::ENEMY_BOSS_HIT);
    EXPECT_EQ(Playing(row), 0);
    EXPECT_EQ(Playing(manager->Sounds[1]), 1);
    manager->StopAllSounds();
    EXPECT_EQ(Playing(manager->Sounds[1]), 0);
}

TEST_F(SoundManagerTest, APlayWithoutPitchPlaysAtTheSourcesOwnPitch) {
    S* manager = MakeManager({Row("Beep", S::TOWER_PLACE_SHOW)});
    manager->PlaySound(S::TOWER_PLACE_SHOW, 1.5f);
    engine::AudioSource* source = manager->Sounds[0].Source(0);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    Step(kPastClipFrames);
    ASSERT_FALSE(source->isPlaying());

    manager->PlaySound(S::TOWER_PLACE_SHOW);
    EXPECT_EQ(manager->Sounds[0].NumSources(), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
}

TEST_F(SoundManagerTest, BadRowsAndIdentifiersAreLoggedOnceAndPlayNothing) {
    engine::LogCapture cap;
    S* manager = MakeManager({Row("Beep", S::TOWER_DROP), Row("Mute", S::TOWER_DROP), Row("Mute", S::TOWER_SELL),
                              Row("Missing", S::TOWER_BORN), Row("Beep", S::SILENCE)});
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "a second row for TOWER_DROP (Sounds[1]); the first is kept"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Sounds[4] has the identifier 50"), 1);
    cap.Clear();

    for (int i = 0; i < 3; ++i) {
        manager->PlaySound(S::TOWER_DROP);
        manager->PlaySound(S::TOWER_SELL);
        manager->PlaySound(S::TOWER_BORN);
        manager->PlaySound(S::GEM_DROPED);
        manager->PlaySound(S::SILENCE);
        manager->StopSound(S::GEM_DROPED);
    }
    EXPECT_EQ(manager->Sounds[0].NumSources(), 3); // the first TOWER_DROP row serves
    EXPECT_EQ(manager->Sounds[1].NumSources(), 0);
    EXPECT_EQ(manager->Sounds[2].NumSources(), 0);
    EXPECT_EQ(manager->Sounds[4].NumSources(), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "TOWER_SELL has a template \"Mute\" without an audio source"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "TOWER_BORN cannot make its template \"Missing\""), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "no row for the effect GEM_DROPED (41)"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "SILENCE"), 0);
    Step(); // the refused clone goes at the end of the frame
    EXPECT_EQ(World().Find("Mute(Clone)"), nullptr);

    manager->_Enabled = false;
    Step(kPastClipFrames);
    manager->PlaySound(S::TOWER_DROP);
    EXPECT_EQ(Playing(manager->Sounds[0]), 0);
}

TEST_F(SoundManagerTest, FadeOutClipReachesSilenceAfterItsDurationAndCompletesOnce) {
    engine::GameObject* go = World().CreateGameObject("Fader");
    engine::AudioSource* source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    std::string error;
    int completed = 0;
    source->StartCoroutine(AudioSourceExtensions::fadeOutClip(
        *source, 2.0f, engine::AudioClip::LoadAsset("beep", error), [&] { ++completed; }));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "beep");
    // Two seconds are 120 frames; the routine notices the silence on the frame after.
    int frames = 0;
    while (completed == 0 && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 122);
    EXPECT_EQ(source->volume(), 0.0f);
    Step(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(SoundManagerTest, ManagedSoundPlaysTheSampleKeptUnderTheSoundManager) {
    S* manager = MakeManager({});
    engine::GameObject* bank = World().CreateGameObject("Bank", manager->transform());
    engine::GameObject* sample = World().CreateGameObject("Coin", bank->transform());
    engine::AudioSource* source = sample->AddComponent<engine::AudioSource>();
    std::string error;
    source->SetClip(engine::AudioClip::LoadAsset("beep", error));

    engine::GameObject* user = Inactive("User");
    ManagedSound* sound = user->AddComponent<ManagedSound>();
    sound->SampleName = "Sounds/Coin.wav";
    sound->PlayAfterLoad = true;
    user->SetActive(true);
    EXPECT_EQ(sound->Audio(), source);
    EXPECT_TRUE(source->isPlaying());

    ManagedSound* lost = Inactive("Lost")->AddComponent<ManagedSound>();
    lost->SampleName = "Nothing.wav";
    try {
        lost->Load();
        ADD_FAILURE() << "no error";
    } catch (const Util::MissingComponentException& e) {
        EXPECT_STREQ(e.what(), "Brakuje dziecka: SoundManager.Nothing");
    }
}

TEST_F(SoundManagerTest, EveryEffectOfTheShippedTableHasItsOwnClip) {
    World().SetContentRoot(GEMRING_CONTENT_DIR);
    engine::LogCapture cap;
    engine::GameObject* go = World().Instantiate("SoundManager");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag(), S::kTag);
    S* manager = go->GetComponent<S>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Sounds.size(), static_cast<size_t>(S::kNumSoundIDs - 1)); // all but SILENCE
    for (int id = 0; id < S::kNumSoundIDs; ++id) {
        const auto sound = static_cast<S::ESoundID>(id);
        manager->PlaySound(sound);
        if (sound == S::SILENCE) continue;
        SfxData* row = manager->FindRow(sound);
        ASSERT_NE(row, nullptr) << S::SoundName(sound);
        ASSERT_EQ(row->NumSources(), 1) << S::SoundName(sound);
        const engine::AudioSource* source = row->Source(0);
        EXPECT_EQ(source->clip()->name(), std::string("sfx/") + S::SoundName(sound));
        EXPECT_GT(source->clip()->length(), 0.0f) << S::SoundName(sound);
        EXPECT_TRUE(source->isPlaying()) << S::SoundName(sound);
    }
    EXPECT_EQ(cap.Errors(), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
}

} // namespace
