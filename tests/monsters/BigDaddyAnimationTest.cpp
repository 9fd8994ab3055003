#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationState.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/SoundManager.h"
#include "monsters/BigDaddyAnimation.h"
#include "monsters/BigDaddyData.h"
#include "monsters/WavesTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RecSound : public SoundManager {
public:
    using SoundManager::PlaySound;
    std::vector<ESoundID> played;
    void PlaySound(ESoundID id) override { played.push_back(id); }
};

// Counts the footfall messages its carrier's clips send.
class FootfallCounter : public engine::Component {
public:
    int footfalls = 0;
    void Footfall() { ++footfalls; }
    static void Describe(engine::TypeBuilder& b) {
        b.Message("PlaySfxLeftLeg", &FootfallCounter::Footfall);
        b.Message("PlaySfxRightLeg", &FootfallCounter::Footfall);
    }
};

class BigDaddyAnimationTest : public ::testing::Test {
protected:
    BigDaddyAnimationTest() {
        engine::Time::Reset();
        engine::AnimationClip::ClearCache();
        RegisterWavesTypes();
    }

    // A carrier model with `count` looping clips of one second made in code, "c0", "c1", ...
    BigDaddyAnimation* MakeCarrier(int count) {
        engine::GameObject* go = world().CreateGameObject("Carrier");
        anim = go->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        for (int i = 0; i < count; ++i) {
            auto clip = std::make_shared<engine::AnimationClip>("c" + std::to_string(i));
            clip->SetLength(1.0f);
            clip->wrapMode = engine::WrapMode::Loop;
            anim->AddClip(clip);
        }
        return go->AddComponent<BigDaddyAnimation>();
    }
    engine::AnimationState* Clip(int i) { return anim->GetState("c" + std::to_string(i)); }
    // The clips playing (after a cross-fade has ended, only its target).
    std::set<std::string> Playing() {
        std::set<std::string> out;
        for (const auto& s : anim->states())
            if (s->enabled()) out.insert(s->name());
        return out;
    }
    // Frames a cross-fade takes to end.
    static constexpr int kFadeFrames = 31;
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world().Step(kFrame);
    }
    // Steps until the sequence's current record is `index`; false after `maxFrames`.
    bool StepToRecord(const CIdleSequenceDataBigDaddy& seq, int index, int maxFrames) {
        for (int i = 0; i < maxFrames && seq.CurrentAnim() != index; ++i) world().Step(kFrame);
        return seq.CurrentAnim() == index;
    }
    engine::World& world() { return rt.world(); }

    engine::EngineRuntime rt;
    engine::Animation* anim = nullptr;
};

// The four fixed sequences as records (clip, speed): a model with 8 clips fills them all; with 7
// the happy loop's clip 7 is reported once and the happy sequence holds only clip 6.
TEST_F(BigDaddyAnimationTest, TheFixedSequencesComeFromTheModelsClips) {
    struct Row {
        int clips;
        size_t happyRecords;
        int errors;
    };
    for (const Row& row : {Row{8, 101, 0}, Row{7, 1, 1}}) {
        SCOPED_TRACE(row.clips);
        engine::LogCapture cap;
        BigDaddyAnimation* carrier = MakeCarrier(row.clips);
        EXPECT_EQ(carrier->m_strAnimName.size(), static_cast<size_t>(row.clips));
        EXPECT_EQ(cap.Errors(), row.errors);
        if (row.errors) {
            EXPECT_EQ(cap.Count(engine::LogLevel::Error,
                                "Carrier - numer animacji przekroczyl index. Wybrano animacje nr 7 ,a jest animacji 7"),
                      1);
        }
        const auto& entering = carrier->AnimsEntering->AnimSequance();
        ASSERT_EQ(entering.size(), 1u);
        EXPECT_EQ(entering[0].m_nAnimIndex, 0);
        EXPECT_FLOAT_EQ(entering[0].m_fAnimSpeed, 1.05f);
        const auto& emitting = carrier->AnimsEmitting->AnimSequance();
        ASSERT_EQ(emitting.size(), 101u);
        EXPECT_EQ(emitting[0].m_nAnimIndex, 1);
        EXPECT_FLOAT_EQ(emitting[0].m_fAnimSpeed, 0.9f);
        EXPECT_EQ(emitting[100].m_nAnimIndex, 2);
        EXPECT_FLOAT_EQ(emitting[100].m_fAnimSpeed, 0.6f);
        const auto& leaving = carrier->AnimsLeaving->AnimSequance();
        ASSERT_EQ(leaving.size(), 101u);
        EXPECT_EQ(leaving[0].m_nAnimIndex, 4);
        EXPECT_EQ(leaving[1].m_nAnimIndex, 5);
        const auto& happy = carrier->AnimsHappy->AnimSequance();
        ASSERT_EQ(happy.size(), row.happyRecords);
        EXPECT_EQ(happy[0].m_nAnimIndex, 6);
        carrier->gameObject()->SetActive(false);
    }
}

// A sequence plays its records one after another, each cross-faded in at its own speed once the
// one before has played through, and starts over after the last; the entering sequence loops the
// walk clip.
TEST_F(BigDaddyAnimationTest, SequencesPlayTheirClipsInTurnAndLoop) {
    BigDaddyAnimation* carrier = MakeCarrier(8);
    carrier->onEntering();
    EXPECT_EQ(Playing(), std::set<std::string>{"c0"});
    EXPECT_FLOAT_EQ(Clip(0)->speed(), 1.05f);
    Step(30);
    EXPECT_NEAR(carrier->AnimWalkNormalizedTime(), 30 * kFrame * 1.05f, 1e-4f);
    Step(40);
    EXPECT_LT(carrier->AnimWalkNormalizedTime(), 0.5f) << "the walk clip started over";
    EXPECT_EQ(carrier->AnimsEntering->CurrentAnim(), 0);

    carrier->onEmitting();
    EXPECT_TRUE(Clip(1)->enabled());
    EXPECT_FLOAT_EQ(Clip(1)->speed(), 0.9f);
    Step(kFadeFrames);
    EXPECT_EQ(Playing(), std::set<std::string>{"c1"});
    ASSERT_TRUE(StepToRecord(*carrier->AnimsEmitting, 1, 120));
    EXPECT_TRUE(Clip(2)->enabled());
    EXPECT_FLOAT_EQ(Clip(2)->speed(), 0.6f);
    EXPECT_LT(Clip(2)->time(), kFrame) << "each record rewinds its clip";
    Step(kFadeFrames);
    EXPECT_EQ(Playing(), std::set<std::string>{"c2"});
    ASSERT_TRUE(StepToRecord(*carrier->AnimsEmitting, 2, 120));
    EXPECT_LT(Clip(2)->time(), kFrame) << "the loop clip's next record starts it over";
}

// Leaving a sequence and starting it again resumes at the record where it stood; asking for the
// phase already active changes nothing.
TEST_F(BigDaddyAnimationTest, ASequenceResumesWhereItWasLeft) {
    BigDaddyAnimation* carrier = MakeCarrier(8);
    carrier->EnableAnimation(true);
    carrier->onEntering();
    carrier->onEmitting();
    ASSERT_TRUE(StepToRecord(*carrier->AnimsEmitting, 3, 400));
    Step(20);
    const float time = Clip(2)->time();
    carrier->onEmitting();
    EXPECT_FLOAT_EQ(Clip(2)->time(), time) << "not restarted";

    carrier->onEntering();
    EXPECT_EQ(carrier->AnimState(), BigDaddyAnimation::STATE_ENTERING);
    Step(10);
    carrier->onEmitting();
    EXPECT_EQ(carrier->AnimsEmitting->CurrentAnim(), 3);
    Step(kFadeFrames);
    EXPECT_EQ(Playing(), std::set<std::string>{"c2"});

    carrier->Restart();
    EXPECT_EQ(carrier->AnimState(), BigDaddyAnimation::STATE_NOT_ACTIVE);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(carrier->AnimsEmitting->CurrentAnim(), 0);
    carrier->EnableAnimation(false);
    EXPECT_FALSE(anim->enabled());
}

// Pausing in the middle of a clip freezes it; resuming gives it its own speed back (0.6 for the
// emitting loop), also after two pauses in a row; a second resume changes nothing. Outside a
// phase nothing happens.
TEST_F(BigDaddyAnimationTest, PauseFreezesTheClipAndResumeRestoresItsSpeed) {
    BigDaddyAnimation* carrier = MakeCarrier(8);
    carrier->PauseAnim(true);
    EXPECT_FALSE(anim->isPlaying());
    carrier->onEmitting();
    ASSERT_TRUE(StepToRecord(*carrier->AnimsEmitting, 1, 120));
    Step(20);
    carrier->PauseAnim(true);
    EXPECT_FLOAT_EQ(Clip(2)->speed(), 0.0f);
    const float time = Clip(2)->time();
    Step(60);
    carrier->PauseAnim(true);
    EXPECT_FLOAT_EQ(Clip(2)->time(), time);
    EXPECT_EQ(carrier->AnimsEmitting->CurrentAnim(), 1);
    carrier->PauseAnim(false);
    EXPECT_FLOAT_EQ(Clip(2)->speed(), 0.6f);
    Clip(2)->SetSpeed(0.7f);
    carrier->PauseAnim(false);
    EXPECT_FLOAT_EQ(Clip(2)->speed(), 0.7f) << "a resume while running changes nothing";
    Step(1);
    EXPECT_GT(Clip(2)->time(), time);
}

// A clip that plays once stops and rewinds at its end; the sequence still moves on.
TEST_F(BigDaddyAnimationTest, AClipThatPlaysOnceStillEndsItsRecord) {
    BigDaddyAnimation* carrier = MakeCarrier(8);
    Clip(1)->SetWrapMode(engine::WrapMode::Once);
    carrier->onEmitting();
    ASSERT_TRUE(StepToRecord(*carrier->AnimsEmitting, 1, 120));
    EXPECT_TRUE(Clip(2)->enabled());
}

// The game's carriers: eight clips in the fixed order with their lengths, footfall events that
// call the carrier's messages, and sequences built without an error. The boss footfalls sound.
TEST_F(BigDaddyAnimationTest, TheGameCarriersHoldTheirClipsAndFootfalls) {
    RecSound* sound = world().CreateGameObject("Sound")->AddComponent<RecSound>();
    for (const char* name : {"BigDaddyNormal", "BigDaddyFast", "BigDaddySlow"}) {
        SCOPED_TRACE(name);
        engine::LogCapture cap;
        engine::GameObject* go = world().Instantiate(name);
        ASSERT_TRUE(go);
        EXPECT_EQ(cap.Errors() + cap.Count(engine::LogLevel::Warning), 0);
        BigDaddyAnimation* carrier = go->GetComponent<BigDaddyAnimation>();
        ASSERT_TRUE(carrier && go->GetComponent<BigDaddyData>());
        ASSERT_EQ(carrier->m_strAnimName.size(), 8u);
        EXPECT_EQ(carrier->m_strAnimName[0], "BigDaddyWalkIn");
        EXPECT_EQ(carrier->m_strAnimName[7], "BigDaddyCheerLoop");
        int footfalls = 0;
        for (const auto& state : carrier->Anim()->states()) {
            EXPECT_GT(state->length(), 0.0f) << state->name();
            EXPECT_EQ(state->wrapMode(), engine::WrapMode::Loop) << state->name();
            for (const engine::AnimationEvent& e : state->clip()->events()) {
                EXPECT_TRUE(carrier->type().FindMessage(e.functionName)) << e.functionName;
                ++footfalls;
            }
        }
        EXPECT_GE(footfalls, 2);
    }
    // A carrier walking in steps on its footfall events, and they play nothing.
    engine::GameObject* go = world().Instantiate("BigDaddyNormal");
    FootfallCounter* steps = go->AddComponent<FootfallCounter>();
    BigDaddyAnimation* walker = go->GetComponent<BigDaddyAnimation>();
    walker->EnableAnimation(true);
    walker->onEntering();
    Step(120);
    EXPECT_GE(steps->footfalls, 2);
    EXPECT_TRUE(sound->played.empty()) << "the carriers' own footfalls are silent";
    go->SendMessage("PlaySfxBossLeftLeg");
    go->SendMessage("PlaySfxBossRightLeg");
    EXPECT_EQ(sound->played,
              (std::vector<SoundManager::ESoundID>{SoundManager::BOSS_LEFT_LEG, SoundManager::BOSS_RIGHT_LEG}));
}

} // namespace
