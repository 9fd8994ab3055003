/*
 * Exercises how materials are loaded, handed to renderers and put in drawing order, and how a
 * renderer finds its mesh and world box. The tests write small JSON files into a temporary content
 * folder or build materials in code, put them on quads, and read the outcome back through
 * Material::Load, the renderer's accessors and RenderRegistry::CollectDrawItems. The fixture owns
 * the folder and the World, and clears the material and texture caches at both ends because they
 * are static and outlive a single test. After World::Destroy the tests run one World::Step before
 * they look at what is left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A layer number, not a mask: the camera test turns it into bit 1 << 8 = 256 of cullingMask.
constexpr int kHiddenLayer = 8;

struct RenderMaterialTest : ::testing::Test {
    RenderMaterialTest() {
        RegisterRenderTypes();
        // The process id keeps test programs running side by side apart, and the fixture's address
        // separates fixtures alive at once in one process.
        root = std::filesystem::temp_directory_path() / ("gemring-render-mat-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(root / "materials");
        std::filesystem::create_directories(root / "textures");
        world.SetContentRoot(root);
        // Clearing after the root is set means the first Load in a test reads the files that test
        // has just written.
        Material::ClearCache();
        Texture::ClearCache();
    }
    // The body runs before the members are destroyed, so the world still exists while the caches
    // are emptied. The error_code overload keeps remove_all from throwing out of a destructor if
    // the folder cannot be deleted.
    ~RenderMaterialTest() override {
        Material::ClearCache();
        Texture::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be loaded straight away. An existing file of that name is overwritten.
    void WriteMaterial(const std::string& name, const std::string& json) {
        std::ofstream(root / "materials" / (name + ".json")) << json;
    }
    // Builds an object with the two components a draw needs, the filter for the mesh and the
    // renderer for the material. A null material is allowed; the world box test passes one because
    // it compares boxes alone.
    GameObject* Quad(const std::string& name, const Vector3& pos, std::shared_ptr<Material> m, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Quad());
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return go;
    }
    std::filesystem::path root;
    World world;
};

} // namespace

TEST_F(RenderMaterialTest, MaterialFileReadsEveryFieldAndReportsBadKeys) {
    // Gives each kind of field a value that differs from its default, so a field the loader
    // skipped shows up below. No texture file called Missing is written, which makes mainTexture
    // take the placeholder path.
    WriteMaterial("Gem", R"({"color":[1,0.5,0,0.25],"blend":"additive","renderQueue":3100,"shader":"Glow",
        "mainTexture":"Missing","textures":{"_Odbicie":{"offset":[0.5,0.25],"scale":[2,3]}},
        "floats":{"_Cutoff":0.4},"colors":{"_TintColor":"#FF0000"}})");
    // The three keys are present but hold values of the wrong kind: an unknown blend name, a word
    // that is no colour, and text where a number belongs.
    WriteMaterial("Bad", R"({"blend":"Sparkle","color":"red","renderQueue":"late"})");
    LogCapture cap;
    auto m = Material::Load("Gem");
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(m->blendMode(), BlendMode::Additive);
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_EQ(m->shader(), "Glow");
    ASSERT_TRUE(m->mainTexture());
    EXPECT_TRUE(m->mainTexture()->isPlaceholder()); // a missing texture still shows
    EXPECT_EQ(m->GetTextureOffset("_Odbicie"), Vector2(0.5f, 0.25f));
    EXPECT_EQ(m->GetTextureScale("_Odbicie"), Vector2(2, 3));
    // The file sets offset and scale for _Odbicie alone, so the main texture's scale has to stay
    // at one.
    EXPECT_EQ(m->mainTextureScale(), Vector2::One());
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.4f);
    EXPECT_EQ(m->GetColor("_TintColor"), Color::Red());
    EXPECT_TRUE(m->HasProperty("_Odbicie"));
    EXPECT_FALSE(m->HasProperty("_Nothing"));
    // Pointer equality: a second load hands out the same object, so an edit made through one
    // holder is seen by the others.
    EXPECT_EQ(Material::Load("Gem"), m);

    // Drops what loading Gem logged, so the counts below belong to Bad alone.
    cap.Clear();
    auto bad = Material::Load("Bad");
    ASSERT_TRUE(bad);
    // One bad key costs one error and does not stop the reading of the others; each falls back to
    // its default, white and the transparent queue.
    EXPECT_EQ(cap.Count(LogLevel::Error, "Bad.json: blend"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Bad.json: color"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Bad.json: renderQueue"), 1);
    EXPECT_EQ(bad->color(), Color::White());
    EXPECT_EQ(bad->renderQueue(), Material::kQueueTransparent);

    cap.Clear();
    // Even with no file the caller gets a usable material rather than null, plus one error that
    // names the file.
    auto missing = Material::Load("Nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Nowhere.json"), 1);
}

TEST_F(RenderMaterialTest, RendererInstanceLeavesSharedMaterialAloneAndDiesWithRenderer) {
    auto shared = std::make_shared<Material>("Shared");
    shared->SetMainTexture(Texture::FromPixels("T", 1, 1, {Color32()}));
    GameObject* a = Quad("A", Vector3::Zero(), shared);
    GameObject* b = Quad("B", Vector3::Zero(), shared);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();

    // Held weakly on purpose: a shared_ptr here would keep the instance alive and the expired()
    // check at the end could not succeed. The first call to material() makes the copy.
    std::weak_ptr<Material> instance = ra->material();
    EXPECT_EQ(ra->material(), instance.lock()); // made once
    EXPECT_NE(instance.lock(), shared);
    // Once the instance exists it takes the shared material's place in this renderer, so both
    // accessors return it.
    EXPECT_EQ(ra->sharedMaterial(), instance.lock());
    EXPECT_EQ(instance.lock()->name(), "Shared (Instance)");
    // The copy is shallow for textures: both materials point at the same texture object, while
    // colour and offset are separate values.
    EXPECT_EQ(instance.lock()->mainTexture(), shared->mainTexture());
    instance.lock()->SetColor(Color::Red());
    instance.lock()->SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(shared->mainTextureOffset(), Vector2::Zero());
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_FALSE(rb->hasMaterialInstance());

    world.Destroy(a);
    // The destroy is complete after this step; the renderer then no longer holds its instance,
    // which was the last owner.
    world.Step(kFrame);
    EXPECT_TRUE(instance.expired());
    EXPECT_EQ(rb->sharedMaterial(), shared);
}

// A material made in code has no file to be found again by name, so the copied renderer must take
// over the pointer itself. The mesh is checked the same way.
TEST_F(RenderMaterialTest, CopiedObjectKeepsMaterialsMadeInCode) {
    auto made = std::make_shared<Material>("Made");
    GameObject* a = Quad("A", Vector3::Zero(), made);
    GameObject* copy = world.Instantiate(*a, Vector3(1, 0, 0), Quaternion::Identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), made);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), a->GetComponent<MeshFilter>()->sharedMesh());
}

TEST_F(RenderMaterialTest, SceneFieldsNameMaterialAndBuiltInMesh) {
    // The blend name is capitalised here and lower case in the Gem file above; both spellings are
    // accepted, as the zero error count below confirms for this one.
    WriteMaterial("Ground", R"({"color":"#00FF00","blend":"Opaque"})");
    std::istringstream in(R"({"format":1,"objects":[{"name":"G","components":[
        {"type":"MeshFilter","mesh":"Quad"},{"type":"MeshRenderer","material":"Ground","sortingOrder":3}]}]})");
    LogCapture cap;
    ASSERT_TRUE(world.LoadSceneFromStream(in, "S", "s.json"));
    EXPECT_EQ(cap.Errors(), 0);
    auto* r = world.Find("G")->GetComponent<MeshRenderer>();
    // The draw reads the loaded field before anything else has asked for the material.
    ASSERT_TRUE(r->drawMaterialPointer());
    EXPECT_EQ(r->drawMaterialPointer()->color(), Color::Green());
    ASSERT_TRUE(r->sharedMaterial());
    EXPECT_EQ(r->sharedMaterial()->color(), Color::Green());
    EXPECT_EQ(r->sortingOrder(), 3);
    ASSERT_TRUE(r->drawMesh());
    EXPECT_EQ(r->drawMesh()->vertexCount(), 4);
}

// The renderer remembers its filter's mesh between draws: every way the filter's mesh changes, or
// the filter comes or goes, shows in the next draw.
TEST_F(RenderMaterialTest, RendererDrawsTheMeshItsFilterHoldsNow) {
    // Three separate objects, because the checks below compare mesh addresses rather than
    // contents.
    const auto a = Mesh::Quad(1, 1), b = Mesh::Quad(2, 2), c = Mesh::Quad(3, 3);
    GameObject* go = world.CreateGameObject("Q");
    // The renderer is added before the filter, so it cannot settle on having no mesh: it has to
    // notice a filter that arrives later.
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->drawMesh(), nullptr); // no filter yet
    auto* f = go->AddComponent<MeshFilter>();
    EXPECT_EQ(r->drawMesh(), nullptr); // an empty filter
    f->SetSharedMesh(a);
    EXPECT_EQ(r->drawMesh(), a.get());
    f->SetMesh(b);
    EXPECT_EQ(r->drawMesh(), b.get());
    f->SetSharedMesh(c);
    // Asking for mesh() swaps the filter's shared mesh for a private copy. A renderer that kept
    // the earlier address would go on drawing c.
    const Mesh* own = f->mesh().get(); // a copy of the shared mesh, made now
    EXPECT_NE(own, c.get());
    EXPECT_EQ(r->drawMesh(), own);
    f->SetMesh(nullptr);
    EXPECT_EQ(r->drawMesh(), nullptr);

    // A filter added to an inactive object and given a mesh there; and a copy of the object.
    f->SetSharedMesh(a);
    // Switching the object off does not take the mesh away from drawMesh; leaving inactive objects
    // out is the draw list's work.
    go->SetActive(false);
    EXPECT_EQ(r->drawMesh(), a.get());
    GameObject* late = world.CreateGameObject("Late");
    late->SetActive(false);
    auto* lateRenderer = late->AddComponent<MeshRenderer>();
    EXPECT_EQ(lateRenderer->drawMesh(), nullptr);
    late->AddComponent<MeshFilter>()->SetSharedMesh(b);
    late->SetActive(true);
    EXPECT_EQ(lateRenderer->drawMesh(), b.get());
    go->SetActive(true);
    GameObject* copy = world.Instantiate(*go, Vector3::Zero(), Quaternion::Identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->drawMesh(), a.get());

    // The filter destroyed: once the destroy is done, nothing is drawn.
    world.Destroy(f);
    // The renderer's object lives on, so r stays valid after the step; the filter is the one thing
    // removed.
    world.Step(kFrame);
    EXPECT_EQ(go->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(r->drawMesh(), nullptr);
    // The copy has a filter of its own, so destroying the original's filter must not reach it.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->drawMesh(), a.get());
}

TEST_F(RenderMaterialTest, NameAskedAgainGivesTheSameMaterialOfItsContentRoot) {
    WriteMaterial("Gem", R"({"color":"#FF0000"})");
    const auto red = Material::Load("Gem");
    EXPECT_EQ(Material::Load("Gem"), red);
    // Another content folder with its own "Gem": the name is answered from that folder.
    const std::filesystem::path other = root / "other";
    std::filesystem::create_directories(other / "materials");
    std::ofstream(other / "materials" / "Gem.json") << R"({"color":"#0000FF"})";
    // Nothing is cleared between the two roots, so the cache has to tell the two Gem files apart
    // by folder and not by name alone.
    world.SetContentRoot(other);
    const auto blue = Material::Load("Gem");
    EXPECT_NE(blue, red);
    EXPECT_EQ(blue->color(), Color::Blue());
    EXPECT_EQ(Material::Load("Gem"), blue);
    world.SetContentRoot(root);
    // Returning to the first root gives back the very object loaded there before, which the local
    // red has kept alive.
    EXPECT_EQ(Material::Load("Gem"), red);
    // A name that is no file stays an error each time it is asked for.
    LogCapture cap;
    // Two loads must give two errors: the failure is not remembered and then passed over in
    // silence.
    Material::Load("../Gem");
    Material::Load("../Gem");
    EXPECT_EQ(cap.Errors(), 2);
}

TEST_F(RenderMaterialTest, DrawListCullsLayersAndSortsQueuesThenDistance) {
    auto opaque = std::make_shared<Material>("Opaque");
    opaque->SetBlendMode(BlendMode::Opaque);
    // Glass keeps the default queue, the transparent one, where distance counts.
    auto glass = std::make_shared<Material>("Glass");
    GameObject* camGo = world.CreateGameObject("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    // With the camera at z = -10, a quad at z lies z + 10 away: NearGlass 11, Hidden 12, TwinA and
    // TwinB 14, FarGlass 15, Wall 18.
    camGo->transform()->SetPosition({0, 0, -10}); // looking down +z

    Quad("NearGlass", {0, 0, 1}, glass);
    Quad("FarGlass", {0, 0, 5}, glass);
    Quad("Wall", {0, 0, 8}, opaque);
    Quad("Hidden", {0, 0, 2}, glass, kHiddenLayer);
    GameObject* off = Quad("Off", {0, 0, 3}, glass);
    off->SetActive(false);
    auto* late = Quad("Late", {0, 0, 0}, glass)->GetComponent<MeshRenderer>();
    late->SetSortingOrder(1);
    // A negative order comes first; equal keys keep their creation order.
    Quad("Early", {0, 0, 0.5f}, glass)->GetComponent<MeshRenderer>()->SetSortingOrder(-1);
    Quad("TwinA", {0, 0, 4}, glass);
    Quad("TwinB", {0, 0, 4}, glass);

    // Collects afresh on each call, so a changed culling mask shows in the next result.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& item : RenderRegistry::CollectDrawItems(*cam))
            out.push_back(item.renderer->gameObject()->name());
        return out;
    };
    // Wall leads because its queue comes first, though it is the farthest. Within the transparent
    // queue the sorting order decides before distance: Early (-1), then the zeros from far to
    // near, 15, 14, 14, 12, 11, then Late (1), although Late is the nearest at 10. Off is inactive
    // and absent.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Wall", "Early", "FarGlass", "TwinA", "TwinB", "Hidden", "NearGlass", "Late"}));
    // Clears bit 8 and leaves the other bits set, so Hidden drops out and the rest keep their
    // places.
    cam->cullingMask = ~(1 << kHiddenLayer);
    EXPECT_EQ(names(), (std::vector<std::string>{"Wall", "Early", "FarGlass", "TwinA", "TwinB", "NearGlass", "Late"}));
    EXPECT_FALSE(cam->DrawsLayer(kHiddenLayer));
    EXPECT_TRUE(cam->DrawsLayer(0));
}

// The draw list's order against its definition, over crowds that exercise the sort: queues and
// sorting orders mixed (negative ones too), equal distances, things behind the camera, and more
// distinct orders than the sort ranks at once. Each crowd is collected again after a few of its
// quads move (the next order is found from the last), after every depth turns over (too far
// from the last order to start from it), while quads go and come back anywhere in the list, and
// after another camera has ordered the same quads.
TEST_F(RenderMaterialTest, DrawListOrderHoldsForLargeMixedCrowds) {
    auto opaque = std::make_shared<Material>("Opaque");
    opaque->SetBlendMode(BlendMode::Opaque);
    auto glass = std::make_shared<Material>("Glass");
    auto overlay = std::make_shared<Material>("Overlay");
    overlay->SetRenderQueue(Material::kQueueOverlay);
    const std::shared_ptr<Material> looks[] = {opaque, glass, overlay};
    GameObject* camGo = world.CreateGameObject("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    struct Crowd {
        int quads;
        int orders; // sorting orders spread over -orders/2 .. orders/2
        int depths; // distinct depths (few: many ties)
    };
    // The first crowd has many ties in order and depth. In the second, 31 shares no factor with
    // 600, so its 300 quads get 300 different sorting orders. In the third, order and depth are
    // equal throughout, which leaves queue and registry index to decide.
    const Crowd crowds[] = {{400, 7, 5}, {300, 600, 40}, {50, 1, 1}};
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.quads);
        std::vector<GameObject*> made;
        for (int i = 0; i < crowd.quads; ++i) {
            // With 5 depths z takes the values -12, -8, -4, 0 and 4. The camera stands at -10, so
            // the first of these lies behind it.
            const float z = -12.0f + 20.0f * static_cast<float>((i * 7) % crowd.depths) / crowd.depths;
            GameObject* go = Quad("Q" + std::to_string(i), {static_cast<float>(i % 13), 0, z}, looks[(i * 5) % 3]);
            // For 7 orders this runs from -3 to 3, for 600 from -300 to 299, and for 1 it is
            // always 0.
            go->GetComponent<MeshRenderer>()->SetSortingOrder((i * 31) % crowd.orders - crowd.orders / 2);
            made.push_back(go);
        }
        // Captures by reference, so it sees the quads as they are at the moment of the call. A
        // failed ASSERT inside leaves this lambda, not the whole test.
        const auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            const auto items = RenderRegistry::CollectDrawItems(*cam);
            const auto shown = std::count_if(made.begin(), made.end(), [](GameObject* go) { return go->activeSelf(); });
            // Quads behind the camera are counted too: the list leaves out inactive objects but
            // not those out of view.
            ASSERT_EQ(items.size(), static_cast<size_t>(shown));
            std::set<const Renderer*> seen;
            // Spells out the order as a tuple: queue, sorting order, distance, registry index.
            // Past the last opaque queue the distance is negated so that far items compare smaller
            // and come first; for opaque items it is held at 0 and does not count.
            const auto key = [](const RenderRegistry::DrawItem& item) {
                const float near = item.renderQueue > Material::kLastOpaqueQueue ? -item.distance : 0.0f;
                return std::make_tuple(item.renderQueue, item.sortingOrder, near, item.renderer->registryIndex());
            };
            for (size_t i = 0; i < items.size(); ++i) {
                seen.insert(items[i].renderer);
                if (i > 0) {
                    // Strictly less, because the registry index separates items that tie on
                    // everything else. The set of seen renderers also catches one listed twice
                    // while another is left out.
                    EXPECT_LT(key(items[i - 1]), key(items[i])) << "at " << i;
                }
            }
            EXPECT_EQ(seen.size(), static_cast<size_t>(shown));
        };
        check("first");
        // Moves one quad in nine: even indices go 0.7 back and odd ones 0.7 forward, enough to
        // cross some neighbours while most of the last order still holds.
        for (size_t i = 0; i < made.size(); i += 9) {
            Transform* t = made[i]->transform();
            t->SetPosition(t->position() + Vector3(0, 0, (i % 2) ? 0.7f : -0.7f));
        }
        check("a few moved");
        for (GameObject* go : made) {
            Transform* t = go->transform();
            // Mirrors z about -2, so -12 becomes 8 and 4 becomes -8; what was nearest is now
            // farthest.
            t->SetPosition(Vector3(t->position().x, 0, -4.0f - t->position().z));
        }
        check("every depth turned over");
        for (size_t i = 1; i < made.size(); i += 4) made[i]->SetActive(false);
        check("every fourth gone");
        // Brings back 1, 9, 17 and so on, every second one of those just switched off, so that
        // gaps and returns are spread along the list.
        for (size_t i = 1; i < made.size(); i += 8) made[i]->SetActive(true);
        made[0]->SetActive(false);
        check("half of them back, the first gone");
        GameObject* otherGo = world.CreateGameObject("Other");
        otherGo->transform()->SetPosition({0, 0, 10});
        otherGo->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        // This camera looks back from z = 10, so it orders the depths the other way round. Its
        // result is dropped; what counts is that the next list for cam is not disturbed by it.
        RenderRegistry::CollectDrawItems(*otherGo->AddComponent<Camera>());
        check("after another camera");
        world.Destroy(otherGo);
        // The crowd must be gone before the next one is made, or its quads would still be listed
        // and the count would not match.
        for (GameObject* go : made) world.Destroy(go);
        world.Step(kFrame);
    }
}

// A renderer's world box is its mesh's box carried through the eight corners; its half-width,
// worked out on the x axis alone, matches that box to the last bit wherever the object stands.
TEST_F(RenderMaterialTest, WorldBoxAndHalfWidthFollowEveryTransform) {
    struct Case {
        const char* what;
        Vector3 parentPos, parentEuler, parentScale, pos, euler, scale;
    };
    // The parent's values come first, then the child's local ones. The last case combines a
    // turned, unevenly scaled parent with a turned child.
    const Case cases[] = {
        {"at rest", {}, {}, {1, 1, 1}, {}, {}, {1, 1, 1}},
        {"moved", {}, {}, {1, 1, 1}, {3.25f, -1.5f, 7.0f}, {}, {1, 1, 1}},
        {"turned", {}, {}, {1, 1, 1}, {0.3f, 0, 0}, {10, 33, -71}, {1, 1, 1}},
        {"scaled unevenly", {}, {}, {1, 1, 1}, {}, {0, 45, 0}, {2.5f, 0.3f, 1.7f}},
        {"mirrored", {}, {}, {1, 1, 1}, {}, {90, 0, 12}, {-1.2f, 1, 1}},
        {"under a turned, scaled parent",
         {5, 0.5f, -2},
         {0, 120, 30},
         {0.7f, 1.3f, 0.7f},
         {1, 0, 1},
         {15, 0, 0},
         {1.1f, 1.1f, 1.1f}},
    };
    GameObject* parent = world.CreateGameObject("Parent");
    GameObject* go = Quad("Shape", Vector3::Zero(), nullptr);
    // Unequal sides, so a box with width and height swapped would not pass.
    go->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Quad(1.3f, 0.6f));
    go->transform()->SetParent(parent->transform());
    const MeshRenderer* r = go->GetComponent<MeshRenderer>();
    for (const Case& c : cases) {
        parent->transform()->SetPosition(c.parentPos);
        parent->transform()->SetRotation(Quaternion::Euler(c.parentEuler.x, c.parentEuler.y, c.parentEuler.z));
        parent->transform()->SetLocalScale(c.parentScale);
        go->transform()->SetLocalPosition(c.pos);
        go->transform()->SetLocalRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        go->transform()->SetLocalScale(c.scale);
        // The whole box grown corner by corner, as a box grows to take in points.
        const Bounds local = r->localBounds();
        const Matrix4x4 m = r->drawMatrix();
        const Vector3 lo = local.min(), hi = local.max();
        // Starts as a box of no size at the first corner, not at the origin, which would otherwise
        // be taken into the box as an extra point.
        Bounds want(m.MultiplyPoint3x4(lo), Vector3::Zero());
        // The low three bits of i pick high or low for x, y and z; i = 5, binary 101, gives hi.x,
        // lo.y, hi.z. Corner 0 is already in.
        for (int i = 1; i < 8; ++i)
            want.Encapsulate(
                m.MultiplyPoint3x4(Vector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z)));
        const Bounds got = r->bounds();
        EXPECT_EQ(got.center, want.center) << c.what;
        EXPECT_EQ(got.extents, want.extents) << c.what;
        EXPECT_EQ(r->halfWidth(), got.extents.x) << c.what;
    }
    // Nothing drawn: the box is a point and the half-width nothing.
    go->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    EXPECT_EQ(r->halfWidth(), 0.0f);
    EXPECT_EQ(r->bounds().extents, Vector3::Zero());
}
