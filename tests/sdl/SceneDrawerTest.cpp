// The draw build's batching, headless: quads drawn in the registry's order join an earlier run of
// their texture only when they meet none of the quads they move over, so the picture is the one
// the plain order draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/TextureBinder.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Names each texture by its first letter, so a frame's commands read as a string ("ABA").
class LetterBinder final : public sdl::TextureBinder {
public:
    std::uint32_t Bind(const std::shared_ptr<Texture>& t) override {
        return t && !t->name().empty() ? static_cast<std::uint32_t>(t->name()[0]) : 0;
    }
};

// Keeps the textures named in `onPage` on one shared page named 'P', filling the page's left half
// ('A') and right half (any other letter).
class PageBinder final : public sdl::TextureBinder {
public:
    explicit PageBinder(std::string onPage) : m_onPage(std::move(onPage)) {}
    std::uint32_t Bind(const std::shared_ptr<Texture>& t) override { return m_letters.Bind(t); }
    Shared BindShared(const std::shared_ptr<Texture>& t) override {
        const char letter = t ? t->name()[0] : 0;
        if (m_onPage.find(letter) == std::string::npos) return {};
        return {static_cast<std::uint32_t>('P'), Vector2(letter == 'A' ? 0.0f : 0.5f, 0.0f), Vector2(0.5f, 1.0f),
                0.01f};
    }

private:
    std::string m_onPage;
    LetterBinder m_letters;
};

class SceneDrawerTest : public ::testing::Test {
protected:
    SceneDrawerTest() {
        Time::Reset();
        GameObject* go = m_world.CreateGameObject("Camera");
        go->transform()->SetPosition(Vector3(0, 0, -10));
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
    }

    std::shared_ptr<Material> Textured(char letter) {
        auto& m = m_materials[letter];
        if (!m) {
            m = std::make_shared<Material>(std::string(1, letter));
            m->SetMainTexture(Texture::FromPixels(std::string(1, letter), 1, 1, {Color32(255, 255, 255, 255)}));
        }
        return m;
    }

    // A unit quad at x, drawn in sortingOrder `order` of the transparent queue.
    MeshRenderer* AddQuad(float x, int order, std::shared_ptr<Material> material) {
        GameObject* go = m_world.CreateGameObject("Quad");
        go->transform()->SetPosition(Vector3(x, 0, 0));
        go->AddComponent<MeshFilter>()->SetSharedMesh(m_quad);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        r->SetSortingOrder(order);
        return r;
    }

    // The textures of the frame's draw calls, in drawing order.
    std::string Draw(RenderRegistry::Stats& stats) { return Draw(stats, m_binder); }
    std::string Draw(RenderRegistry::Stats& stats, sdl::TextureBinder& binder) {
        m_world.Step(1.0f / 60);
        m_drawer.Build(m_frame, binder, kWidth, kHeight, stats);
        std::string calls;
        for (const auto& c : m_frame.commands())
            if (c.kind == sdl::DrawFrame::Command::Kind::Draw) calls += static_cast<char>(c.state.texture);
        return calls;
    }

    World m_world;
    std::shared_ptr<Mesh> m_quad = Mesh::Quad();
    std::map<char, std::shared_ptr<Material>> m_materials;
    sdl::SceneDrawer m_drawer;
    sdl::DrawFrame m_frame;
    LetterBinder m_binder;
};

TEST_F(SceneDrawerTest, QuadsJoinAnEarlierRunOfTheirTextureOnlyOverQuadsTheyDoNotMeet) {
    struct Quad {
        float x;
        char texture;
    };
    struct Case {
        const char* name;
        std::vector<Quad> quads; // in drawing order
        const char* calls;
    } cases[] = {
        {"apart, interleaved", {{-4, 'A'}, {-2, 'B'}, {0, 'A'}, {2, 'B'}}, "AB"},
        {"overlapping keep their order", {{0, 'A'}, {0.5f, 'B'}, {1, 'A'}}, "ABA"},
        {"stops at the first quad met", {{-4, 'A'}, {0, 'B'}, {4, 'C'}, {0.5f, 'A'}}, "ABCA"},
        {"touching edges meet", {{0, 'A'}, {1, 'B'}, {2, 'A'}}, "ABA"},
        {"same texture overlapping", {{0, 'A'}, {0.5f, 'A'}, {3, 'B'}, {3.2f, 'A'}}, "ABA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeshRenderer*> made;
        for (size_t i = 0; i < c.quads.size(); ++i)
            made.push_back(AddQuad(c.quads[i].x, static_cast<int>(i), Textured(c.quads[i].texture)));
        RenderRegistry::Stats stats;
        EXPECT_EQ(Draw(stats), c.calls);
        EXPECT_EQ(stats.batches, static_cast<int>(c.quads.size())) << "every quad is drawn";
        EXPECT_EQ(stats.triangles, static_cast<int>(2 * c.quads.size()));
        for (MeshRenderer* r : made) m_world.Destroy(r->gameObject());
    }
}

TEST_F(SceneDrawerTest, AddedLightPassesAddedLightItMeets) {
    // B and C add light over one spot: C may join the earlier C run past B, but not past A,
    // which blends by alpha.
    auto additive = [&](char letter) {
        auto m = std::make_shared<Material>(*Textured(letter));
        m->SetBlendMode(BlendMode::Additive);
        return m;
    };
    AddQuad(-4, 0, additive('C'));
    AddQuad(0, 1, additive('B'));
    AddQuad(0.5f, 2, additive('C'));
    AddQuad(3, 3, Textured('A'));
    AddQuad(3.5f, 4, additive('B'));
    AddQuad(3.2f, 5, additive('C'));
    RenderRegistry::Stats stats;
    EXPECT_EQ(Draw(stats), "CBABC");
}

TEST_F(SceneDrawerTest, TexturesOnASharedPageShareADrawCallWhereTheirCoordinatesStayOnThePicture) {
    PageBinder binder("AB");
    AddQuad(-4, 0, Textured('A'));
    AddQuad(0, 1, Textured('B'));
    AddQuad(0.5f, 2, Textured('A'));
    // A pattern repeating twice across its quad reads past the picture: drawn from the texture.
    auto tiled = std::make_shared<Material>(*Textured('B'));
    tiled->SetMainTextureScale(Vector2(2, 2));
    AddQuad(4, 3, tiled);
    RenderRegistry::Stats stats;
    EXPECT_EQ(Draw(stats, binder), "PB");
    // The page's coordinates: A's left half, B's right half.
    float lo = 1, hi = 0;
    for (const auto& c : m_frame.commands()) {
        if (c.kind != sdl::DrawFrame::Command::Kind::Draw || c.state.texture != 'P') continue;
        for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            lo = std::min(lo, m_frame.vertices()[m_frame.indices()[i]].u);
            hi = std::max(hi, m_frame.vertices()[m_frame.indices()[i]].u);
        }
    }
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 1.0f);
    float tiledHi = 0;
    for (const auto& c : m_frame.commands())
        if (c.kind == sdl::DrawFrame::Command::Kind::Draw && c.state.texture == 'B')
            for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
                tiledHi = std::max(tiledHi, m_frame.vertices()[m_frame.indices()[i]].u);
    EXPECT_FLOAT_EQ(tiledHi, 2.0f) << "the texture's own coordinates";
}

TEST_F(SceneDrawerTest, CoordinatesOffThePageOrNoNumbersDrawFromTheTextureItself) {
    // A's picture is the page's left half, with 0.01 of slack: u 1 reads 0.5 on the page.
    PageBinder binder("A");
    MeshRenderer* quad = AddQuad(0, 0, Textured('A'));
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float u;
        const char* calls;
    } cases[] = {
        {"on the picture", 1.0f, "P"},     {"within the slack", 1.01f, "P"}, {"past the slack", 1.1f, "A"},
        {"below the picture", -0.1f, "A"}, {"no number", kNaN, "A"},         {"infinite", kInf, "A"},
        {"too large", 3e38f, "A"},
    };
    for (const auto& c : cases) {
        auto mesh = std::make_shared<Mesh>(*m_quad);
        std::vector<Vector2> uv = mesh->uv();
        uv[1].x = c.u;
        mesh->SetUV(uv);
        quad->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
        RenderRegistry::Stats stats;
        EXPECT_EQ(Draw(stats, binder), c.calls) << c.name;
    }
}

TEST_F(SceneDrawerTest, ASecondLayerStaysOverItsOwnQuad) {
    // B far to the left, then a quad of A with a second layer of B: the layer may not join the
    // earlier B run, which would put it under its own quad.
    AddQuad(-4, 0, Textured('B'));
    auto layered = std::make_shared<Material>("Layered");
    layered->SetMainTexture(Textured('A')->mainTexture());
    layered->SetTexture(sdl::SceneDrawer::kSecondLayer, Textured('B')->mainTexture());
    AddQuad(0, 1, layered);
    RenderRegistry::Stats stats;
    EXPECT_EQ(Draw(stats), "BAB");
    EXPECT_EQ(stats.batches, 2);
}

TEST_F(SceneDrawerTest, GeometryWithUnknownScreenKeepsItsPlace) {
    // A quad whose matrix is not finite covers no known part of the screen: nothing moves over it.
    AddQuad(-4, 0, Textured('A'));
    MeshRenderer* broken = AddQuad(0, 1, Textured('B'));
    broken->transform()->SetLocalScale(Vector3(std::numeric_limits<float>::infinity(), 1, 1));
    AddQuad(4, 2, Textured('A'));
    RenderRegistry::Stats stats;
    EXPECT_EQ(Draw(stats), "ABA");
}

} // namespace
