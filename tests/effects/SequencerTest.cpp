/*
 * Checks the order, timing and effects of sequenced actions, and the geometry of a generated quad.
 * The sequencer sends named messages to a Probe on an object, and the probe logs each arrival with
 * the frame time, so a test can compare both order and spacing. Actions are handed over while the
 * object is inactive, and waking it starts the sequence unless _PlayOnAwake is off. Several tests
 * then call ResetSequence to see what a second run keeps from the first.
 */
#include <string>
#include <vector>

#include "effects/OXT_FxSequencer.h"
#include "effects/OXT_MeshQuad.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector3;
using Action = OXT_FxSequencer::ActionData;
using Kind = OXT_FxSequencer::FxSequencerActions;

// Records the frame time at which each message arrives.
class Probe : public engine::Component {
public:
    // Kept in order of arrival. Two messages handled in the same frame carry the same time, which
    // is how chaining is told apart from a delay.
    std::vector<std::pair<std::string, float>> hits;
    std::vector<float> lastArray;
    float lastFloat = 0.0f;
    void Hit(const char* what) { hits.emplace_back(what, engine::Time::time()); }
    void A() { Hit("A"); }
    void B() { Hit("B"); }
    void C() { Hit("C"); }
    void WithFloat(float f) {
        lastFloat = f;
        Hit("F");
    }
    void WithArray(std::vector<float> v) {
        lastArray = std::move(v);
        Hit("V");
    }
    // Restarts the sequencer while it is still carrying out the action that sent this message. The
    // hit is logged first, so the restart itself shows up in the list.
    void Reset() {
        Hit("R");
        if (auto* s = GetComponent<OXT_FxSequencer>()) s->ResetSequence();
    }
    // Messages are found by these names, so a name here must match the text given to an action.
    // The logged labels are shorter: WithFloat logs "F", WithArray "V" and Reset "R".
    static void Describe(engine::TypeBuilder& b) {
        b.Message("A", &Probe::A);
        b.Message("B", &Probe::B);
        b.Message("C", &Probe::C);
        b.Message("WithFloat", &Probe::WithFloat);
        b.Message("WithArray", &Probe::WithArray);
        b.Message("Reset", &Probe::Reset);
    }
};

// The loops are repeats on top of the first run: 2 loops make three messages, with the time waited
// before each.
Action Message(engine::GameObject* target, const char* name, float time, int loops = 0) {
    Action a;
    a._ActionType = Kind::SendNamedMessage;
    a._TargetObject = target;
    a._Message = name;
    a._Time = time;
    a._Loops = loops;
    return a;
}

class SequencerTest : public EffectsTest {
protected:
    SequencerTest() {
        engine::GameObject* go = world.CreateGameObject("Fx");
        // Inactive from the start, so the sequencer does not wake before Run has given it its
        // actions.
        go->SetActive(false);
        probe = go->AddComponent<Probe>();
        seq = go->AddComponent<OXT_FxSequencer>();
    }
    // Hides the fixture's Run that takes a length of time, so the tests of this class let time
    // pass with Step.
    void Run(std::vector<Action> actions) {
        seq->_Actions = std::move(actions);
        Wake(seq);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& h : probe->hits) out.push_back(h.first);
        return out;
    }
    Probe* probe = nullptr;
    OXT_FxSequencer* seq = nullptr;
};

TEST_F(SequencerTest, ZeroTimeActionsChainInTheFrameOfTheOneBefore) {
    engine::GameObject* go = seq->gameObject();
    Run({Message(go, "A", 0.5f), Message(go, "B", 0.0f), Message(go, "C", 1.0f)});
    // The first frame just starts the clock, so 0.5 s of waiting takes five frames of 0.125 s:
    // four without a message, then the one that sends A and B.
    Step(0.125f, 4);
    EXPECT_TRUE(probe->hits.empty());
    EXPECT_TRUE(seq->enabled());
    Step(0.125f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(probe->hits[0].second, probe->hits[1].second) << "same frame";
    const float atB = probe->hits[1].second;
    // C counts its 1 s from the frame of B: seven frames are too few and the eighth sends it.
    Step(0.125f, 7);
    EXPECT_EQ(Names().size(), 2u);
    Step(0.125f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(probe->hits[2].second - atB, 1.0f, 1e-5f);
    EXPECT_FALSE(seq->enabled()) << "disabled after the last action";
}

TEST_F(SequencerTest, LoopsAreUsedUpForGoodByEachInstance) {
    engine::GameObject* go = seq->gameObject();
    Run({Message(go, "A", 0.25f, 2), Message(go, "B", 0.25f)});
    // Four messages 0.25 s apart need eight frames, plus the one that starts the clock.
    Step(0.125f, 9);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "A", "B"}));
    for (size_t i = 1; i < probe->hits.size(); ++i)
        EXPECT_NEAR(probe->hits[i].second - probe->hits[i - 1].second, 0.25f, 1e-5f);
    EXPECT_FALSE(seq->enabled());

    // A second run of this sequence runs the looped action once; another instance has its own count.
    probe->hits.clear();
    seq->ResetSequence();
    Step(0.125f, 8);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(seq->_Actions[0]._Loops, 2) << "the designer data is not changed";

    // A new object with the same action still gets all three messages, so used-up loops belong to
    // the sequencer instance and not to anything shared.
    engine::GameObject* other = world.CreateGameObject("Other");
    other->SetActive(false);
    auto* p2 = other->AddComponent<Probe>();
    auto* s2 = other->AddComponent<OXT_FxSequencer>();
    s2->_Actions = {Message(other, "A", 0.25f, 2)};
    other->SetActive(true);
    Step(0.125f, 9);
    EXPECT_EQ(p2->hits.size(), 3u);
}

// A negative loop count is treated as none, so A runs once. B runs 25001 times and C once, 25003
// messages in total, with no waiting time to spread them out.
TEST_F(SequencerTest, NegativeOrHugeZeroTimeLoopsNeverHangAFrame) {
    engine::GameObject* go = seq->gameObject();
    engine::LogCapture cap(true);
    Run({Message(go, "A", 0.0f, -1), Message(go, "B", 0.0f, 25000), Message(go, "C", 0.0f)});
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "negative loop count"), 1);
    // The frame stops at kMaxActionsPerFrame and leaves the rest for the following frames, so a
    // long chain is delayed but nothing is dropped.
    Step();
    EXPECT_EQ(probe->hits.size(), static_cast<size_t>(OXT_FxSequencer::kMaxActionsPerFrame));
    EXPECT_EQ(probe->hits[0].first, "A");
    EXPECT_EQ(probe->hits[1].first, "B");
    Step(effects_test::kFrame, 3);
    ASSERT_EQ(probe->hits.size(), 25003u);
    EXPECT_EQ(probe->hits.back().first, "C");
    EXPECT_FALSE(seq->enabled());
}

// Actions given after the sequencer woke (or taken away) keep their own loop counts.
TEST_F(SequencerTest, ActionsGivenAfterWakeRunWithTheirLoops) {
    engine::GameObject* go = seq->gameObject();
    // Without this, waking would start the sequence while its list is still empty.
    seq->_PlayOnAwake = false;
    Run({});
    seq->_Actions = {Message(go, "A", 0.25f, 1), Message(go, "B", 0.25f)};
    seq->ExecuteAction();
    Step(0.125f, 8);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(seq->loopsLeft(0), 0);

    probe->hits.clear();
    // The list grows after a run. The new action has to get its own two loops while A stays at
    // none left: five messages of 0.25 s fit exactly into the ten frames.
    seq->_Actions.push_back(Message(go, "C", 0.25f, 2));
    seq->ResetSequence();
    Step(0.125f, 10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "C", "C"})) << "the first loop is spent for good";
    // The list shrinks from three actions to one, so the sequence has to end by the current length
    // and not by the earlier one.
    seq->_Actions.resize(1);
    probe->hits.clear();
    seq->ResetSequence();
    Step(0.125f, 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

TEST_F(SequencerTest, MessagesCarryTheirParametersAndResetRestartsFromInside) {
    engine::GameObject* go = seq->gameObject();
    // A single parameter arrives as a plain float, while the three below arrive together as one
    // vector, so the receiving methods differ in type.
    Action f = Message(go, "WithFloat", 0.125f);
    f._MessageParameters = {2.5f};
    Action v = Message(go, "WithArray", 0.0f);
    v._MessageParameters = {1.0f, 2.0f, 3.0f};
    // Has no target object; with reference 1 the target is looked up by tag when the action runs.
    Action byTag = Message(nullptr, "A", 0.0f);
    byTag._MessageTargetReference = 1;
    byTag._MessageTargetTag = "Respawn";
    go->SetTag("Respawn");
    Run({f, v, byTag, Message(go, "Reset", 0.125f), Message(go, "C", 0.125f)});
    // One frame starts the clock, the next sends F, V and A together, and the third sends the
    // reset. After that the sequence has to continue at its first action, not at C.
    Step(0.125f, 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"F", "V", "A", "R"}));
    EXPECT_EQ(probe->lastFloat, 2.5f);
    EXPECT_EQ(probe->lastArray, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(seq->_Actions[2]._TargetObject.Get(), go) << "the action keeps the object it found";
    Step(0.125f, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"F", "V", "A", "R", "F", "V", "A", "R"})) << "restarted, C never ran";

    engine::LogCapture cap;
    // Emptied while the sequence is still running. The reset then has no first action to go to and
    // must end quietly, without an index error.
    seq->_Actions.clear();
    seq->ResetSequence(); // running: a reset between two actions stops it
    Step(0.125f, 4);
    EXPECT_EQ(cap.Errors(), 0);
}

// No action here is given a time, and a single frame carries out all seven. Later ones work on
// what earlier ones left: the lamp is already inactive when it gets its parent and rotation.
TEST_F(SequencerTest, ObjectAndComponentActions) {
    engine::GameObject* go = seq->gameObject();
    engine::GameObject* lamp = world.CreateGameObject("Lamp");
    engine::GameObject* holder = world.CreateGameObject("Holder");
    holder->transform()->SetPosition(Vector3(5, 0, 0));
    auto* note = lamp->AddComponent<Probe>();
    Action off;
    off._ActionType = Kind::ObjectActivation;
    off._TargetObject = lamp;
    off._ActivationType = 1;
    Action toggle = off;
    // Activation type 1 switches off, while 7 flips the current state. After off, two flips lead
    // through on and back to off.
    toggle._ActivationType = 7;
    Action parent;
    parent._ActionType = Kind::SetParent;
    parent._TargetObject = lamp;
    parent._NewParent = holder;
    Action turn;
    turn._ActionType = Kind::SetRotation;
    turn._TargetObject = lamp;
    turn._Rotation = Vector3(0, 90, 0);
    Action script;
    script._ActionType = Kind::EnableScript;
    script._Script = note;
    script._ActivationType = 1;
    // Has nothing to emit from, but still has to count as done, or the sequencer would not reach
    // its end and switch itself off.
    Action nothing;
    nothing._ActionType = Kind::ParticleSystemEmit; // no particle system: nothing
    Run({off, toggle, toggle, parent, turn, script, nothing});
    Step();
    EXPECT_FALSE(lamp->activeSelf()) << "off, toggled on, toggled off";
    EXPECT_EQ(lamp->transform()->parent(), holder->transform());
    EXPECT_NEAR(lamp->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(note->enabled());
    EXPECT_FALSE(seq->enabled());
    (void)go;
}

TEST_F(SequencerTest, AnEmptySequenceResetFromOutsideReportsTheIndex) {
    engine::LogCapture cap;
    Run({});
    // Switched off first, so the reset comes from outside a running sequence. In that case the
    // empty list is reported with the index and the object's name.
    seq->SetEnabled(false);
    seq->ResetSequence();
    Step();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Sequencer.ActionIndex out of range. (0) Fx"), 1);
}

// Uses the plain fixture, as no sequencer is involved. Corners are listed top left, top right,
// bottom left, bottom right as seen on the facing side, and the anchor corner lands on the origin.
TEST_F(EffectsTest, MeshQuadFacesItsAxisWithItsAnchorOnTheOrigin) {
    using Axis = OXT_Enums::EWorldAxes;
    using Anchor = OXT_Enums::EMeshAnchor;
    struct Row {
        Axis axis;
        Anchor anchor;
        engine::Vector2 size;
        std::vector<Vector3> corners;
    };
    // In the X_PLUS row the right-hand direction is +z: with size 2 and the bottom right corner at
    // the origin, the left corners lie at z = -2.
    const std::vector<Row> rows = {
        {Axis::Z_MINUS, Anchor::TOP_LEFT, {2, 1}, {{0, 0, 0}, {2, 0, 0}, {0, -1, 0}, {2, -1, 0}}},
        {Axis::Y_PLUS,
         Anchor::CENTER,
         {1, 1},
         {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}}},
        {Axis::X_PLUS, Anchor::BOTTOM_RIGHT, {2, 2}, {{0, 2, -2}, {0, 2, 0}, {0, 0, -2}, {0, 0, 0}}},
    };
    for (const Row& r : rows) {
        engine::GameObject* go = world.CreateGameObject("Quad");
        go->SetActive(false);
        auto* q = go->AddComponent<OXT_MeshQuad>();
        q->_Axis = r.axis;
        q->_Anchor = r.anchor;
        q->_QuadSize = r.size;
        // The first two numbers are the lower left corner of the UV area and the last two its
        // size. The top left corner is thus (0.5, 0 + 0.25) and the bottom right one (0.5 + 0.5,
        // 0).
        q->_UVs = engine::Vector4(0.5f, 0.0f, 0.5f, 0.25f);
        go->SetActive(true);
        Step();
        auto mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name(), "OXT_QuadMesh");
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(engine::ApproxEqual(mesh->vertices()[i], r.corners[i]))
                << static_cast<int>(r.axis) << " corner " << i;
        // Both triangles share the edge between corners 1 and 2 and run in the same direction, so
        // they face the same way.
        EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
        EXPECT_TRUE(engine::ApproxEqual(mesh->uv()[0], engine::Vector2(0.5f, 0.25f)));
        EXPECT_TRUE(engine::ApproxEqual(mesh->uv()[3], engine::Vector2(1.0f, 0.0f)));
    }
}

} // namespace
