/*
 * Runs ray, overlap and trigger code against small hand-built worlds and compares the answers with
 * values worked out by hand. The fixture gives each test its own world and physics system, helpers
 * put boxes and spheres into it, and the static Physics calls answer from what is there. Queries
 * must see a change at once, while entries and stays are told when World::Step runs a frame;
 * logging components on the objects record what each side heard. The later tests make their
 * changes after the colliders have already answered, so that kept data which fails to follow shows
 * up as a wrong answer. Destroy needs a step to finish its work, DestroyImmediate does not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

// The contact tests count frames rather than seconds, so one fixed step length serves them all.
constexpr float kFrame = 1.0f / 60.0f;
// Tolerance for positions, distances and normals that went through a transform. Bounds in
// KeptWorldShapesFollowEveryChange are compared exactly instead.
constexpr float kEps = 1e-4f;
// A layer index, not a mask: queries take 1 << kTapLayer. The Button in the scene text of
// CollidersLoadFromSceneData spells the same 13 out by hand.
constexpr int kTapLayer = 13;

// Writes every trigger contact as "<hook> <other object>".
class ContactLog : public Component {
public:
    // In the order heard, and public so that a test can compare the whole list and clear it
    // between phases.
    std::vector<std::string> entries;
    void OnTriggerEnter(Collider* other) override { entries.push_back("enter " + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { entries.push_back("exit " + other->gameObject()->name()); }
};

// Counts the stays it hears, while it says it hears them.
class StayCount : public Component {
public:
    int stays = 0;
    // Returned by HearsTriggerStay. A test clears it to show that stays stop arriving while the
    // contact itself goes on.
    bool hearing = true;
    void OnTriggerStay(Collider*) override { ++stays; }
    bool HearsTriggerStay() const override { return hearing; }
};

// Switches its own object off when anything enters (a pickup collected on contact).
class VanishOnContact : public ContactLog {
public:
    // The entry is written before the object is switched off, because SetActive(false) can end
    // contacts during the call itself, and the log has to show the entry that caused it.
    void OnTriggerEnter(Collider* other) override {
        ContactLog::OnTriggerEnter(other);
        gameObject()->SetActive(false);
    }
};

// Googletest builds a new fixture for each test, so no objects carry over from one to the next.
// The order of the members matters: physics is constructed from world, so world must be declared
// first, and it is then also destroyed last.
struct PhysicsTest : ::testing::Test {
    // Runs after world and physics are constructed and before the test body, so each test starts
    // from reset time.
    PhysicsTest() { Time::Reset(); }

    World world;
    PhysicsSystem physics{world};

    // The collider keeps its default size, a unit cube, so a box at z 5 has its front face at 4.5.
    // The expected distances throughout rely on that half unit.
    GameObject* Box(const std::string& name, const Vector3& pos, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>();
        return go;
    }
    // Radius and trigger flag are set after the collider has been added. No frame runs in between,
    // so contacts are never worked out with the default values.
    GameObject* Sphere(const std::string& name, const Vector3& pos, float radius, bool trigger) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        return go;
    }
    // Gives an empty string when the hit has no collider, so a comparison fails with a readable
    // message instead of a null access.
    static std::string NameOf(const RaycastHit& hit) { return hit.collider ? hit.collider->gameObject()->name() : ""; }
};

// Starts at the origin and runs towards +z. Tests place their objects on this axis so that a
// distance can be read off as a z coordinate.
const Ray kAlongZ{Vector3::Zero(), Vector3::Forward()};

} // namespace

TEST_F(PhysicsTest, RaycastFindsNearestInMaskAndAllSortedNearestFirst) {
    Box("far", {0, 0, 15}, kTapLayer);
    Box("near", {0, 0, 5}, 0);
    Box("mid", {0, 0, 10}, kTapLayer);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(NameOf(hit), "near");
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 4.5f}, kEps));
    EXPECT_TRUE(ApproxEqual(hit.normal, Vector3::Back(), kEps));
    EXPECT_EQ(hit.transform(), hit.collider->transform());

    // The nearer box on layer 0 is masked out.
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Mathf::Infinity, 1 << kTapLayer));
    EXPECT_EQ(NameOf(hit), "mid");
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
    // A reach of 9 ends half a unit short of mid's face at 9.5, and the mask leaves out near.
    EXPECT_FALSE(Physics::Raycast(kAlongZ, 9.0f, 1 << kTapLayer));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::Back())));

    const std::vector<RaycastHit> all = Physics::RaycastAll(kAlongZ);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NameOf(all[0]), "near");
    EXPECT_EQ(NameOf(all[1]), "mid");
    EXPECT_EQ(NameOf(all[2]), "far");
    EXPECT_NEAR(all[2].distance, 14.5f, kEps);
    // A reach of 10 takes in the faces at 4.5 and 9.5 but not the one at 14.5.
    EXPECT_EQ(Physics::RaycastAll(kAlongZ, 10.0f).size(), 2u);
}

// A query for one layer looks at that layer's colliders only; the list it keeps must follow
// colliders that join, leave or change layer after it was made, and keep registration order for
// hits at the same distance.
TEST_F(PhysicsTest, OneLayerQueriesFollowJoinsLeavesAndLayerChanges) {
    constexpr int kOther = 4;
    const int tap = 1 << kTapLayer;
    // A miss gives "-", which is no object's name, so a lost collider cannot be mistaken for a
    // found one.
    auto nearest = [&](int mask) {
        RaycastHit hit;
        return Physics::Raycast(kAlongZ, hit, Mathf::Infinity, mask) ? NameOf(hit) : std::string("-");
    };
    GameObject* a = Box("a", {0, 0, 10}, kTapLayer);
    EXPECT_EQ(nearest(tap), "a");
    GameObject* b = Box("b", {0, 0, 5}, kTapLayer); // joins after the list was made
    EXPECT_EQ(nearest(tap), "b");
    // b leaves the layer but stays in the world, so a list that only noticed removed colliders
    // would still answer b.
    b->SetLayer(0);
    EXPECT_EQ(nearest(tap), "a");
    GameObject* c = Box("c", {0, 0, 3}, kOther);
    EXPECT_EQ(nearest(1 << kOther), "c"); // another layer asked in between
    c->SetLayer(kTapLayer);
    EXPECT_EQ(nearest(tap), "c");
    // Only a lies around z 10. c is on the layer too, but its box ends at 3.5, so the overlap
    // query must use the same up-to-date list and still test the shapes.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 0.1f, tap).size(), 1u);
    c->SetActive(false);
    EXPECT_EQ(nearest(tap), "a");
    Box("a2", {0, 0, 10}, kTapLayer); // as near as a, registered later
    // Both boxes are hit at 9.5, and the tie goes to the one registered first.
    EXPECT_EQ(nearest(tap), "a");
    // Takes effect without a frame, so the very next query must no longer know a.
    world.DestroyImmediate(a);
    EXPECT_EQ(nearest(tap), "a2");
    c->SetActive(true);
    EXPECT_EQ(nearest(tap), "c");
    c->SetLayer(kOther);
    // c, at z 3, would be nearer but is now on layer 4, outside the mask. Bit 0 lets b in, whose
    // face at 4.5 comes before a2's at 9.5.
    EXPECT_EQ(nearest(tap | 1), "b"); // two layers: every collider is looked at
}

// A sphere stays a sphere under uneven scale: its world radius comes from the largest axis scale,
// whichever way the ray runs.
TEST_F(PhysicsTest, SphereHitUsesLargestScaleAndIgnoresRayFromInside) {
    GameObject* ball = Sphere("ball", {0, 0, 10}, 0.5f, false);
    // The y scale of 2 decides, so the radius is 0.5 x 2 = 1 and the ray along z meets the ball at
    // 9, not at 9.5 as the z scale alone would give.
    ball->transform()->SetLocalScale({1, 2, 1}); // world radius 1

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kEps);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 9}, kEps));
    EXPECT_TRUE(ApproxEqual(hit.normal, Vector3::Back(), kEps));
    // Grazing the side at x = 0.9 still hits; x = 1.1 misses.
    EXPECT_TRUE(Physics::Raycast(Ray({0.9f, 0, 0}, Vector3::Forward())));
    EXPECT_FALSE(Physics::Raycast(Ray({1.1f, 0, 0}, Vector3::Forward())));
    // This ray starts at the ball's centre. The surface it would leave through does not count as a
    // hit.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, Vector3::Forward())));
}

// Each row places one box at z 10 with its own rotation and scale. The rows are chosen so that
// testing against the axis-aligned bounds, or forgetting the rotation or the sign of a scale,
// gives a different distance or a hit where there is none.
TEST_F(PhysicsTest, RotatedAndScaledBoxIsHitWhereItReallyIs) {
    struct Case {
        const char* what;
        Vector3 euler;
        Vector3 scale;
        Ray ray;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // In the side row the ray starts at x -10 and meets the face at x -0.5, which gives 9.5. The
    // mirrored box has a half width of 1 despite its negative scale, so its face lies at x -1 and
    // the distance is 9. Rows that expect a miss leave distance and normal at zero, since nothing
    // reads them.
    const Case cases[] = {
        // Long x axis (4) turned onto world z: the box spans z 8..12 and x -0.5..0.5.
        {"long axis along z, front", {0, 90, 0}, {4, 1, 1}, kAlongZ, true, 8.0f, Vector3::Back()},
        {"long axis along z, side",
         {0, 90, 0},
         {4, 1, 1},
         Ray({-10, 0, 11.5f}, Vector3::Right()),
         true,
         9.5f,
         Vector3::Left()},
        {"long axis along z, beside", {0, 90, 0}, {4, 1, 1}, Ray({0.6f, 0, 0}, Vector3::Forward()), false, 0, {}},
        // Turned 45 degrees: a diamond with corners at x = +-0.707; its AABB would be hit at 9.293.
        {"diamond near its corner",
         {0, 45, 0},
         {1, 1, 1},
         Ray({0.69f, 0, 0}, Vector3::Forward()),
         true,
         10.0f - (0.70711f - 0.69f),
         (Vector3(1, 0, -1)).normalized()},
        {"diamond past its corner", {0, 45, 0}, {1, 1, 1}, Ray({0.72f, 0, 0}, Vector3::Forward()), false, 0, {}},
        {"mirrored scale", {0, 0, 0}, {-2, 1, 1}, Ray({-10, 0, 10}, Vector3::Right()), true, 9.0f, Vector3::Left()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* box = Box("box", {0, 0, 10});
        box->transform()->SetEulerAngles(c.euler);
        box->transform()->SetLocalScale(c.scale);
        RaycastHit hit;
        // ASSERT rather than EXPECT, because the checks below read hit, which means something only
        // if the ray really hit.
        ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, kEps);
            EXPECT_TRUE(ApproxEqual(hit.point, c.ray.GetPoint(c.distance), kEps));
            EXPECT_TRUE(ApproxEqual(hit.normal, c.normal, kEps));
        }
        // Removed at once, since the next row puts its box in the same place and would otherwise
        // have two to hit.
        world.DestroyImmediate(box);
    }
}

// Runs once with the mesh set on the collider and once with the mesh taken from a MeshFilter on
// the same object; both must give the same hits and texture coordinates.
TEST_F(PhysicsTest, QuadMeshColliderGivesTextureCoordinateAtHitPoint) {
    for (bool viaFilter : {false, true}) {
        SCOPED_TRACE(viaFilter ? "mesh of the MeshFilter" : "mesh of the collider");
        // A 10 x 10 ground on the x-z plane: the quad's local +y turns onto world +z.
        GameObject* ground = world.CreateGameObject("ground");
        ground->transform()->SetEulerAngles({90, 0, 0});
        // The quad lies in its local x-y plane, so x and y are scaled and z stays 1. After the
        // turn the ground covers -5 to 5 on world x and z.
        ground->transform()->SetLocalScale({10, 10, 1});
        ground->SetLayer(10);
        auto* collider = ground->AddComponent<MeshCollider>();
        if (viaFilter) ground->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Quad());
        else collider->SetSharedMesh(Mesh::Quad());

        struct Case {
            Vector3 ground;
            Vector2 uv;
        };
        // The ground is 10 wide and centred, so u = x / 10 + 0.5 and v = z / 10 + 0.5. For x -2.5
        // and z 2.5 that gives 0.25 and 0.75. Points off the centre with unequal coordinates would
        // expose swapped or flipped axes.
        const Case cases[] = {
            {{-2.5f, 0, 2.5f}, {0.25f, 0.75f}}, {{4, 0, -3}, {0.9f, 0.2f}}, {{0, 0, 0}, {0.5f, 0.5f}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.ground.x << "," << c.ground.z);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray(c.ground + Vector3(0, 10, 0), Vector3::Down()), hit, 100.0f, 1 << 10));
            EXPECT_NEAR(hit.distance, 10.0f, kEps);
            EXPECT_TRUE(ApproxEqual(hit.point, c.ground, kEps));
            EXPECT_TRUE(ApproxEqual(hit.normal, Vector3::Up(), kEps));
            EXPECT_TRUE(ApproxEqual(hit.textureCoord, c.uv, kEps));
        }
        EXPECT_FALSE(Physics::Raycast(Ray({5.5f, 10, 0}, Vector3::Down()))); // off the edge
        ground->transform()->SetPosition({100, 0, 0});                       // the cached vertices follow
        // The ground now covers x 95 to 105, so the old place must miss and the new one must hit,
        // with no frame run in between.
        EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, Vector3::Down())));
        EXPECT_TRUE(Physics::Raycast(Ray({100, 10, 0}, Vector3::Down())));
        world.DestroyImmediate(ground);
    }
}

// Each row takes a box out of play in a different way, and all three kinds of query must miss it
// at once, before any frame has run, and still miss it afterwards. Where the row can be undone,
// the box must come back just as promptly.
TEST_F(PhysicsTest, ColliderThatDoesNotTakePartIsNeverHit) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& child)> off;
        std::function<void(GameObject& parent, GameObject& child)> on; // null: gone for good
    };
    const Case cases[] = {
        {"disabled collider", [](GameObject&, GameObject& c) { c.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject&, GameObject& c) { c.GetComponent<Collider>()->SetEnabled(true); }},
        {"inactive object", [](GameObject&, GameObject& c) { c.SetActive(false); },
         [](GameObject&, GameObject& c) { c.SetActive(true); }},
        {"inactive parent", [](GameObject& p, GameObject&) { p.SetActive(false); },
         [](GameObject& p, GameObject&) { p.SetActive(true); }},
        {"trigger while queries skip triggers",
         [](GameObject&, GameObject& c) {
             c.GetComponent<Collider>()->SetIsTrigger(true);
             // This setting is static and so outlives the row. The matching "on" function turns it
             // back on; left off, it would hide triggers from the queries that follow. The
             // collider itself stays a trigger and is hit as one.
             Physics::SetQueriesHitTriggers(false);
         },
         [](GameObject&, GameObject&) { Physics::SetQueriesHitTriggers(true); }},
        {"destroyed collider", [this](GameObject&, GameObject& c) { world.Destroy(c.GetComponent<Collider>()); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = world.CreateGameObject("parent");
        GameObject* child = world.CreateGameObject("child", parent->transform());
        child->transform()->SetPosition({0, 0, 5});
        child->AddComponent<BoxCollider>();
        // Proves that the box can be hit to begin with; without that, the misses below would show
        // nothing.
        ASSERT_TRUE(Physics::Raycast(kAlongZ));
        c.off(*parent, *child);
        EXPECT_FALSE(Physics::Raycast(kAlongZ));
        EXPECT_TRUE(Physics::RaycastAll(kAlongZ).empty());
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
        // Lets a deferred Destroy finish, so the miss is checked both while the collider is only
        // marked for removal and once it is gone.
        world.Step(kFrame);
        EXPECT_FALSE(Physics::Raycast(kAlongZ));
        if (c.on) {
            c.on(*parent, *child);
            EXPECT_TRUE(Physics::Raycast(kAlongZ));
        }
        // Destroying the parent takes the child and its collider along, which the ray after it
        // confirms for the rows that had switched the box back on.
        world.DestroyImmediate(parent);
        EXPECT_FALSE(Physics::Raycast(kAlongZ));
    }
}

// Checks pairs of shapes directly through Overlaps, then repeats the box corner case with a query
// sphere. The telling rows are those whose bounds overlap while the shapes themselves do not.
TEST_F(PhysicsTest, ShapesOverlapExactlyNotByTheirBounds) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    struct Case {
        const char* what;
        bool aBox, bBox;
        Vector3 bPos;
        float bTurn; // degrees about y
        bool overlap;
    };
    // Spheres have radius 0.5 and boxes half size 0.5, and touching counts as overlap. A sphere at
    // 0.9, 0.9 is 0.4 from the box corner on both axes, so 0.566 away, more than its radius. The
    // diamond's corner reaches 0.707 from its centre: at x 1.15 it ends at 0.443, inside the box
    // face at 0.5. At 1.16, 1.16 only its bounds, starting at 0.453, reach the box.
    const Case cases[] = {
        {"spheres touching", false, false, {1, 0, 0}, 0, true},
        {"spheres apart", false, false, {1.01f, 0, 0}, 0, false},
        {"sphere off a box corner", true, false, {0.9f, 0, 0.9f}, 0, false}, // bounds overlap
        {"sphere on a box face", true, false, {0.95f, 0, 0}, 0, true},
        {"diamond beside a box", true, true, {1.16f, 0, 1.16f}, 45, false}, // bounds overlap
        {"diamond tip into a box", true, true, {1.15f, 0, 0}, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->transform()->SetPosition(c.bPos);
        b->transform()->SetEulerAngles({0, c.bTurn, 0});
        // The cast gives both branches of the conditional a common type, since a BoxCollider
        // pointer and a SphereCollider pointer do not convert to each other.
        Collider* ca =
            c.aBox ? static_cast<Collider*>(a->AddComponent<BoxCollider>()) : a->AddComponent<SphereCollider>();
        Collider* cb =
            c.bBox ? static_cast<Collider*>(b->AddComponent<BoxCollider>()) : b->AddComponent<SphereCollider>();
        EXPECT_EQ(ca->Overlaps(*cb), c.overlap);
        // Asked both ways round, because a box against a sphere and a sphere against a box must
        // agree.
        EXPECT_EQ(cb->Overlaps(*ca), c.overlap);
        world.Destroy(ca);
        world.Destroy(cb);
        // Destroy only marks the two colliders. The frame removes them, so a and b each carry a
        // single collider in the next row.
        world.Step(kFrame);
    }

    // The query sphere sees the same shapes, within its layer mask.
    a->AddComponent<BoxCollider>();
    // Set after the collider was added, so the mask checks below also rely on the collider
    // following its object's layer.
    a->SetLayer(kTapLayer);
    const Vector3 offCorner{0.9f, 0, 0.9f}; // 0.566 from the box's vertical edge
    // The two radii, 0.5 and 0.6, lie on either side of the 0.566 to the box's edge. A test
    // against bounds would already answer yes at 0.5.
    EXPECT_TRUE(Physics::OverlapSphere(offCorner, 0.5f).empty());
    ASSERT_EQ(Physics::OverlapSphere(offCorner, 0.6f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(offCorner, 0.6f)[0]->gameObject(), a);
    EXPECT_TRUE(Physics::OverlapSphere(offCorner, 0.6f, ~(1 << kTapLayer)).empty());
}

// The mover crosses a trigger sphere of radius 1 in small steps. Though it overlaps on many frames
// in a row, each side must hear one entry and one exit.
TEST_F(PhysicsTest, TriggerEntersOnceAndExitsOnceAsObjectPassesThrough) {
    GameObject* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    GameObject* mover = Box("mover", {-5, 0, 0});
    auto* moverLog = mover->AddComponent<ContactLog>();
    GameObject* bystander = Box("bystander", {0, 0, 0}); // overlaps the gate from the start
    bystander->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});

    // A quarter is exact in binary, so the loop really reaches x 5. With a half width of 0.5 the
    // mover touches the gate from x -1.5 to 1.5, which spans many frames of the run.
    for (float x = -5.0f; x <= 5.0f; x += 0.25f) {
        mover->transform()->SetPosition({x, 0, 0});
        world.Step(kFrame);
    }
    // Nothing about the bystander, although the mover passes right through it: both are solid, and
    // a pair needs at least one trigger to report.
    EXPECT_EQ(moverLog->entries, (std::vector<std::string>{"enter gate", "exit gate"}));
    // The bystander comes first because it overlaps on the very first frame, when the mover is
    // still at x -5. It never leaves, so its pair is the one still counted below.
    EXPECT_EQ(gateLog->entries, (std::vector<std::string>{"enter bystander", "enter mover", "exit mover"}));
    EXPECT_EQ(physics.ContactCount(), 1u);

    // Two solid colliders report nothing to each other.
    mover->transform()->SetPosition(Vector3::Zero());
    // Changed before the next frame, so no frame ever sees the returned mover together with a
    // trigger gate.
    gate->GetComponent<Collider>()->SetIsTrigger(false);
    moverLog->entries.clear();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(moverLog->entries.empty());
}

// However one side leaves, the side that remains must hear exactly one exit, and the side that
// left must hear none.
TEST_F(PhysicsTest, LeavingSideSendsExitToTheSurvivorOnly) {
    struct Case {
        const char* what;
        std::function<void(GameObject& leaver)> leave;
        bool comesBack;
    };
    const Case cases[] = {
        {"destroyed", [this](GameObject& g) { world.Destroy(&g); }, false},
        {"deactivated", [](GameObject& g) { g.SetActive(false); }, true},
        {"collider disabled", [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* zone = Sphere("zone", {0, 0, 0}, 1.0f, true);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        GameObject* coin = Sphere("coin", {0.5f, 0, 0}, 0.5f, false);
        auto* coinLog = coin->AddComponent<ContactLog>();
        world.Step(kFrame);
        ASSERT_EQ(zoneLog->entries, (std::vector<std::string>{"enter coin"}));

        c.leave(*coin);
        world.Step(kFrame);
        // The first frame carries out a deferred Destroy. The second shows that the exit is not
        // sent again.
        world.Step(kFrame);
        EXPECT_EQ(zoneLog->entries, (std::vector<std::string>{"enter coin", "exit coin"}));
        EXPECT_EQ(physics.ContactCount(), 0u);
        // The coin's log may be read only in these rows. In the destroyed row the object and its
        // components are gone after the frames above, and coin and coinLog point to nothing.
        if (c.comesBack) {
            EXPECT_EQ(coinLog->entries, (std::vector<std::string>{"enter zone"}));
            // Both ways of leaving are undone together so that one body serves both rows. The coin
            // must then be announced as a new entry.
            coin->SetActive(true);
            coin->GetComponent<Collider>()->SetEnabled(true);
            world.Step(kFrame);
            EXPECT_EQ(zoneLog->entries.back(), "enter coin");
            world.Destroy(coin);
        }
        world.Destroy(zone);
        // Completes the removal of zone and coin, so the next row starts without old colliders
        // that could overlap its own.
        world.Step(kFrame);
    }
}

TEST_F(PhysicsTest, CollidersLoadFromSceneData) {
    // The scene gives its component types as text, so the collider types are registered before it
    // is loaded.
    RegisterPhysicsTypes();
    // The expected numbers follow from this text. Button's face is at 5 + 1 - 1 = 5, where the 1s
    // are its centre offset and half its size, and Gem's surface is at 20 - 0.7 = 19.3. Ground is
    // shifted by 0.25 on x and y, so the ray meets the unit quad at local -0.25, -0.25, which is
    // texture coordinate 0.25, 0.25.
    std::istringstream in(R"({"format":1,"objects":[
        {"name":"Button","layer":13,"position":[0,0,5],"components":[
            {"type":"BoxCollider","center":[0,0,1],"size":[2,2,2]}]},
        {"name":"Gem","position":[0,0,20],"components":[
            {"type":"SphereCollider","radius":0.7,"isTrigger":true}]},
        {"name":"Ground","position":[0.25,0.25,30],"components":[{"type":"MeshCollider","mesh":"Quad"}]}]})");
    ASSERT_TRUE(world.LoadSceneFromStream(in, "Test", "test.json"));

    const std::vector<RaycastHit> hits = Physics::RaycastAll(kAlongZ);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(NameOf(hits[0]), "Button");
    EXPECT_NEAR(hits[0].distance, 5.0f, kEps);
    EXPECT_EQ(NameOf(hits[1]), "Gem");
    EXPECT_NEAR(hits[1].distance, 19.3f, kEps);
    EXPECT_TRUE(hits[1].collider->isTrigger());
    EXPECT_FALSE(hits[0].collider->isTrigger());
    EXPECT_EQ(NameOf(hits[2]), "Ground");
    EXPECT_TRUE(ApproxEqual(hits[2].textureCoord, {0.25f, 0.25f}, kEps));
}

// A handler that switches its own object off ends the contact while it is still being announced.
// Both orders of creation are tried, because that order can decide which side is told first and so
// whether the player has already heard the entry.
TEST_F(PhysicsTest, HandlerSwitchingAnObjectOffKeepsEntersAndExitsPaired) {
    for (bool pickupFirst : {true, false}) {
        SCOPED_TRACE(pickupFirst ? "pickup made first" : "pickup made second");
        GameObject* pickup = nullptr;
        GameObject* player = nullptr;
        if (pickupFirst) pickup = Sphere("pickup", {0, 0, 0}, 0.5f, true);
        player = Sphere("player", {0, 0, 0}, 0.5f, false);
        if (!pickupFirst) pickup = Sphere("pickup", {0, 0, 0}, 0.5f, true);
        auto* pickupLog = pickup->AddComponent<VanishOnContact>();
        auto* playerLog = player->AddComponent<ContactLog>();
        world.Step(kFrame);
        world.Step(kFrame);

        EXPECT_FALSE(pickup->activeSelf());
        // The pickup hears the player once. The exit caused by its own switching off does not
        // reach it, and the second frame brings no new entry.
        EXPECT_EQ(pickupLog->entries, (std::vector<std::string>{"enter player"}));
        // The player either heard nothing or heard both halves.
        const auto& p = playerLog->entries;
        // An entry without its exit, or an exit without its entry, would fail here. The size is
        // printed to tell the two cases apart from longer logs.
        EXPECT_TRUE(p.empty() || p == (std::vector<std::string>{"enter pickup", "exit pickup"})) << p.size();
        EXPECT_EQ(physics.ContactCount(), 0u);
        world.Destroy(pickup);
        world.Destroy(player);
        world.Step(kFrame);
    }
}

// Stays reach the components that take them, every frame after the entry; a pair that nobody on
// either object listens to is not followed, and a listener added later hears it as an entry.
TEST_F(PhysicsTest, StaysReachListenersAndUnheardPairsAreNotFollowed) {
    GameObject* zone = Sphere("zone", {0, 0, 0}, 1.0f, true);
    auto* stays = zone->AddComponent<StayCount>();
    Sphere("coin", {0.5f, 0, 0}, 0.5f, false);
    GameObject* a = Sphere("a", {10, 0, 0}, 1.0f, true);
    GameObject* b = Sphere("b", {10.5f, 0, 0}, 1.0f, true);
    world.Step(kFrame); // the entry
    for (int i = 0; i < 4; ++i) world.Step(kFrame);
    // Five frames ran, but the first is the entry and does not count as a stay.
    EXPECT_EQ(stays->stays, 4);
    EXPECT_EQ(physics.ContactCount(), 1u) << "the two triggers a and b have nobody listening";

    // A listener that says it has no use for stays is not told of them; the contact goes on.
    stays->hearing = false;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(stays->stays, 4);
    stays->hearing = true;
    world.Step(kFrame);
    // The contact went on while its listener was deaf to stays, so the first frame after that is a
    // stay again and the count goes from 4 to 5.
    EXPECT_EQ(stays->stays, 5);

    // a and b have overlapped since they were made, but nobody listened. With this listener their
    // pair starts being followed, so the next frame reports an entry and not a stay.
    auto* bLog = b->AddComponent<ContactLog>();
    world.Step(kFrame);
    EXPECT_EQ(bLog->entries, (std::vector<std::string>{"enter a"}));
    EXPECT_EQ(physics.ContactCount(), 2u);
    a->SetActive(false);
    // No frame has run since a was switched off: the exit is sent from within SetActive.
    EXPECT_EQ(bLog->entries, (std::vector<std::string>{"enter a", "exit a"}));

    // Once its last listener is gone the pair is no longer followed.
    a->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(physics.ContactCount(), 2u);
    world.Destroy(bLog);
    world.Step(kFrame);
    // Two frames are needed, because the listener is only removed in the course of the first. The
    // pair is dropped in the one after it, which leaves zone and coin.
    world.Step(kFrame);
    EXPECT_EQ(physics.ContactCount(), 1u);
}

// Frames in which nobody listens are skipped whole; whatever can bring a listener back (a
// listening component added, a listening collider joining) is heard on the next frame.
TEST_F(PhysicsTest, FramesWithoutListenersWakeForEveryNewListener) {
    GameObject* zone = Sphere("zone", {0, 0, 0}, 1.0f, true);
    GameObject* coin = Sphere("coin", {0.5f, 0, 0}, 0.5f, false);
    // Several quiet frames, so that the skipping has set in before a listener appears.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_EQ(physics.ContactCount(), 0u);

    auto* zoneLog = zone->AddComponent<ContactLog>();
    world.Step(kFrame);
    EXPECT_EQ(zoneLog->entries, (std::vector<std::string>{"enter coin"}));

    // The listener goes: the pair ends, and the quiet frames after it hear nothing.
    world.Destroy(zoneLog);
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_EQ(physics.ContactCount(), 0u);

    // A listening object switched on again joins with its collider.
    GameObject* probe = Sphere("probe", {-0.5f, 0, 0}, 0.5f, false);
    auto* probeLog = probe->AddComponent<ContactLog>();
    // Switched off before any frame has seen the probe, so its log must stay empty until it comes
    // back.
    probe->SetActive(false);
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_TRUE(probeLog->entries.empty());
    probe->SetActive(true);
    world.Step(kFrame);
    // The zone itself has no listener any more; the probe's own log is enough to have the pair
    // followed. The probe also touches the coin at the origin, but both are solid.
    EXPECT_EQ(probeLog->entries, (std::vector<std::string>{"enter zone"}));
    coin->SetActive(false);
    // The one contact is zone with probe. Zone with coin has no listener on either side, so
    // switching the coin off changes nothing in the count.
    EXPECT_EQ(physics.ContactCount(), 1u);
}

// Colliders keep their world shapes from frame to frame. Every change that moves or resizes one
// (its own transform, a parent's, its own fields) must show in the next answer: a collider made
// anew in the same place and with the same fields has exactly the same bounds.
TEST_F(PhysicsTest, KeptWorldShapesFollowEveryChange) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child");
    child->transform()->SetParent(parent->transform());
    auto* sphere = child->AddComponent<SphereCollider>();
    auto* box = child->AddComponent<BoxCollider>();
    GameObject* zone = Sphere("zone", {10, 0, 0}, 0.25f, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each row starts from the state the rows before it left. In the last one
    // the parent's y of -1 cancels the child's local y of 1, which puts the child at the zone.
    const Case cases[] = {
        {"parent moved",
         [&] {
             parent->transform()->SetPosition({3, 0, 0});
         }},
        {"parent scaled",
         [&] {
             parent->transform()->SetLocalScale({2, 1, 1});
         }},
        {"parent turned",
         [&] {
             parent->transform()->SetEulerAngles({0, 90, 0});
         }},
        {"child moved",
         [&] {
             child->transform()->SetLocalPosition({0, 1, 0});
         }},
        {"radius", [&] { sphere->SetRadius(0.75f); }},
        {"size",
         [&] {
             box->SetSize({1, 1, 4});
         }},
        {"centres",
         [&] {
             sphere->SetCenter({0, 0, 1});
             box->SetCenter({1, 0, 0});
         }},
        {"into the zone",
         [&] {
             parent->transform()->SetPosition({10, -1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)sphere->bounds();
        (void)box->bounds();
        // The bounds have just been read and a frame is run, so the shapes are already worked out
        // when the change comes. Without this the first reading after the change might be a fresh
        // calculation and prove nothing.
        world.Step(kFrame);
        c.change();
        GameObject* fresh = world.CreateGameObject("fresh");
        // Passing false keeps the local values instead of the world ones, so that after the local
        // position is copied the new object passes through the same parent transforms as the
        // child.
        fresh->transform()->SetParent(parent->transform(), false);
        fresh->transform()->SetLocalPosition(child->transform()->localPosition());
        auto* freshSphere = fresh->AddComponent<SphereCollider>();
        freshSphere->SetRadius(sphere->radius());
        freshSphere->SetCenter(sphere->center());
        auto* freshBox = fresh->AddComponent<BoxCollider>();
        freshBox->SetSize(box->size());
        freshBox->SetCenter(box->center());
        EXPECT_EQ(sphere->bounds().center, freshSphere->bounds().center);
        EXPECT_EQ(sphere->bounds().extents, freshSphere->bounds().extents);
        EXPECT_EQ(box->bounds().center, freshBox->bounds().center);
        EXPECT_EQ(box->bounds().extents, freshBox->bounds().extents);
        world.Destroy(fresh);
    }
    world.Step(kFrame);
    // The sphere alone reaches the zone: its radius is 0.75 x 2 = 1.5 and its centre is 1 away
    // along x. The box centre ends up 2 away along z with a half depth of 1, so it stops short of
    // the zone's 0.25. One collider in contact means one entry. The fresh copies were marked for
    // destruction before a frame could sweep them.
    EXPECT_EQ(zoneLog->entries, (std::vector<std::string>{"enter child"}));
    parent->transform()->SetPosition(Vector3::Zero());
    world.Step(kFrame);
    EXPECT_EQ(zoneLog->entries, (std::vector<std::string>{"enter child", "exit child"}));
}

namespace {

// Writes every contact, stays included, to one log shared by all objects: "<self> <hook> <other>".
class OrderLog : public Component {
public:
    // One log for all objects, since the order between objects is what is tested. Being static it
    // outlives a test, so every frame to be checked must clear it first.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void OnTriggerEnter(Collider* other) override { Write("enter", other); }
    void OnTriggerStay(Collider* other) override { Write("stay", other); }
    void OnTriggerExit(Collider* other) override { Write("exit", other); }

private:
    void Write(const char* hook, Collider* other) {
        Log().push_back(gameObject()->name() + " " + hook + " " + other->gameObject()->name());
    }
};

} // namespace

// A frame tells the ended pairs, then the lasting ones, then the new ones, each kind in the order
// of its colliders' ids, whatever order the sweep along x meets them in (here the reverse), and
// both when the set of pairs changed since the frame before and when it did not.
TEST_F(PhysicsTest, ContactsOfAFrameComeExitsStaysEntersInIdOrder) {
    // z is made first and the movers after it in the order a, b, c, so the ids follow the names.
    // The movers are solid and overlap only z in a way that reports, so each pair has z in it.
    GameObject* z = Sphere("z", {0, 0, 0}, 1.0f, true);
    z->AddComponent<OrderLog>();
    // Inside, a lies furthest along x and c least: the sweep meets c first.
    const Vector3 inside[] = {{0.8f, 0, 0}, {0, 0, 0.8f}, {-0.8f, 0, 0}};
    GameObject* movers[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        movers[i] = Sphere(names[i], inside[i], 0.5f, false);
        movers[i]->AddComponent<OrderLog>();
    }
    struct Frame {
        const char* what;
        bool in[3];
        std::vector<std::string> log;
    };
    // Each row is one frame and starts from the state the row before it left. Within a pair z is
    // told first. When a and b come back, c's stay is told before their entries although c has the
    // highest id, because the kind of contact comes before the id.
    const Frame frames[] = {
        {"all enter",
         {true, true, true},
         {"z enter a", "a enter z", "z enter b", "b enter z", "z enter c", "c enter z"}},
        {"all stay", {true, true, true}, {"z stay a", "a stay z", "z stay b", "b stay z", "z stay c", "c stay z"}},
        {"again", {true, true, true}, {"z stay a", "a stay z", "z stay b", "b stay z", "z stay c", "c stay z"}},
        {"a and b leave",
         {false, false, true},
         {"z exit a", "a exit z", "z exit b", "b exit z", "z stay c", "c stay z"}},
        {"they come back",
         {true, true, true},
         {"z stay c", "c stay z", "z enter a", "a enter z", "z enter b", "b enter z"}},
        {"c leaves as b goes",
         {true, false, false},
         {"z exit b", "b exit z", "z exit c", "c exit z", "z stay a", "a stay z"}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // Movers that are out wait at x 10, 13 and 16, clear of the zone and of each other.
        for (int i = 0; i < 3; ++i)
            movers[i]->transform()->SetPosition(f.in[i] ? inside[i]
                                                        : Vector3(10.0f + 3.0f * static_cast<float>(i), 0, 0));
        OrderLog::Log().clear();
        world.Step(kFrame);
        EXPECT_EQ(OrderLog::Log(), f.log);
    }
}

namespace {

// OrderLog that, on hearing a chosen contact, runs a reaction (switching another collider off).
class ReactingLog : public OrderLog {
public:
    std::string on;
    // Runs once: it is emptied before it is called. A row sets it anew when it wants a reaction.
    std::function<void()> react;
    void OnTriggerStay(Collider* other) override {
        // The stay is written before the reaction runs, so that an exit caused by the reaction
        // comes after it in the log.
        OrderLog::OnTriggerStay(other);
        // The exchange leaves react empty before the call, so a stay that arrives while the
        // reaction is still running cannot start it again.
        if (react && other->gameObject()->name() == on) std::exchange(react, nullptr)();
    }
};

} // namespace

// Pairs stay paired through what can end one outside the sweep: a stay handler switching a
// collider off, a collider switched off and on again between frames, and the last listener going.
TEST_F(PhysicsTest, ContactsEndedOutsideTheSweepStayPaired) {
    GameObject* z = Sphere("z", {0, 0, 0}, 1.0f, true);
    auto* zLog = z->AddComponent<ReactingLog>();
    GameObject* movers[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        movers[i] = Sphere(names[i], {0.8f - 0.8f * static_cast<float>(i), 0, 0}, 0.5f, false);
        movers[i]->AddComponent<OrderLog>();
    }
    // The first frame gives the entries and the second the first stays, so every pair is an
    // established one when the rows begin.
    world.Step(kFrame);
    world.Step(kFrame);
    ASSERT_EQ(physics.ContactCount(), 3u);

    struct Frame {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> log;
        size_t contacts;
    };
    // Each row continues from the one before. In the first, z's exit from c stands between the two
    // halves of b's stay, because it is sent while z is handling b, and c's own stay is never
    // told. When a goes off and on, the exit is sent at once and the return is a new entry, told
    // after the stays. Listeners marked for destruction hear nothing in that frame, yet their
    // pairs are still counted until the next.
    const Frame frames[] = {
        {"z switches c off while told of b",
         [&] {
             zLog->on = "b";
             zLog->react = [&] { movers[2]->SetActive(false); };
         },
         {"z stay a", "a stay z", "z stay b", "z exit c", "b stay z"},
         2},
        {"c comes back",
         [&] { movers[2]->SetActive(true); },
         {"z stay a", "a stay z", "z stay b", "b stay z", "z enter c", "c enter z"},
         3},
        {"a off and on between frames",
         [&] {
             movers[0]->SetActive(false);
             movers[0]->SetActive(true);
         },
         {"z exit a", "z stay b", "b stay z", "z stay c", "c stay z", "z enter a", "a enter z"},
         3},
        {"nothing changes", [] {}, {"z stay a", "a stay z", "z stay b", "b stay z", "z stay c", "c stay z"}, 3},
        {"every listener is destroyed (at the frame's end)",
         [&] {
             world.Destroy(zLog);
             for (GameObject* m : movers) world.Destroy(m->GetComponent<OrderLog>());
         },
         {},
         3},
        {"the pairs nobody hears are dropped", [] {}, {}, 0},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // Cleared before the change and not after it, since switching a collider off writes its
        // exit during f.before().
        OrderLog::Log().clear();
        f.before();
        world.Step(kFrame);
        EXPECT_EQ(OrderLog::Log(), f.log);
        EXPECT_EQ(physics.ContactCount(), f.contacts);
    }
}

// Questions about one layer walk that layer's colliders: they must see layer changes, colliders
// leaving and joining again (which puts them last among equals), and destroyed ones gone, exactly
// as a walk over every collider would.
TEST_F(PhysicsTest, OneLayerQueriesFollowLayerChangesJoinsAndLeaves) {
    GameObject* nearBox = Box("near", {0, 0, 5}, 0);
    GameObject* mid = Box("mid", {0, 0, 10}, kTapLayer);
    GameObject* farBox = Box("far", {0, 0, 15}, kTapLayer);
    GameObject* twin = Box("twin", {0, 0, 10}, kTapLayer); // where mid is, joined after it
    // Joins names with single spaces, so an expected result can be written as one string in which
    // the order counts too.
    const auto named = [](std::string& out, const Collider* c) {
        out += (out.empty() ? "" : " ") + c->gameObject()->name();
    };
    const auto hitNames = [&](const std::vector<RaycastHit>& hits) {
        std::string out;
        for (const RaycastHit& h : hits) named(out, h.collider);
        return out;
    };
    const auto colliderNames = [&](const std::vector<Collider*>& colliders) {
        std::string out;
        for (const Collider* c : colliders) named(out, c);
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* nearest;
        const char* hits;
        const char* overlapping;
    };
    // Ray hits are sorted by distance, with ties in order of joining; overlaps come in order of
    // joining alone. That is why the first row has "mid twin far" for one and "mid far twin" for
    // the other. Switching off and on moves mid behind twin, while a change of layer keeps a
    // collider's place: far comes back ahead of mid, which has rejoined since.
    const Step steps[] = {
        {"as made", [] {}, "mid", "mid twin far", "mid far twin"},
        {"near joins the layer", [&] { nearBox->SetLayer(kTapLayer); }, "near", "near mid twin far",
         "near mid far twin"},
        {"mid switched off", [&] { mid->SetActive(false); }, "near", "near twin far", "near far twin"},
        {"mid joins again, after twin", [&] { mid->SetActive(true); }, "near", "near twin mid far",
         "near far twin mid"},
        {"far leaves the layer", [&] { farBox->SetLayer(0); }, "near", "near twin mid", "near twin mid"},
        {"near and twin destroyed",
         [&] {
             world.Destroy(nearBox);
             world.Destroy(twin);
             // Carries out the two deferred removals before the queries are asked.
             world.Step(kFrame);
         },
         "mid", "mid", "mid"},
        {"a new box joins",
         [&] {
             Box("new", {0, 0, 7}, kTapLayer);
         },
         "new", "new mid", "mid new"},
        {"far comes back, never having left", [&] { farBox->SetLayer(kTapLayer); }, "new", "new mid far",
         "far mid new"},
    };
    const int tap = 1 << kTapLayer;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Mathf::Infinity, tap));
        EXPECT_EQ(NameOf(hit), s.nearest);
        EXPECT_EQ(hitNames(Physics::RaycastAll(kAlongZ, Mathf::Infinity, tap)), s.hits);
        // The sphere spans z 4 to 16, which takes in every box this test makes, so the layer and
        // the order of joining alone decide the result.
        EXPECT_EQ(colliderNames(Physics::OverlapSphere({0, 0, 10}, 6.0f, tap)), s.overlapping);
    }
}

// The sweep keeps what it found while nothing changes. Each row is a change between frames, made
// after frames in which nothing changed, that must start a contact on the next frame, and one that
// must end it again.
TEST_F(PhysicsTest, KeptContactsFollowEveryChangeOfTheirColliders) {
    GameObject* zone = Sphere("zone", {0, 0, 0}, 1.0f, true);
    auto* log = zone->AddComponent<ContactLog>();
    auto* zoneSphere = zone->GetComponent<SphereCollider>();
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* mover = Sphere("mover", {5, 0, 0}, 0.5f, false);
    mover->transform()->SetParent(parent->transform());
    auto* sphere = mover->GetComponent<SphereCollider>();
    // A long thin box turned either way about z has the same bounds, and only one way reaches the
    // small zone at its tip.
    GameObject* bar = Box("bar", {20, 0, 0});
    bar->GetComponent<BoxCollider>()->SetSize({4, 0.2f, 0.2f});
    bar->transform()->SetEulerAngles({0, 0, -30});
    // The point 1.5 along an arm raised by 30 degrees: 1.5 x 0.866 across and 1.5 x 0.5 = 0.75 up.
    // That is on the bar's axis once it is turned to +30. At -30 the bar misses it, although the
    // bar's bounds, a little over 1 high on either side, contain it both ways.
    GameObject* tip = Sphere("tip", {20 + 1.5f * 0.8660254f, 0.75f, 0}, 0.05f, true);
    auto* tipLog = tip->AddComponent<ContactLog>();

    struct Case {
        const char* what;
        std::function<void()> into;
        std::function<void()> apart;
        ContactLog* heard;
        const char* other;
    };
    // The gap between zone and mover is 5 - 1 - 0.5 = 3.5. When both move they end 1.3 apart, less
    // than the 1.5 of their radii, while either move alone would leave them clear of each other;
    // so both changes have to be noticed in the same frame.
    const Case cases[] = {
        {"moved",
         [&] {
             mover->transform()->SetPosition({0.8f, 0, 0});
         },
         [&] {
             mover->transform()->SetPosition({5, 0, 0});
         },
         log, "mover"},
        {"parent moved",
         [&] {
             parent->transform()->SetPosition({-4.5f, 0, 0});
         },
         [&] {
             parent->transform()->SetPosition({0, 0, 0});
         },
         log, "mover"},
        {"resized", [&] { sphere->SetRadius(4.5f); }, [&] { sphere->SetRadius(0.5f); }, log, "mover"},
        {"both moved",
         [&] {
             mover->transform()->SetPosition({2.5f, 0, 0});
             zone->transform()->SetPosition({1.2f, 0, 0});
         },
         [&] {
             mover->transform()->SetPosition({5, 0, 0});
             zone->transform()->SetPosition({0, 0, 0});
         },
         log, "mover"},
        {"zone resized", [&] { zoneSphere->SetRadius(4.6f); }, [&] { zoneSphere->SetRadius(1.0f); }, log, "mover"},
        {"turned inside the same bounds",
         [&] {
             bar->transform()->SetEulerAngles({0, 0, 30});
         },
         [&] {
             bar->transform()->SetEulerAngles({0, 0, -30});
         },
         tipLog, "bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->entries.clear();
        tipLog->entries.clear();
        // Two frames without a change let the sweep settle on kept results, which the change after
        // them must then overturn.
        world.Step(kFrame);
        world.Step(kFrame);
        EXPECT_TRUE(c.heard->entries.empty());
        c.into();
        world.Step(kFrame);
        // A second frame with nothing changed, in which the entry must not be told again. The same
        // is done after the exit.
        world.Step(kFrame);
        c.apart();
        world.Step(kFrame);
        world.Step(kFrame);
        EXPECT_EQ(c.heard->entries,
                  (std::vector<std::string>{std::string("enter ") + c.other, std::string("exit ") + c.other}));
    }

    // Inside the zone: what makes the mover stop or start taking part, or stop being a pair.
    log->entries.clear();
    mover->transform()->SetPosition({0.8f, 0, 0});
    world.Step(kFrame);
    // The same struct used the other way round: these rows start in contact, so the loop runs
    // apart first and into second. The name "nobody" marks a row in which the log is expected to
    // stay empty.
    const Case parts[] = {
        {"collider disabled", [&] { sphere->SetEnabled(true); }, [&] { sphere->SetEnabled(false); }, log, "mover"},
        {"object deactivated", [&] { mover->SetActive(true); }, [&] { mover->SetActive(false); }, log, "mover"},
        {"zone no longer a trigger", [&] { zoneSphere->SetIsTrigger(true); }, [&] { zoneSphere->SetIsTrigger(false); },
         log, "mover"},
        {"mover on another layer (layers do not matter)", [&] { mover->SetLayer(0); }, [&] { mover->SetLayer(5); }, log,
         "nobody"},
    };
    for (const Case& c : parts) {
        SCOPED_TRACE(c.what);
        log->entries.clear();
        world.Step(kFrame);
        c.apart();
        world.Step(kFrame);
        world.Step(kFrame);
        c.into();
        world.Step(kFrame);
        // Building a std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const std::vector<std::string> told = c.other == std::string("nobody")
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"exit mover", "enter mover"};
        EXPECT_EQ(log->entries, told);
    }
    log->entries.clear();
    world.Destroy(mover);
    world.Step(kFrame);
    // A further frame, to show that the exit of a destroyed object is told once only.
    world.Step(kFrame);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"exit mover"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

// The mesh's triangles are kept in world space; every change of the mesh in use must show in the
// next ray: its contents, another mesh on the collider or on the filter, a filter added or taken
// away, and the texture coordinates it has.
TEST_F(PhysicsTest, KeptMeshTrianglesFollowEveryChangeOfTheMesh) {
    GameObject* ground = world.CreateGameObject("ground");
    auto* collider = ground->AddComponent<MeshCollider>();
    // A square on the x-z plane around the origin, at height y, made of two triangles.
    const auto square = [](float half, float y) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}});
        mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // The diagonal from corner 0 to corner 2 splits the square. The first triangle holds the
        // points with x greater than z, the second those with x less than z.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    };
    // With x 0.5 and z -0.5 the ray falls well inside the first triangle, so it never rests on the
    // shared diagonal, and taking that triangle out must turn the hit into a miss.
    const Ray down({0.5f, 10, -0.5f}, Vector3::Down());
    // A miss gives negative infinity, which no mesh here can have as its height.
    const auto heightHit = [&]() -> float {
        RaycastHit hit;
        return Physics::Raycast(down, hit) ? hit.point.y : Mathf::NegativeInfinity;
    };
    EXPECT_EQ(heightHit(), Mathf::NegativeInfinity) << "no mesh";
    auto* filter = ground->AddComponent<MeshFilter>();
    filter->SetSharedMesh(square(1, 1));
    EXPECT_FLOAT_EQ(heightHit(), 1) << "a filter added after the collider answered";
    filter->SetSharedMesh(square(1, 2));
    EXPECT_FLOAT_EQ(heightHit(), 2) << "the filter's mesh swapped";
    // The filter keeps its mesh at height 2, so an answer of 3 shows that the collider's own mesh
    // takes precedence.
    collider->SetSharedMesh(square(1, 3));
    EXPECT_FLOAT_EQ(heightHit(), 3) << "the collider's own mesh before the filter's";
    collider->sharedMesh()->SetVertices({{-1, 4, -1}, {1, 4, -1}, {1, 4, 1}, {-1, 4, 1}});
    EXPECT_FLOAT_EQ(heightHit(), 4) << "the contents changed";
    // The ray starts at height 10 and the mesh is at 4, so the hit is 6 away: 5.5 is too short,
    // and a reach of exactly 6 still counts.
    EXPECT_FALSE(Physics::Raycast(down, 5.5f)) << "the same ray with a shorter reach";
    EXPECT_TRUE(Physics::Raycast(down, 6.0f));
    ground->transform()->SetPosition({0, 0.5f, 0});
    EXPECT_FLOAT_EQ(heightHit(), 4.5f) << "the collider moved";
    ground->transform()->SetPosition({0, 0, 0});
    collider->sharedMesh()->MutableVertices()[2] = {1, 5, 1};
    // Writing through MutableVertices changes a corner in place, so the mesh has to be told.
    // Leaving this call out could let the triangles kept from before go on answering.
    collider->sharedMesh()->MarkChanged();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    // Corner 2 went from 4 to 5 and has a weight of a quarter at this point, so the hit is near
    // 4.25.
    EXPECT_GT(hit.point.y, 4.0f) << "a corner raised in place";
    collider->sharedMesh()->SetTriangles({0, 2, 3});
    EXPECT_FALSE(Physics::Raycast(down)) << "the hit triangle taken out";
    // With no mesh of its own the collider falls back to the filter's, which is still the one at
    // height 2.
    collider->SetSharedMesh(nullptr);
    EXPECT_FLOAT_EQ(heightHit(), 2) << "back to the filter's";
    world.Destroy(filter);
    world.Step(kFrame);
    EXPECT_EQ(heightHit(), Mathf::NegativeInfinity) << "the filter gone";

    // Two triangles over each other at the same height: the later one in the mesh gives the hit.
    auto twice = square(1, 0);
    twice->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The same three corners wound in opposite directions, so the two triangles coincide and
    // differ only in which way they face.
    twice->SetTriangles({0, 1, 2, 2, 1, 0});
    collider->SetSharedMesh(twice);
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 10, -0.5f}, Vector3::Down()), hit));
    const Vector2 first = hit.textureCoord;
    // Only the texture coordinates change here, all of them halved. The hit stays in place and its
    // coordinate must halve too, from 0.75, 0.25 to 0.375, 0.125.
    twice->SetUV({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 10, -0.5f}, Vector3::Down()), hit));
    EXPECT_TRUE(ApproxEqual(hit.textureCoord, first * 0.5f, kEps)) << "the texture coordinates changed";
    // An empty list is allowed. The ray still hits, and the coordinate is zero rather than one
    // left over from before.
    twice->SetUV({});
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 10, -0.5f}, Vector3::Down()), hit));
    EXPECT_EQ(hit.textureCoord, Vector2::Zero()) << "no texture coordinates";
    EXPECT_TRUE(ApproxEqual(hit.normal, Vector3::Up(), kEps)) << "the normal faces the ray";
}
