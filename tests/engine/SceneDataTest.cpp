/*
 * Checks that scene text and object templates become live objects, that faulty data is reported by
 * file and key, and that component methods can be called by name. Probe provides the fields the
 * data fills and the methods the messages reach, tied to their names in Describe. The fixture
 * registers Probe and sets the content root before a test loads anything. Scenes come from strings
 * under the name test.json, which is why that name appears in the expected errors. Failures are
 * read from a LogCapture or a ContentError.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Probe : public Component {
public:
    // The default matters: the bad-value case expects speed to be still 1 after its value is
    // refused.
    float speed = 1.0f;
    std::string label = "none";
    std::vector<int> counts;
    Vector3 offset;
    // Scene data gives this as an object path such as "Other/Leaf".
    Handle<GameObject> target;
    int pings = 0;
    float lastValue = 0;
    std::string lastText;

    void Ping() { ++pings; }
    void Value(float v) { lastValue = v; }
    void Text(std::string t) { lastText = std::move(t); }

    // These strings are the keys used in the data and the names used by SendMessage and Invoke, so
    // renaming one breaks the JSON that uses it. The fields left out are only records for the
    // tests to read.
    static void Describe(TypeBuilder& b) {
        b.Field("speed", &Probe::speed);
        b.Field("label", &Probe::label);
        b.Field("counts", &Probe::counts);
        b.Field("offset", &Probe::offset);
        b.Field("target", &Probe::target);
        b.Message("Ping", &Probe::Ping);
        b.Message("Value", &Probe::Value);
        b.Message("Text", &Probe::Text);
    }
};

struct SceneDataTest : ::testing::Test {
    SceneDataTest() {
        Time::Reset();
        // Without this, loading "Probe" would fail as an unknown component type. It runs again for
        // each test, so registering the same type repeatedly has to work.
        ComponentRegistry::Register<Probe>("Probe");
        world.SetContentRoot(GEMRING_TEST_CONTENT);
    }
    World world;
    // Loads in Single mode, so a successful load replaces the current scene. Pass err to get the
    // file and key of a failure.
    bool Load(const std::string& text, ContentError* err = nullptr) {
        std::istringstream in(text);
        return world.LoadSceneFromStream(in, "Test", "test.json", LoadSceneMode::Single, err);
    }
};

} // namespace

TEST_F(SceneDataTest, SceneFieldsAndReferencesLoad) {
    // Root refers to Leaf, which comes later in the list, so the reference can be resolved only
    // after Leaf has been created.
    ASSERT_TRUE(Load(R"({"format":1,"objects":[
        {"name":"Root","position":[1,2,3],"rotation":[0,90,0],"components":[
            {"type":"Probe","speed":4,"label":"root","counts":[1,2,3],"offset":[0.5,0,1],"target":"Other/Leaf"}]},
        {"name":"Other","children":[{"name":"Leaf","active":false}]}]})"));
    GameObject* root = world.Find("Root");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 4.0f);
    EXPECT_EQ(p->label, "root");
    EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->offset.z, 1.0f);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->Path(), "Other/Leaf");
    // A reference may point at an inactive object.
    EXPECT_FALSE(p->target->activeInHierarchy());
    EXPECT_FLOAT_EQ(root->transform()->position().y, 2.0f);
    Vector3 fwd = root->transform()->forward();
    // A turn of 90 degrees about y takes forward from +z to +x; the tolerance absorbs rounding in
    // the rotation.
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
}

TEST_F(SceneDataTest, TemplateInstantiatesWithCloneNameAndInnerReference) {
    GameObject* coin = world.Instantiate("TestCoin", Vector3(5, 0, 5), Quaternion::Identity());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "TestCoin(Clone)");
    EXPECT_EQ(coin->layer(), 13);
    auto* p = coin->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    ASSERT_TRUE(p->target);
    // The reference must lead to this clone's own child.
    EXPECT_EQ(p->target->transform()->parent(), coin->transform());
    EXPECT_FLOAT_EQ(p->target->transform()->position().y, 1.0f);
    // A copy of a live object keeps its fields and maps its inner references to the copy.
    GameObject* copy = world.Instantiate(*coin, Vector3(0, 0, 0), Quaternion::Identity());
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(cp->speed, 2.5f);
    ASSERT_TRUE(cp->target);
    EXPECT_EQ(cp->target->transform()->parent(), copy->transform());
}

TEST_F(SceneDataTest, BadDataNamesFileAndKey) {
    // Each case runs its own assertions in run, and the log must then contain expectInLog.
    struct Case {
        const char* what;
        std::function<void(SceneDataTest&, LogCapture&)> run;
        const char* expectInLog;
    };
    const std::vector<Case> cases = {
        {"malformed template JSON",
         [](SceneDataTest& t, LogCapture&) { EXPECT_EQ(t.world.Instantiate("Broken"), nullptr); }, "Broken.json"},
        {"unknown component type names the key path",
         [](SceneDataTest& t, LogCapture&) { EXPECT_EQ(t.world.Instantiate("UnknownType"), nullptr); },
         "object.children[0].components[0](NoSuchThing).type: unknown component type 'NoSuchThing'"},
        {"missing template", [](SceneDataTest& t, LogCapture&) { EXPECT_EQ(t.world.Instantiate("Nope"), nullptr); },
         "no template 'Nope'"},
        {"bad value keeps the default and names file and key",
         [](SceneDataTest& t, LogCapture&) {
             GameObject* g = t.world.Instantiate("BadField");
             // A failed ASSERT leaves only this lambda, so the log check in the loop below still
             // runs. Unlike an unknown component type, a bad field value does not stop the object
             // from being built.
             ASSERT_NE(g, nullptr);
             EXPECT_FLOAT_EQ(g->GetComponent<Probe>()->speed, 1.0f);
         },
         "BadField.json: object.components[0](Probe).speed: expected a number"},
        {"scene without a format version",
         [](SceneDataTest& t, LogCapture&) { EXPECT_FALSE(t.Load(R"({"objects":[]})")); }, "test.json: format"},
        {"scene file that is not JSON", [](SceneDataTest& t, LogCapture&) { EXPECT_FALSE(t.Load("{nope")); },
         "test.json: malformed JSON"},
        {"layer beyond 32 bits does not wrap round to a valid one",
         [](SceneDataTest& t, LogCapture&) {
             // 4294967306 is 2^32 + 10, so cutting it to 32 bits would give 10, which passes as a
             // layer.
             EXPECT_FALSE(t.Load(R"({"format":1,"objects":[{"name":"L","layer":4294967306}]})"));
             EXPECT_EQ(t.world.Find("L"), nullptr);
         },
         "test.json: objects[0].layer: expected a layer 0..31"},
        {"scale too large for a float",
         [](SceneDataTest& t, LogCapture&) {
             // 1e300 fits a double but is far above the float maximum of about 3.4e38.
             EXPECT_FALSE(t.Load(R"({"format":1,"objects":[{"name":"S","scale":1e300}]})"));
         },
         "test.json: objects[0].scale: number out of range"},
        {"children nested too deep",
         [](SceneDataTest& t, LogCapture&) {
             std::string deep = R"({"name":"Leaf"})";
             // Each pass wraps the text in one more parent, giving 41 nested objects against a
             // limit of 32.
             for (int i = 0; i < 40; ++i) deep = R"({"name":"N","children":[)" + deep + "]}";
             EXPECT_FALSE(t.Load(R"({"format":1,"objects":[)" + deep + "]}"));
         },
         "children nest deeper than 32 levels"},
        {"number too large for a double",
         [](SceneDataTest& t, LogCapture&) {
             // 1e999 is beyond even a double, so the error gives a line in the text and not a key.
             EXPECT_FALSE(t.Load(R"({"format":1,"objects":[{"position":[1e999,0,0]}]})"));
         },
         "test.json: number out of range at line 1"},
        {"template name trying to leave the folder",
         [](SceneDataTest& t, LogCapture&) { EXPECT_EQ(t.world.Instantiate("../scenes/x"), nullptr); },
         "bad template name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        LogCapture cap;
        c.run(*this, cap);
        EXPECT_TRUE(cap.Contains(c.expectInLog)) << (cap.Entries().empty() ? "" : cap.Entries().back().message);
    }
}

// The template check passes a sound template, also one already built, and still finds the fault
// of a broken one that was built before (its build logged the fault; the check reports it again).
TEST_F(SceneDataTest, TemplateCheckFindsFaultsAlsoAfterABuild) {
    LogCapture cap;
    ContentError err;
    EXPECT_TRUE(SceneLoader::CheckTemplate(world, "TestCoin", err)) << err.ToString();
    ASSERT_NE(world.Instantiate("TestCoin"), nullptr);
    EXPECT_TRUE(SceneLoader::CheckTemplate(world, "TestCoin", err)) << err.ToString();
    // The Instantiate at the end of the first pass is what makes the second pass check a template
    // already built.
    for (int built = 0; built < 2; ++built) {
        SCOPED_TRACE(built ? "after a build" : "before any build");
        // Clears the previous result, so that the key and file compared below come from this
        // check.
        err = {};
        EXPECT_FALSE(SceneLoader::CheckTemplate(world, "BadField", err));
        EXPECT_EQ(err.key, "object.components[0](Probe).speed");
        EXPECT_NE(err.file.find("BadField.json"), std::string::npos) << err.file;
        ASSERT_NE(world.Instantiate("BadField"), nullptr);
    }
    err = {};
    EXPECT_FALSE(SceneLoader::CheckTemplate(world, "UnknownType", err));
    EXPECT_NE(err.message.find("unknown component type 'NoSuchThing'"), std::string::npos) << err.message;
}

TEST_F(SceneDataTest, AFailedLoadLeavesTheCurrentSceneInPlace) {
    ASSERT_TRUE(Load(R"({"format":1,"objects":[{"name":"Keep"}]})"));
    LogCapture cap;
    ContentError err;
    // The object itself is fine and only its component type is unknown, so this fails part-way
    // through the data. Neither X nor the removal of Keep may show afterwards, even in Single
    // mode.
    EXPECT_FALSE(Load(R"({"format":1,"objects":[{"name":"X","components":[{"type":"Missing"}]}]})", &err));
    EXPECT_EQ(err.file, "test.json");
    EXPECT_EQ(err.key, "objects[0].components[0](Missing).type");
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_EQ(world.Find("X"), nullptr);
}

TEST_F(SceneDataTest, MessagesAndInvokeByName) {
    GameObject* go = world.CreateGameObject("P");
    auto* p = go->AddComponent<Probe>();
    GameObject* child = world.CreateGameObject("C", go->transform());
    auto* pc = child->AddComponent<Probe>();
    go->SendMessage("Ping");
    go->SendMessage("Value", 3); // an int reaches a float method
    // A broadcast also reaches children, while SendMessage stays on the object: the child gets the
    // text but no ping.
    go->BroadcastMessage("Text", std::string("hi"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_FLOAT_EQ(p->lastValue, 3.0f);
    EXPECT_EQ(p->lastText, "hi");
    EXPECT_EQ(pc->lastText, "hi");
    EXPECT_EQ(pc->pings, 0);
    {
        LogCapture cap;
        go->SendMessage("Nobody");
        EXPECT_EQ(cap.Errors(), 0);
        // The last argument demands a receiver; without it, a message nobody handles is not an
        // error.
        go->SendMessage("Nobody", {}, true);
        EXPECT_EQ(cap.Errors(), 1);
        go->SendMessage("Text", 5.0f);
        EXPECT_TRUE(cap.Contains("argument is float"));
    }
    p->Invoke("Ping", 0.1f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // Five frames are about 0.083 s, short of the 0.1 s delay, so the one ping is still that of
    // SendMessage.
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(p->pings, 1);
    // The sixth frame lands right on 0.1 s, where rounding could decide either way; the seventh is
    // clearly past it.
    for (int i = 0; i < 2; ++i) world.Step(1.0f / 60); // past 0.1 s
    EXPECT_EQ(p->pings, 2);
    EXPECT_FALSE(p->IsInvoking("Ping"));
    p->InvokeRepeating("Ping", 0.5f, 0.5f);
    // 80 frames are about 1.33 s, so calls fall at 0.5 s and 1.0 s, raising the count from 2 to 4.
    for (int i = 0; i < 80; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(p->pings, 4); // 0.5 s and 1.0 s after the call
    p->CancelInvoke();
    // Another second would take in the calls due at 1.5 s and 2.0 s if the cancel had not worked.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(p->pings, 4);
}
