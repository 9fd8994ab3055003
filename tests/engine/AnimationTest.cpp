/*
 * Checks clip playback on a carrier object: time and wrap modes, weights, events, and the writing
 * of curve values into transforms, materials and active flags. Most clips move localPosition.x by
 * a known rule, so the position alone tells where playback stands or how clips are mixed. Time
 * moves either through world steps of a fixed length or by advancing the component directly, and a
 * listener records the events by name. Later tests change clips, states and objects between
 * frames, where remembered poses and lookups must not go stale. One test loads clips and a scene
 * from files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleAnimTypes.h"

using namespace engine;

namespace {

// Sixty steps make one second, so frame counts in the tests turn straight into clip time.
constexpr float kFrame = 1.0f / 60.0f;

// Hears the clips' events.
class Listener : public Component {
public:
    // The calls in the order they came, with their argument, so that one comparison checks order,
    // count and value.
    std::vector<std::string> heard;
    void A() { heard.push_back("A"); }
    void B() { heard.push_back("B"); }
    void C() { heard.push_back("C"); }
    // The value is kept in hundredths as a whole number, so 0.75 is recorded as "Foot 75".
    void Foot(float v) { heard.push_back("Foot " + std::to_string(static_cast<int>(v * 100))); }
    void Say(std::string s) { heard.push_back("Say " + s); }
    // Clip events name their function as text; these entries tie the names to the methods.
    static void Describe(TypeBuilder& b) {
        b.Message("A", &Listener::A);
        b.Message("B", &Listener::B);
        b.Message("C", &Listener::C);
        b.Message("Foot", &Listener::Foot);
        b.Message("Say", &Listener::Say);
    }
};

// A clip whose localPosition.x equals its clip time: x shows where playback stands.
std::shared_ptr<AnimationClip> Ramp(const std::string& name, float length, WrapMode mode) {
    auto c = std::make_shared<AnimationClip>(name);
    c->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, length, length));
    c->wrapMode = mode;
    return c;
}

// A clip holding localPosition.x at one value.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float value) {
    auto c = std::make_shared<AnimationClip>(name);
    c->SetCurve("", "localPosition.x", AnimationCurve::Constant(0.0f, 1.0f, value));
    c->wrapMode = WrapMode::Loop;
    return c;
}

// The world has to be declared before the pointers, because members are set up in order and each
// one here uses those above it.
struct AnimationTest : ::testing::Test {
    AnimationTest() { Time::Reset(); }
    World world;
    GameObject* go = world.CreateGameObject("Carrier");
    Animation* anim = go->AddComponent<Animation>();
    Listener* ears = go->AddComponent<Listener>();
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    float X() const { return go->transform()->localPosition().x; }
};

} // namespace

TEST_F(AnimationTest, WrapModesPastTheEndOfTheClip) {
    struct Case {
        WrapMode mode;
        float advance;
        float x;
        bool playing;
    };
    // With a clip of one second, Loop at 3.5 shows 0.5. PingPong at 1.25 is on its way back at
    // 0.75, and at 2.5 it is going forth again at 0.5. ClampForever holds the end and still counts
    // as playing, while Once stops there.
    const Case cases[] = {
        {WrapMode::Once, 0.25f, 0.25f, true},       {WrapMode::Once, 1.5f, 1.0f, false},
        {WrapMode::Loop, 1.25f, 0.25f, true},       {WrapMode::Loop, 3.5f, 0.5f, true},
        {WrapMode::PingPong, 1.25f, 0.75f, true},   {WrapMode::PingPong, 2.5f, 0.5f, true},
        {WrapMode::ClampForever, 3.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.advance);
        // Frees the name for the next mode's clip; in the first round there is nothing to remove.
        anim->RemoveClip("ramp");
        anim->AddClip(Ramp("ramp", 1.0f, c.mode));
        ASSERT_TRUE(anim->Play("ramp"));
        anim->Advance(c.advance);
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_EQ(anim->IsPlaying("ramp"), c.playing);
        if (!c.playing) EXPECT_EQ(anim->GetState("ramp")->time(), 0.0f) << "a finished Once clip rewinds";
        else EXPECT_NEAR(anim->GetState("ramp")->normalizedTime(), c.advance, 1e-5f) << "time is not wrapped";
    }
}

TEST_F(AnimationTest, SpeedTwoHalvesTheDurationAndNormalizedTimeCanBeSetMidClip) {
    anim->AddClip(Ramp("walk", 1.0f, WrapMode::Once));
    AnimationState* walk = (*anim)["walk"];
    ASSERT_NE(walk, nullptr);
    walk->SetSpeed(2.0f);
    anim->Play("walk");
    // Fifteen frames are 0.25 s, which speed 2 turns into 0.5 s of clip time. The one second clip
    // then ends after 30 frames, between the two checks below.
    Step(15); // 0.25 s
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    Step(14); // 0.483 s
    EXPECT_TRUE(anim->IsPlaying("walk"));
    Step(2); // 0.517 s
    EXPECT_FALSE(anim->IsPlaying("walk"));
    EXPECT_NEAR(X(), 1.0f, 1e-5f) << "the last frame stays shown";

    walk->SetSpeed(1.0f);
    // The time is set while the clip is stopped, and Play goes on from there instead of rewinding.
    // Sample then shows the pose without moving time.
    walk->SetNormalizedTime(0.5f);
    anim->Play("walk");
    anim->Sample();
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    Step(6);
    EXPECT_NEAR(walk->normalizedTime(), 0.6f, 1e-3f);
    EXPECT_NEAR(X(), 0.6f, 1e-3f);
    walk->SetSpeed(0.0f); // a pause holds
    Step(10);
    EXPECT_NEAR(X(), 0.6f, 1e-3f);
}

TEST_F(AnimationTest, CrossFadeWeightsSumToOneAndBlendThePose) {
    anim->AddClip(Hold("idle", 10.0f));
    anim->AddClip(Hold("run", 20.0f));
    anim->Play("idle");
    Step(5);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    ASSERT_TRUE(anim->CrossFade("run", 0.5f));
    float lastRun = 0.0f;
    // The fade takes 30 frames, so these 29 all lie inside it and both clips still have a share.
    for (int i = 0; i < 29; ++i) {
        Step();
        const float idle = anim->GetState("idle")->weight(), run = anim->GetState("run")->weight();
        EXPECT_NEAR(idle + run, 1.0f, 1e-5f);
        EXPECT_GT(run, lastRun);
        // The position is the weighted mean of the two held values: equal weights would give 15.
        EXPECT_NEAR(X(), 10.0f * idle + 20.0f * run, 1e-3f);
        lastRun = run;
    }
    EXPECT_TRUE(anim->IsPlaying("idle"));
    // Two steps, not one, so that rounding in the frame times cannot leave the fade just short of
    // its end.
    Step(2);
    EXPECT_FALSE(anim->IsPlaying("idle")) << "faded out clips stop";
    EXPECT_FLOAT_EQ(anim->GetState("run")->weight(), 1.0f);
    EXPECT_FLOAT_EQ(X(), 20.0f);
    EXPECT_FALSE(anim->CrossFade("missing")) << "an unknown clip is refused";
}

TEST_F(AnimationTest, EventsFireOncePerPassAcrossLoopWrapsAndLongFrames) {
    auto clip = Ramp("loop", 1.0f, WrapMode::Loop);
    clip->AddEvent({0.0f, "A", {}});
    clip->AddEvent({0.5f, "B", {}});
    clip->AddEvent({1.0f, "C", {}});
    anim->AddClip(clip);
    anim->Play("loop");
    // The end of one pass and the start of the next fall on the same moment, 1.0 s, and both
    // events fire there: C for the end, then A for the start. B at 1.5 s is the last one reached.
    Step(110); // 1.83 s
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"A", "B", "C", "A", "B"}));

    ears->heard.clear();
    // Stop rewinds the clip, so the next pass begins with the event at time 0 again.
    anim->Stop();
    anim->Play("loop");
    // One advance crosses two wraps and must send what many short frames would: two whole passes,
    // then A at 2.0 and B at 2.5.
    anim->Advance(2.6f); // one long frame
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A", "B"}));
    ears->heard.clear();
    anim->Advance(0.2f); // 2.8: nothing passed
    EXPECT_TRUE(ears->heard.empty());

    // PingPong passes an inner event going forth and coming back.
    auto ping = Ramp("ping", 1.0f, WrapMode::PingPong);
    ping->AddEvent({0.25f, "B", {}});
    ping->AddEvent({1.0f, "C", {}});
    anim->AddClip(ping);
    anim->Play("ping");
    // B is passed at 0.25 going forth and at 1.75 coming back, while C at the turning point is
    // sent once. Nothing from the loop clip is heard, as playing another clip ended it.
    anim->Advance(2.0f);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"B", "C", "B"}));
}

TEST_F(AnimationTest, EventArgumentsReachComponentsAndAOnceClipSendsItsEndEvent) {
    auto clip = Ramp("step", 1.0f, WrapMode::Once);
    clip->AddEvent({0.3f, "Foot", 0.75f});
    clip->AddEvent({0.6f, "Say", std::string("hop")});
    clip->AddEvent({1.0f, "C", {}});
    anim->AddClip(clip);
    anim->Play("step");
    // 1.5 s runs past the end, so the event placed exactly on the last moment has to be sent
    // before the clip stops.
    Step(90);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"Foot 75", "Say hop", "C"}));
    EXPECT_FALSE(anim->IsPlaying("step"));
}

TEST_F(AnimationTest, CurvesDriveChildrenByPathMaterialsAndActiveFlags) {
    GameObject* body = world.CreateGameObject("Body", go->transform());
    auto* renderer = body->AddComponent<MeshRenderer>();
    GameObject* flag = world.CreateGameObject("Flag", body->transform());
    auto clip = std::make_shared<AnimationClip>("pose");
    ASSERT_TRUE(clip->SetCurve("Body", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3)));
    ASSERT_TRUE(clip->SetCurve("Body", "material._Color.a", AnimationCurve::Linear(0, 1, 1, 0)));
    // The last key lies at 0.5, so at 0.75 the curve stays at its value of 0 and the flag object
    // is switched off.
    ASSERT_TRUE(clip->SetCurve("Body/Flag", "active", AnimationCurve({Keyframe(0, 1), Keyframe(0.5f, 0)})));
    {
        LogCapture cap;
        // A property the clip does not know is refused, with an error that names it; the curves
        // set before it are kept.
        EXPECT_FALSE(clip->SetCurve("", "localPosition.w", AnimationCurve::Linear(0, 0, 1, 1)));
        EXPECT_EQ(cap.Count(LogLevel::Error, "localPosition.w"), 1);
    }
    anim->AddClip(clip);
    anim->Play("pose");
    // At 0.75 the scale is 1 + 0.75 * 2 = 2.5 and the alpha is 1 - 0.75 = 0.25.
    anim->GetState("pose")->SetTime(0.75f);
    anim->Sample();
    EXPECT_NEAR(body->transform()->localScale().y, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(body->transform()->localScale().x, 1.0f) << "unanimated axes stay";
    EXPECT_NEAR(renderer->sharedMaterial()->color().a, 0.25f, 1e-3f);
    EXPECT_TRUE(renderer->hasMaterialInstance()) << "the renderer's own material changes, not a shared one";
    EXPECT_FALSE(flag->activeSelf());
    float v = 0.0f;
    ASSERT_TRUE(anim->CurrentValue("Body", "localScale.y", v));
    EXPECT_NEAR(v, 2.5f, 1e-4f);
    // An axis without a curve has no current value, even though its object is animated.
    EXPECT_FALSE(anim->CurrentValue("Body", "localScale.x", v));
}

TEST_F(AnimationTest, EulerCurveOnOneAxisKeepsTheOthersThroughTheFlip) {
    go->transform()->SetLocalEulerAngles(Vector3(0, 30, 0));
    auto clip = std::make_shared<AnimationClip>("flip");
    clip->SetCurve("", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 180));
    anim->AddClip(clip);
    anim->Play("flip");
    // Three degrees a frame, stopping at 177, one frame before the clip's end. Past 90 degrees a
    // rotation can be read back as other angles on all three axes, so mixing the curve with angles
    // read back from the transform would make it jump.
    for (int i = 1; i <= 59; ++i) {
        Step();
        const float x = 180.0f * static_cast<float>(i) * kFrame;
        // Compares the rotations themselves, since different Euler angles can stand for the same
        // one.
        EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(x, 30, 0)), 0.05f)
            << "frame " << i;
    }
}

// The clip fields may be changed at any time: a clip put in `clips` or in `clip` between frames
// gets its state, and one put in another's place takes over the state of its name.
TEST_F(AnimationTest, ClipsChangedBetweenFramesAreTakenUp) {
    anim->clips = {Hold("low", 1.0f)};
    Step();
    // Play finds the clip by name because the step before it gave the new list entry its state.
    ASSERT_TRUE(anim->Play("low"));
    Step();
    EXPECT_FLOAT_EQ(X(), 1.0f);

    anim->clips.push_back(Hold("high", 5.0f));
    Step();
    ASSERT_TRUE(anim->Play("high"));
    Step();
    EXPECT_FLOAT_EQ(X(), 5.0f);

    // The state of this name is already playing, so the new clip shows its value without another
    // Play, and the count stays at 2.
    anim->clips[1] = Hold("high", 7.0f); // same name, another clip
    Step();
    EXPECT_FLOAT_EQ(X(), 7.0f);
    EXPECT_EQ(anim->GetClipCount(), 2);

    // The default clip can be played straight away, with no step in between, and adds a third
    // state to the two from the list.
    anim->clip = Hold("own", 3.0f);
    EXPECT_TRUE(anim->Play());
    Step();
    EXPECT_FLOAT_EQ(X(), 3.0f);
    EXPECT_EQ(anim->GetClipCount(), 3);

    anim->RemoveClip("low");
    // The name is removed and filled again between two steps; Play must find the new clip and not
    // the removed one.
    anim->clips.push_back(Hold("low", 2.0f));
    ASSERT_TRUE(anim->Play("low"));
    Step();
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST(AnimationClipData, LoadsFromContentSharedByNameAndReportsBadData) {
    Time::Reset();
    World world;
    // The process id keeps runs at the same time from sharing a folder.
    const auto root = std::filesystem::temp_directory_path() / ("gemring-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "animations");
    {
        // One curve names an unknown property and one event has no time. Each bad entry is dropped
        // with an error giving its index, and the rest of the clip loads.
        std::ofstream(root / "animations" / "walk.json") << R"({"format":1,"wrapMode":"Loop","frameRate":30,
            "curves":[{"path":"Body","property":"localPosition.y","keys":[[0,0],[0.5,1],[1,0]]},
                      {"property":"localScale.q","keys":[[0,1]]}],
            "events":[{"time":0.25,"function":"Foot","float":0.5},{"time":0.75,"function":"Say","string":"r"},
                      {"function":"NoTime"}]})";
        std::ofstream(root / "animations" / "broken.json") << "{not json";
    }
    world.SetContentRoot(root);
    // Clips are shared by name, so one left over from elsewhere could answer in place of these
    // files.
    AnimationClip::ClearCache();
    LogCapture cap;
    std::string error;
    auto walk = AnimationClip::LoadAsset("walk", error);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name(), "walk");
    EXPECT_EQ(walk->AssetName(), "walk");
    EXPECT_EQ(walk->wrapMode, WrapMode::Loop);
    // The length comes from the last key of the curve, at 1 s.
    EXPECT_FLOAT_EQ(walk->length(), 1.0f);
    EXPECT_EQ(walk->curves().size(), 1u);
    ASSERT_EQ(walk->events().size(), 2u);
    EXPECT_EQ(std::get<float>(walk->events()[0].parameter), 0.5f);
    EXPECT_EQ(cap.Count(LogLevel::Error, "curves[1].property"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "events[2].time"), 1);
    float y = 0.0f;
    EXPECT_TRUE(walk->Sample("Body", "localPosition.y", 0.5f, y));
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(AnimationClip::LoadAsset("walk", error), walk) << "read once, shared by name";

    cap.Clear();
    error.clear();
    auto missing = AnimationClip::LoadAsset("nope", error);
    // A missing file still gives a clip, empty and of length 0, so callers have something to play;
    // the failure is told by the error text and the log.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->length(), 0.0f);
    EXPECT_NE(error.find("nope.json"), std::string::npos);
    EXPECT_EQ(cap.Count(LogLevel::Error, "nope.json"), 1);
    error.clear();
    AnimationClip::LoadAsset("broken", error);
    EXPECT_NE(error.find("broken.json: malformed JSON: parse error at line 1"), std::string::npos) << error;
    error.clear();
    AnimationClip::LoadAsset("../walk", error);
    EXPECT_FALSE(error.empty()) << "names do not climb out of animations/";

    // As designer fields: the clip list and the default clip by name; it plays by itself.
    RegisterAnimationAndParticleTypes();
    std::istringstream in(R"({"format":1,"objects":[{"name":"Carrier","components":[
        {"type":"Animation","clip":"walk","clips":["walk","nope"]}],"children":[{"name":"Body"}]}]})");
    cap.Clear();
    ASSERT_TRUE(world.LoadSceneFromStream(in, "S", "s.json"));
    auto* anim = world.Find("Carrier")->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // walk is both the default and in the list but has one state, and the missing clip keeps an
    // empty state of its own.
    EXPECT_EQ(anim->GetClipCount(), 2) << "a missing clip loses only itself";
    // The first step starts the default clip; the second moves it on, so the child's height has
    // left 0.
    world.Step(kFrame);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    world.Step(kFrame);
    EXPECT_GT(world.Find("Carrier/Body")->transform()->localPosition().y, 0.0f);
    std::filesystem::remove_all(root);
    // The folder is gone by now, so clips read from it are dropped from the cache too.
    AnimationClip::ClearCache();
}

// A clip holding the angles writes them again over a rotation set from outside, and through
// frames where nothing changed the rotation stays exactly what the angles make.
TEST_F(AnimationTest, HeldAnglesWinOverARotationSetBetweenFrames) {
    auto clip = std::make_shared<AnimationClip>("hold");
    clip->SetCurve("", "localEulerAngles.y", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    clip->wrapMode = WrapMode::Loop;
    anim->AddClip(clip);
    anim->Play("hold");
    Step();
    const Quaternion held = go->transform()->localRotation();
    EXPECT_LT(Quaternion::Angle(held, Quaternion::Euler(0, 30, 0)), 0.01f);
    Step(3);
    // Exact equality on purpose: a rotation written again or converted back and forth could drift
    // in its last digits.
    EXPECT_EQ(go->transform()->localRotation(), held);
    go->transform()->SetLocalRotation(Quaternion::Euler(0, 50, 0));
    Step();
    EXPECT_EQ(go->transform()->localRotation(), held);
}

// A pose that stands still (a clamped clip at its end) is not written again while nothing it came
// from changes; each change below must bring the write back, exactly as if it had never stopped.
TEST_F(AnimationTest, AStillPoseIsWrittenAgainWhenAnythingItComesFromChanges) {
    struct Case {
        const char* name;
        std::function<void(GameObject* body, AnimationClip& clip)> change;
        float after1, after2; // Body's x one and two frames after the change
    };
    // The still pose has x at 1. Each row changes one thing it depends on and gives x after the
    // next two frames, so a write that comes back for a single frame would show too.
    const Case cases[] = {
        {"written from outside",
         [](GameObject* b, AnimationClip&) {
             b->transform()->SetLocalPosition({5, 0, 0});
         },
         1, 1},
        {"its curve changed",
         [](GameObject*, AnimationClip& c) {
             c.SetCurve("Body", "localPosition.x", AnimationCurve::Constant(0, 1, 3));
         },
         3, 3},
        {"its time set while paused",
         [this](GameObject*, AnimationClip&) {
             // Paused at 0.5, the ramp gives 0.5 in both frames although time no longer moves.
             anim->GetState("rest")->SetSpeed(0.0f);
             anim->GetState("rest")->SetTime(0.5f);
         },
         0.5f, 0.5f},
        {"a weight below full, blending with what is there",
         [this](GameObject* b, AnimationClip&) {
             // Half weight mixes the clip's 1 with what the transform holds: 5 gives 3, then 3
             // gives 2. The pose keeps changing while time stands still, so it has to be written
             // each frame.
             anim->GetState("rest")->SetWeight(0.5f);
             b->transform()->SetLocalPosition({5, 0, 0});
         },
         3, 2},
        {"another clip of its name in its place",
         [this](GameObject*, AnimationClip&) {
             auto other = std::make_shared<AnimationClip>("rest");
             other->SetCurve("Body", "localPosition.x", AnimationCurve::Constant(0, 1, 7));
             anim->clips[0] = other;
         },
         7, 7},
        {"another state joining at full weight",
         [this](GameObject*, AnimationClip&) {
             auto other = std::make_shared<AnimationClip>("other");
             other->SetCurve("Body", "localPosition.x", AnimationCurve::Constant(0, 1, 3));
             // Enabled directly, because Play would stop the resting clip. Two states at full
             // weight share evenly, so x is (1 + 3) / 2 = 2.
             anim->AddClip(other)->SetEnabled(true);
         },
         2, 2},
        {"its state removed and another played",
         [this](GameObject*, AnimationClip&) {
             anim->RemoveClip("rest");
             auto other = std::make_shared<AnimationClip>("other");
             other->SetCurve("Body", "localPosition.x", AnimationCurve::Constant(0, 1, 4));
             anim->AddClip(other);
             anim->Play("other");
         },
         4, 4},
        {"its object destroyed and made again",
         [this](GameObject* b, AnimationClip&) {
             // The new object has the same path but is another transform, so the clip must find
             // its target again by path.
             world.DestroyImmediate(b);
             world.CreateGameObject("Body", go->transform());
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        world.DestroyAllObjects();
        // The changes above reach these through the fixture, so its members must point to the new
        // objects in each round.
        go = world.CreateGameObject("Carrier");
        anim = go->AddComponent<Animation>();
        GameObject* body = world.CreateGameObject("Body", go->transform());
        auto clip = std::make_shared<AnimationClip>("rest");
        clip->SetCurve("Body", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
        clip->wrapMode = WrapMode::ClampForever;
        anim->AddClip(clip);
        anim->Play("rest");
        // 1.5 s on a one second clip: the pose has already stood still for about 30 frames when
        // the change comes.
        Step(90);
        ASSERT_FLOAT_EQ(body->transform()->localPosition().x, 1.0f);
        c.change(body, *clip);
        // Looks the object up at each call, since one of the changes destroys the body it started
        // with.
        const auto bodyX = [this] { return world.Find("Carrier/Body")->transform()->localPosition().x; };
        Step();
        EXPECT_FLOAT_EQ(bodyX(), c.after1);
        Step();
        EXPECT_FLOAT_EQ(bodyX(), c.after2);
    }
}

// What a still pose cannot vouch for is written every frame: a material's colour (changed without
// a transform knowing) and an object the clip names that is not there yet.
TEST_F(AnimationTest, MaterialsAndMissingObjectsAreWrittenEveryFrame) {
    GameObject* body = world.CreateGameObject("Body", go->transform());
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto clip = std::make_shared<AnimationClip>("fade");
    clip->SetCurve("Body", "material._Color.a", AnimationCurve::Linear(0, 1, 1, 0.5f));
    clip->SetCurve("Later", "localScale.y", AnimationCurve::Linear(0, 1, 1, 2));
    clip->wrapMode = WrapMode::ClampForever;
    anim->AddClip(clip);
    LogCapture cap;
    anim->Play("fade");
    Step(90);
    EXPECT_NEAR(renderer->material()->color().a, 0.5f, 1e-4f);
    // Puts full alpha back from outside, with no transform involved; the next step must return it
    // to the clip's 0.5.
    renderer->material()->SetColor("_Color", Color(1, 1, 1, 1));
    // The object appears long after the clip has come to rest at its end, and one step is enough
    // to give it the final scale of 2.
    GameObject* later = world.CreateGameObject("Later", go->transform());
    Step();
    EXPECT_NEAR(renderer->material()->color().a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(later->transform()->localScale().y, 2.0f);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "Later"), 1) << "the missing object is reported once";
}

// A caller's memo of a state lookup answers as the lookup by name through states added, replaced
// and removed, and a memo filled by one component never answers for another.
TEST_F(AnimationTest, AStateLookupMemoFollowsTheStates) {
    anim->clips = {Hold("a", 1.0f), Hold("b", 2.0f)};
    Animation::StateRef ref;
    // The first lookup fills the memo, and the later ones pass the same memo in again.
    ASSERT_NE(anim->GetState("b", ref), nullptr);
    EXPECT_EQ(anim->GetState("b", ref), anim->GetState("b"));
    anim->RemoveClip("b");
    EXPECT_EQ(anim->GetState("b", ref), nullptr) << "a removed state is not handed out";
    anim->clips.push_back(Hold("b", 3.0f)); // a clip put in the list between lookups
    // The old state of this name is gone, so the memo has to lead to the new one. The held value
    // of 3 below tells it from the removed clip's 2.
    ASSERT_NE(anim->GetState("b", ref), nullptr);
    EXPECT_EQ(anim->GetState("b", ref), anim->GetState("b"));
    EXPECT_FLOAT_EQ(anim->GetState("b", ref)->clip()->curves()[0].curve.Evaluate(0), 3.0f);

    // A failed lookup must not be remembered as a lasting answer: the same memo finds the state
    // once the clip is added.
    Animation::StateRef missing;
    EXPECT_EQ(anim->GetState("c", missing), nullptr);
    AnimationState* c = anim->AddClip(Hold("c", 4.0f));
    EXPECT_EQ(anim->GetState("c", missing), c);

    GameObject* other = world.CreateGameObject("Other");
    auto* anim2 = other->AddComponent<Animation>();
    anim2->clips = {Hold("b", 5.0f)};
    // The memo still holds the first component's answer for the same name, and the last check then
    // goes back the other way with it.
    EXPECT_EQ(anim2->GetState("b", ref), anim2->GetState("b"));
    EXPECT_NE(anim2->GetState("b", ref), anim->GetState("b"));
}
