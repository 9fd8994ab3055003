// What the window shows for a scene: positions through the camera, colours, blending, textures,
// cameras in depth order, text and the immediate-mode layer, and the draw calls it took.
#include "WindowTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

using namespace engine;
using sdltest::Near;
using sdltest::Picture;

namespace {

// Draws small scenes in a window and checks the pixels read back. A typical test sets up a camera
// and quads in m_world, runs Frame, takes the picture with Read and uses PixelOf to find where a
// world point should appear. The counts in RenderRegistry belong to the latest frame, so they are
// checked before the next one. Pictures count rows from the bottom while GUI rectangles count from
// the top. kOrthoSize is half the view's height, so 10 world units fill the window from bottom to
// top.
constexpr float kOrthoSize = 5.0f;
// Used both as a layer number and as a bit position in a culling mask (1 << 8 = 256).
constexpr int kLayerHud = 8;

class WindowDrawTest : public sdltest::WindowTest {
protected:
    // Screen pixel of a world point through the camera, rounded to the pixel it falls in.
    static std::pair<int, int> PixelOf(const Camera& cam, const Vector3& world) {
        // Floor, not a plain cast: -0.3 becomes -1, while a cast would give 0 and move a point
        // outside the window onto its first column.
        Vector3 s = cam.WorldToScreenPoint(world);
        return {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
    }
    // The bounding box of pixels that differ from the background colour.
    struct Box {
        // Starts inside out, with the minimum far beyond any window column and the maximum at -1,
        // so the first lit pixel sets both ends. The ends are inclusive: the width is x1 - x0 + 1.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        bool empty() const { return x1 < 0; }
    };
    static Box LitBox(const Picture& p, int bgR, int bgG, int bgB) {
        Box b;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (!Near(p.At(x, y), bgR, bgG, bgB, 24)) {
                    // Lit pixels (3, 4) and (7, 2) give x 3 to 7 and y 2 to 4.
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
};

TEST_F(WindowDrawTest, RedQuadLandsWhereTheCameraPutsIt) {
    struct Case {
        const char* name;
        bool orthographic;
    } cases[] = {{"orthographic", true}, {"perspective", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeOrthoCamera(kOrthoSize);
        cam->orthographic = c.orthographic;
        // Off centre, by different amounts in x and y, so a mirrored or swapped axis would miss
        // the quad.
        const Vector3 centre(2.0f, 1.0f, 0.0f);
        MeshRenderer* quad = MakeQuad(centre, 1.0f, Flat(Color::Red(), BlendMode::Opaque));
        Frame();
        Picture p = Read();

        auto [cx, cy] = PixelOf(*cam, centre);
        EXPECT_TRUE(Near(p.At(cx, cy), 255, 0, 0)) << "centre " << cx << "," << cy;
        // Just inside and just outside each edge (the quad is 1 unit wide).
        auto [inX, inY] = PixelOf(*cam, centre + Vector3(0.45f, 0.45f, 0));
        // The quad's corner is at (2.5, 1.5): the inner point (2.45, 1.45) must be red and the
        // outer one (2.55, 1.55) background.
        auto [outX, outY] = PixelOf(*cam, centre + Vector3(0.55f, 0.55f, 0));
        auto [inX2, inY2] = PixelOf(*cam, centre - Vector3(0.45f, 0.45f, 0));
        auto [outX2, outY2] = PixelOf(*cam, centre - Vector3(0.55f, 0.55f, 0));
        EXPECT_TRUE(Near(p.At(inX, inY), 255, 0, 0));
        EXPECT_TRUE(Near(p.At(inX2, inY2), 255, 0, 0));
        EXPECT_TRUE(Near(p.At(outX, outY), 0, 0, 0));
        EXPECT_TRUE(Near(p.At(outX2, outY2), 0, 0, 0));
        // Removed at once, because the next round makes its own camera and quad and these would be
        // drawn along with them.
        m_world->DestroyImmediate(quad->gameObject());
        m_world->DestroyImmediate(cam->gameObject());
    }
}

TEST_F(WindowDrawTest, ColoursMultiplyAndBlendByMaterial) {
    struct Case {
        const char* name;
        Color vertex;
        Color material;
        BlendMode blend;
        int r, g, b; // expected over a red background
    } cases[] = {
        {"vertex colour times material colour", Color(0, 1, 1, 1), Color(1, 0.5f, 1, 1), BlendMode::Opaque, 0, 128,
         255},
        {"alpha blending", Color::White(), Color(0, 0, 1, 0.5f), BlendMode::Alpha, 128, 0, 128},
        {"additive", Color::White(), Color(0, 1, 0, 1), BlendMode::Additive, 255, 255, 0},
        {"additive scaled by alpha", Color::White(), Color(0, 1, 0, 0.5f), BlendMode::Additive, 255, 128, 0},
    };
    // The red background enters the blended cases. Alpha: half of blue plus half of red gives 128,
    // 0, 128. Additive at alpha 0.5: red stays 255 and green adds 128. The opaque case ignores it:
    // (0, 1, 1) times (1, 0.5, 1) gives 0, 128, 255.
    Camera* cam = MakeOrthoCamera(kOrthoSize, Color::Red());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Quad();
        // One colour for each vertex, so the list is sized from the mesh.
        mesh->SetColors(std::vector<Color>(mesh->vertices().size(), c.vertex));
        MeshRenderer* quad = MakeQuad(Vector3::Zero(), 2.0f, Flat(c.material, c.blend), mesh);
        Frame();
        Picture p = Read();
        auto [x, y] = PixelOf(*cam, Vector3::Zero());
        Color32 got = p.At(x, y);
        EXPECT_TRUE(Near(got, c.r, c.g, c.b)) << int(got.r) << "," << int(got.g) << "," << int(got.b);
        // A quad left behind would change the background that the next case blends with.
        m_world->DestroyImmediate(quad->gameObject());
    }
}

TEST_F(WindowDrawTest, TexturesKeepTheirOrientationScaleOffsetAndUpdates) {
    Camera* cam = MakeOrthoCamera(kOrthoSize);
    // Row 0 is the bottom row: red and green below, blue and white above.
    auto tex = Texture::FromPixels(
        "Quadrants", 2, 2, {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255), Color32(255, 255, 255)});
    // Without blending between neighbours, each quarter of the quad shows one pure colour right up
    // to the middle, which the scaled checks at the end rely on.
    tex->filterMode = FilterMode::Point;
    auto mat = Flat(Color::White(), BlendMode::Opaque);
    mat->SetMainTexture(tex);
    MakeQuad(Vector3::Zero(), 4.0f, mat);
    Frame();
    EXPECT_EQ(RenderRegistry::stats().textureUploads, 1);
    Picture p = Read();
    // Captures p by reference, so after each new Read the same lambda looks at the new picture.
    auto at = [&](float wx, float wy) {
        auto [x, y] = PixelOf(*cam, Vector3(wx, wy, 0));
        return p.At(x, y);
    };
    EXPECT_TRUE(Near(at(-1, -1), 255, 0, 0));
    EXPECT_TRUE(Near(at(1, -1), 0, 255, 0));
    EXPECT_TRUE(Near(at(-1, 1), 0, 0, 255));
    EXPECT_TRUE(Near(at(1, 1), 255, 255, 255));

    // An unchanged texture is not sent again; an applied edit is.
    Frame();
    // The count starts again with each frame; a running total would still be 1 here.
    EXPECT_EQ(RenderRegistry::stats().textureUploads, 0);
    tex->SetPixel32(0, 0, Color32(255, 255, 0));
    tex->Apply();
    Frame();
    EXPECT_EQ(RenderRegistry::stats().textureUploads, 1);
    p = Read();
    EXPECT_TRUE(Near(at(-1, -1), 255, 255, 0));

    // Scale and offset pick the upper-right quarter: the whole quad shows white.
    mat->SetMainTextureScale(Vector2(0.5f, 0.5f));
    // World x -1.5 is 0.125 across the quad; 0.125 * 0.5 + 0.5 = 0.5625 falls in the second
    // column, and y works the same way. Without the offset this corner would show the yellow
    // pixel.
    mat->SetMainTextureOffset(Vector2(0.5f, 0.5f));
    Frame();
    p = Read();
    EXPECT_TRUE(Near(at(-1.5f, -1.5f), 255, 255, 255));
    EXPECT_TRUE(Near(at(1.5f, 1.5f), 255, 255, 255));
}

TEST_F(WindowDrawTest, MissingTextureDrawsItsPlaceholder) {
    Camera* cam = MakeOrthoCamera(kOrthoSize);
    std::shared_ptr<Texture> missing;
    {
        // Captures the log only while loading, where exactly one error naming the texture is
        // expected. The load still returns a texture, not null.
        LogCapture cap;
        missing = Texture::Load("NoSuchTextureAnywhere");
        EXPECT_EQ(cap.Count(LogLevel::Error, "NoSuchTextureAnywhere"), 1);
    }
    ASSERT_TRUE(missing && missing->isPlaceholder());
    auto mat = Flat(Color::White(), BlendMode::Opaque);
    mat->SetMainTexture(missing);
    MakeQuad(Vector3::Zero(), 4.0f, mat);
    Frame();
    Picture p = Read();
    int magenta = 0;
    // Walks along a line inside the quad, whose edges are at -2 and 2. One magenta hit is enough,
    // so the placeholder need not be magenta all over.
    for (float wx = -1.9f; wx < 1.9f; wx += 0.1f) {
        auto [x, y] = PixelOf(*cam, Vector3(wx, 0.3f, 0));
        if (Near(p.At(x, y), 255, 0, 255, 16)) ++magenta;
    }
    EXPECT_GT(magenta, 0);
}

TEST_F(WindowDrawTest, QuadsOfOneMaterialShareOneDrawCall) {
    MakeOrthoCamera(kOrthoSize);
    constexpr int kQuads = 2000;
    auto mat = Flat(Color(0.2f, 0.8f, 0.4f, 0.5f), BlendMode::Alpha);
    // Fifty columns, 0.2 apart: the last quad, 1999, is in column 49 and row 39, at (4.8, 3.8).
    // All of them hold the same material object, which lets them share a call.
    for (int i = 0; i < kQuads; ++i)
        MakeQuad(Vector3(static_cast<float>(i % 50) * 0.2f - 5.0f, static_cast<float>(i / 50) * 0.2f - 4.0f, 0), 0.1f,
                 mat);
    Frame();
    const RenderRegistry::Stats& s = RenderRegistry::stats();
    EXPECT_EQ(s.drawCalls, 1);
    // Batches count the quads before they are joined, so 2000 batches and 4000 triangles go out in
    // one call.
    EXPECT_EQ(s.batches, kQuads);
    EXPECT_EQ(s.triangles, 2 * kQuads);

    // One quad of another texture in a later draw order splits off a call of its own.
    auto other = Flat(Color::White(), BlendMode::Alpha);
    other->SetMainTexture(Texture::FromPixels("Dot", 1, 1, {Color32(255, 255, 255)}));
    // Order 1 puts it after all the others, so there are two calls; in the middle it would cut the
    // run into three.
    MakeQuad(Vector3::Zero(), 1.0f, other)->SetSortingOrder(1);
    Frame();
    EXPECT_EQ(RenderRegistry::stats().drawCalls, 2);
}

TEST_F(WindowDrawTest, CamerasDrawInDepthOrderWithTheirMasksAndViewports) {
    Camera* world = MakeOrthoCamera(kOrthoSize);
    // Bit 0 is the layer the quads have unless it is set otherwise.
    world->cullingMask = 1 << 0;
    Camera* hud = MakeOrthoCamera(kOrthoSize);
    hud->depth = 1;
    // Keeps the colours already drawn. Clearing them would wipe the world camera's red at column
    // kWidth / 2, which is the first column of this camera's half.
    hud->clearFlags = CameraClearFlags::Depth;
    hud->cullingMask = 1 << kLayerHud;
    // The right half of the window, so the world origin appears at three quarters of the width.
    hud->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    world->depth = 0;

    // The red quad is nearer the cameras than the green one; only the world camera may draw it.
    MakeQuad(Vector3(0, 0, -1), 2.0f, Flat(Color::Red(), BlendMode::Opaque));
    MeshRenderer* green = MakeQuad(Vector3::Zero(), 2.0f, Flat(Color::Green(), BlendMode::Opaque));
    // Takes the quad out of the world camera's mask and into the hud camera's.
    green->gameObject()->SetLayer(kLayerHud);
    Frame();
    EXPECT_EQ(RenderRegistry::stats().cameras, 2);
    Picture p = Read();
    EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2 - 10), 255, 0, 0)); // world camera, screen centre
    EXPECT_TRUE(Near(p.At(kWidth * 3 / 4, kHeight / 2), 0, 255, 0));  // hud camera, centre of its half
    EXPECT_TRUE(Near(p.At(kWidth / 4, kHeight / 2), 0, 0, 0));        // nothing there
}

TEST_F(WindowDrawTest, OpaqueGeometryIsDepthTested) {
    Camera* cam = MakeOrthoCamera(kOrthoSize);
    MakeQuad(Vector3(0, 0, -1), 2.0f, Flat(Color::Red(), BlendMode::Opaque)); // nearer, made first
    // Made later and larger than the red quad, so it would cover red if the order of making
    // decided.
    MakeQuad(Vector3::Zero(), 3.0f, Flat(Color::Blue(), BlendMode::Opaque));
    Frame();
    Picture p = Read();
    auto [x, y] = PixelOf(*cam, Vector3::Zero());
    EXPECT_TRUE(Near(p.At(x, y), 255, 0, 0));
    // 1.3 is beyond the red quad's half width of 1 but within the blue one's 1.5.
    auto [ex, ey] = PixelOf(*cam, Vector3(1.3f, 0, 0));
    EXPECT_TRUE(Near(p.At(ex, ey), 0, 0, 255));
}

TEST_F(WindowDrawTest, TextMeshDrawsInsideItsMeasuredBounds) {
    Camera* cam = MakeOrthoCamera(kOrthoSize);
    GameObject* go = m_world->CreateGameObject("Text");
    auto* text = go->AddComponent<TextMesh>();
    text->SetText("Hello HUD");
    text->SetFontSize(32);
    text->SetCharacterSize(0.12f);
    text->SetAnchor(TextAnchor::MiddleCenter);
    Frame();
    Picture p = Read();
    Box lit = LitBox(p, 0, 0, 0);
    // Checked first, because an empty box still holds its starting values and the comparisons
    // below would mean nothing.
    ASSERT_FALSE(lit.empty()) << "no text was drawn";
    const Bounds b = text->bounds();
    const Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    constexpr int kSlack = 2; // pixels of edge rounding and glyph padding
    EXPECT_GE(lit.x0, static_cast<int>(lo.x) - kSlack);
    EXPECT_LE(lit.x1, static_cast<int>(hi.x) + kSlack);
    EXPECT_GE(lit.y0, static_cast<int>(lo.y) - kSlack);
    EXPECT_LE(lit.y1, static_cast<int>(hi.y) + kSlack);
    // The ink covers most of the measured width: glyphs are where the layout put them.
    EXPECT_GT(lit.x1 - lit.x0, static_cast<int>((hi.x - lo.x) * 0.8f));
}

TEST_F(WindowDrawTest, ParticlesAreDrawn) {
    MakeOrthoCamera(kOrthoSize);
    GameObject* go = m_world->CreateGameObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Keeps the system from starting by itself, so the particles come from the Emit call below.
    ps->playOnAwake = false;
    ps->startSpeed = Vector2(0, 0);
    ps->startSize = Vector2(0.5f, 0.5f);
    ps->shapeRadius = 1.0f;
    ps->SetSharedMaterial(Flat(Color(1, 0.5f, 0, 1), BlendMode::Additive));
    ps->Emit(20);
    Frame();
    // Two triangles for each of the 20 particles.
    EXPECT_GE(RenderRegistry::stats().triangles, 2 * 20);
    Box lit = LitBox(Read(), 0, 0, 0);
    EXPECT_FALSE(lit.empty());
}

TEST_F(WindowDrawTest, ImmediateGuiDrawsOverTheWorldWithMeasuredText) {
    MakeOrthoCamera(kOrthoSize, Color::Black());
    // The steps of a frame are written out because the GUI calls have to come after the world's
    // step and before Present.
    m_backend->PumpEvents();
    m_world->Step(sdltest::kFrameTime);
    const Rect box(20, 20, 120, 50); // GUI pixels, top-left origin
    ImmediateGui::Box(box);
    const std::string label = "Score 120";
    const Rect labelRect(170, 100, 140, 40);
    ImmediateGui::fontSize = 20;
    ImmediateGui::Label(labelRect, label);
    m_backend->Present();
    EXPECT_EQ(RenderRegistry::stats().guiCommands, 2);
    Picture p = Read();

    // The box: its frame and its fill differ from the black world behind.
    EXPECT_FALSE(Near(p.At(80, kHeight - 1 - 45), 0, 0, 0, 4));
    // The box covers x 20 to 140 and y 20 to 70 from the top. GUI row 45 is halfway down, which is
    // kHeight - 1 - 45 in the picture. Column 20 is the frame, and column 150 below is past the
    // right edge.
    EXPECT_FALSE(Near(p.At(20, kHeight - 1 - 45), 0, 0, 0, 4));
    EXPECT_TRUE(Near(p.At(150, kHeight - 1 - 45), 0, 0, 0, 4));

    // The label's ink starts at its left edge and spans the width the font measures.
    Box lit;
    // Starts at column 150 to leave out the box, which ends at 140.
    for (int y = 0; y < p.height; ++y)
        for (int x = 150; x < p.width; ++x)
            if (p.At(x, y).r > 100) {
                // Only the x ends are tracked; empty() looks at x1 alone, so the unset y values do
                // no harm.
                lit.x0 = std::min(lit.x0, x);
                lit.x1 = std::max(lit.x1, x);
            }
    ASSERT_FALSE(lit.empty());
    const float measured = Font::Default()->MeasureLine(label, 20);
    EXPECT_NEAR(lit.x0, labelRect.x, 3);
    // Both ends are lit pixels, hence the + 1: ink from 170 to 259 is 90 wide.
    EXPECT_NEAR(lit.x1 - lit.x0 + 1, measured, 4);
}

TEST_F(WindowDrawTest, ScreenFollowsTheWindowAndTheWindowFollowsScreen) {
    auto pumpUntil = [&](auto done) {
        // A resize may take a while to come through, so up to 50 frames are run with a 10 ms pause
        // after each before giving up.
        for (int i = 0; i < 50 && !done(); ++i) {
            Frame();
            SDL_Delay(10);
        }
        return done();
    };
    SDL_SetWindowSize(m_backend->window(), 400, 300);
    EXPECT_TRUE(pumpUntil([] { return Screen::width() == 400 && Screen::height() == 300; }));
    Camera* cam = MakeOrthoCamera(kOrthoSize);
    Frame();
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(Read().width, 400);

    // Game code asking for a resolution gets the window resized to it.
    Screen::SetResolution(480, 320);
    // The size in pixels is waited for first, then the window's own size is asked from SDL, as the
    // two are separate values.
    EXPECT_TRUE(pumpUntil([&] { return m_backend->pixelWidth() == 480 && m_backend->pixelHeight() == 320; }));
    int w = 0, h = 0;
    SDL_GetWindowSize(m_backend->window(), &w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
}

TEST_F(WindowDrawTest, ScreenshotIsThePresentedFrame) {
    MakeOrthoCamera(kOrthoSize, Color(0, 0, 1, 1));
    MakeQuad(Vector3::Zero(), 2.0f, Flat(Color::Red(), BlendMode::Opaque));
    Frame();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gemring-sdl-shot";
    // SaveScreenshot does not create folders, as the failing call at the end shows, so this one
    // must exist first.
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "frame.png").string();
    ASSERT_TRUE(m_backend->SaveScreenshot(file));

    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of a vector.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto shot = Texture::DecodePng("shot", bytes.data(), bytes.size(), error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width(), kWidth);
    ASSERT_EQ(shot->height(), kHeight);
    // Compared without tolerance, since PNG keeps colours exactly. Pixel (2, 2) below is near a
    // corner, well outside the quad, and shows the blue background.
    EXPECT_EQ(shot->GetPixel32(kWidth / 2, kHeight / 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot->GetPixel32(2, 2), Color32(0, 0, 255, 255));

    // Capturing starts only here, so the one error counted comes from the failed save.
    LogCapture cap;
    EXPECT_FALSE(m_backend->SaveScreenshot((dir / "no-such-folder" / "x.png").string()));
    EXPECT_EQ(cap.Count(LogLevel::Error, "screenshot"), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
