/*
 * Taps decorations in a simulated stage and checks what is played, stored and announced. The
 * fixture supplies a stage in normal play, a camera facing the origin and message counters; a
 * decoration then gets its input through pointer events, or is activated directly when input is
 * not the point. Secrets are kept in the preferences, one entry for the identifier and one running
 * total, so they outlast the decoration object. Tests take a Step before tapping, so that a new
 * decoration has started by then.
 */
#include <string>

#include "effects/EffectsTypes.h"
#include "effects/InteractiveDecoStarter.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "services/KWAchievements.h"
#include "tests/effects/Effects2Fixture.h"

namespace effects2_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Counts a message sent by name to its object.
class MessageCounter : public engine::Component {
public:
    int played = 0;
    int foundAll = 0;
    // Messages are found by the names registered here, so the first string must match the _Message
    // that MakeDeco sets.
    static void Describe(engine::TypeBuilder& b) {
        b.Message("EvDecoPlayed", &MessageCounter::EvDecoPlayed);
        b.Message("EvFoundAllSecrets", &MessageCounter::EvFoundAllSecrets);
    }
    void EvDecoPlayed() { ++played; }
    void EvFoundAllSecrets() { ++foundAll; }
};

class InteractiveDecoStarterTest : public Effects2Test {
protected:
    InteractiveDecoStarterTest() {
        // A stage root (never woken) in normal play.
        engine::GameObject* root = world().CreateGameObject("Ground");
        // Switched off before Level is added, so Level does not wake. The instance pointer
        // therefore has to be set by hand below.
        root->SetActive(false);
        m_level = root->AddComponent<Level>();
        Level::instance = m_level;
        m_level->SetStageState(Level::MODE_NORMAL);
        // An orthographic main camera looking along +z at the origin.
        engine::GameObject* cam = world().CreateGameObject("Main Camera");
        // The tag marks this as the main camera, through which a pointer position becomes a place
        // in the world.
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // The achievements' object, with a counter for its message.
        m_achievements = KWAchievements::singleton()->gameObject()->AddComponent<MessageCounter>();
    }

    // Builds a decoration at the origin, where the camera looks, and points m_played at its
    // counter. After a second call m_played counts for the newer decoration and no longer for the
    // earlier one.
    InteractiveDecoStarter* MakeDeco(int id, float freezeTime = 1.0f) {
        engine::GameObject* go = world().CreateGameObject("Deco" + std::to_string(id));
        // The collider gives the pointer something to hit; a tap could not find the decoration
        // without it.
        go->AddComponent<engine::BoxCollider>();
        m_played = go->AddComponent<MessageCounter>();
        auto* deco = go->AddComponent<InteractiveDecoStarter>();
        deco->_ID = id;
        // The cool-down in seconds between two activations; 0 means that it plays once and then
        // disables itself.
        deco->_FreezeTime = freezeTime;
        deco->_Message = "EvDecoPlayed";
        return deco;
    }
    // Presses and releases the pointer at the screen centre (on the decoration) or beside it.
    void Tap(bool onDeco = true) {
        const Vector2 at = onDeco ? Vector2(640, 360) : Vector2(20, 20);
        // Press and release get a frame each, so the decoration sees them as two separate events.
        rt.input().events().MouseDown(at);
        Step();
        rt.input().events().MouseUp(at);
        Step();
    }
    // The default of 0 makes a secret that was never stored read as not found.
    static int Secret(int id) { return PlayerPrefsWrapper::GetIntSecure(InteractiveDecoStarter::SecretKey(id), 0); }
    static int Pressed() { return PlayerPrefsWrapper::GetIntSecure(InteractiveDecoStarter::kSecretsPressedKey, 0); }

    Level* m_level = nullptr;
    MessageCounter* m_achievements = nullptr;
    // Null until the first MakeDeco.
    MessageCounter* m_played = nullptr;
};

TEST_F(InteractiveDecoStarterTest, FirstTapCountsTheSecretAndARepeatOnlyReplays) {
    InteractiveDecoStarter* deco = MakeDeco(7);
    Step();
    Tap();
    EXPECT_EQ(m_played->played, 1);
    EXPECT_EQ(Secret(7), 1);
    EXPECT_EQ(Pressed(), 1);
    // The first activation sets the earliest time for the next one, which is what refuses the tap
    // that follows.
    EXPECT_GT(deco->_MinNextTime, 0.0f);
    // The secret is stored under the scrambled key, not in the clear.
    EXPECT_FALSE(engine::Preferences::Get().HasKey("SGOSecret7"));

    Tap(); // within the 1 s cool-down
    EXPECT_EQ(m_played->played, 1);

    // Sixty frames are 1 s, and the frames spent in the taps come on top, so the cool-down is
    // surely over.
    Step(60);
    Tap(); // after it: plays again, counts nothing
    EXPECT_EQ(m_played->played, 2);
    EXPECT_EQ(Pressed(), 1);

    Step(60);
    Tap(false); // beside the decoration
    EXPECT_EQ(m_played->played, 2);
}

TEST_F(InteractiveDecoStarterTest, NoActivationOutsideNormalPlay) {
    // Every pass places a fresh decoration with the same identifier at the same spot. A total of 0
    // afterwards shows that a refused tap stores nothing either.
    for (Level::EGameState state : {Level::FADE_IN, Level::TUTORIAL, Level::PAUSE, Level::END_GAME}) {
        InteractiveDecoStarter* deco = MakeDeco(1);
        m_level->SetStageState(state);
        Step();
        Tap();
        EXPECT_EQ(m_played->played, 0) << "state " << state;
        // Taken out of the scene so that it cannot catch the next pass's tap in front of the new
        // decoration.
        deco->gameObject()->SetActive(false);
    }
    EXPECT_EQ(Pressed(), 0);
    Level::instance.Reset(); // no stage root at all
    MakeDeco(2);
    Step();
    Tap();
    EXPECT_EQ(m_played->played, 0);
}

TEST_F(InteractiveDecoStarterTest, ZeroFreezeTimePlaysOnce) {
    InteractiveDecoStarter* deco = MakeDeco(3, 0.0f);
    Step();
    Tap();
    EXPECT_EQ(m_played->played, 1);
    // With no cool-down to wait for, the component switches itself off, and a tap a second later
    // has no effect.
    EXPECT_FALSE(deco->enabled());
    Step(60);
    Tap();
    EXPECT_EQ(m_played->played, 1);
}

TEST_F(InteractiveDecoStarterTest, AchievementExactlyAtTheTenthSecret) {
    // Starts two short of the goal, so the rows can step over it: 9, still 9, 10, then 11.
    PlayerPrefsWrapper::SetIntSecure(InteractiveDecoStarter::kSecretsPressedKey, 8);
    struct Row {
        int id;
        int pressed;
        int achievements;
    };
    // 9th secret, the same one again, the 10th, an 11th.
    for (const Row& r : {Row{20, 9, 0}, Row{20, 9, 0}, Row{21, 10, 1}, Row{22, 11, 1}}) {
        // A new object is made even for the repeated identifier 20, so the repeat can be
        // recognised only from the stored entry. ActivateDeco is called directly to leave out the
        // pointer and the cool-down.
        MakeDeco(r.id)->ActivateDeco();
        EXPECT_EQ(Pressed(), r.pressed) << r.id;
        // The message is sent when the total becomes 10 and not again at 11, so the counter stays
        // at 1.
        EXPECT_EQ(m_achievements->foundAll, r.achievements) << r.id;
    }
}

TEST_F(InteractiveDecoStarterTest, ActivationPlaysTheConfiguredParts) {
    engine::LogCapture cap;
    InteractiveDecoStarter* deco = MakeDeco(4);
    auto* particles = deco->gameObject()->AddComponent<engine::ParticleSystem>();
    deco->_EmitParticles = 5;
    deco->_PlayAudio = true; // no audio source on the object: reported, the rest still plays
    // A missing audio source gives a warning and must not cut the activation short: particles,
    // message and secret are all still expected.
    deco->ActivateDeco();
    EXPECT_EQ(particles->particleCount(), 5);
    EXPECT_EQ(m_played->played, 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no AudioSource"), 1);
    EXPECT_EQ(Secret(4), 1);
}

TEST_F(InteractiveDecoStarterTest, DecorationTemplatesLoad) {
    // The component types must be registered before a template that names them can be
    // instantiated.
    RegisterEffectsTypes();
    engine::LogCapture cap;
    for (const char* name : {"DecoSecret", "DecoSpaceKiwi"}) {
        engine::GameObject* go = world().Instantiate(name, Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
        ASSERT_NE(go, nullptr) << name;
    }
    // One frame lets the new objects start and update while the log is still being captured.
    Step();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, ""), 0);
}

} // namespace
} // namespace effects2_test
