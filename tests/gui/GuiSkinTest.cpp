// The skin's pieces: named atlas cells, sliced panels, button looks, text shadows, clipped lists,
// dialogs that find their own parts, and the skin's templates loading without a complaint.
#include "GuiFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUIButtonSkin.h"
#include "gui/GUIClipCamera.h"
#include "gui/GUISlicedQuad.h"
#include "gui/GUITextShadow.h"
#include "gui/DialogInOut.h"
#include "gui/GuiAtlas.h"

using namespace gui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Most tests run against the real GuiSkin atlas and take their expected borders, UVs and sizes
// from its cells, so the artwork can be changed without editing numbers here. Components are
// configured while their object is inactive and take up their cell on waking; the later tests
// drive buttons, shadows and clip cameras through the fixture, and the last loads a whole scene.
class GuiSkinTest : public GuiTest {};

TEST_F(GuiSkinTest, ASlicedPanelKeepsItsCornersAtAnySize) {
    std::string error;
    auto atlas = GuiAtlas::Load("GuiSkin", error);
    ASSERT_TRUE(atlas) << error;
    const GuiAtlas::Cell* panel = atlas->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const float border = panel->border.x;
    // With no border the width checks below would prove nothing about slicing.
    ASSERT_GT(border, 0.0f);

    // One wide and one tall size: the borders must stay the same while the middle takes up the
    // difference. For 560 x 380 the outer corners are at x -280 and y -190.
    for (Vector2 size : {Vector2(560, 380), Vector2(300, 900)}) {
        engine::GameObject* go = world.CreateGameObject("Panel");
        go->SetActive(false);
        auto* q = go->AddComponent<GUISlicedQuad>();
        q->_Cell = "Panel";
        q->Wymiary = size;
        go->SetActive(true);
        const auto& v = q->mesh()->vertices();
        // A 4 x 4 grid, row by row from the top-left: v[1] is one column to the right, v[4] one
        // row down and v[15] the bottom-right corner. border holds left, top and right in x, y and
        // z.
        ASSERT_EQ(v.size(), 16u);
        EXPECT_FLOAT_EQ(v[0].x, -size.x / 2);
        EXPECT_FLOAT_EQ(v[1].x - v[0].x, border) << "the left border keeps its width";
        EXPECT_FLOAT_EQ(v[3].x - v[2].x, panel->border.z);
        EXPECT_FLOAT_EQ(v[0].y - v[4].y, panel->border.y) << "the top border keeps its height";
        EXPECT_FLOAT_EQ(v[15].y, -size.y / 2);
        // The corners show the cell's own corners; the UVs are bottom-up.
        EXPECT_FLOAT_EQ(q->mesh()->uv()[0].x, panel->uvStart.x);
        EXPECT_FLOAT_EQ(q->mesh()->uv()[0].y, 1.0f - panel->uvStart.y);
        EXPECT_FLOAT_EQ(q->mesh()->uv()[15].y, 1.0f - panel->uvEnd.y);
        // Nine patches of two triangles, three indices each: 9 * 2 * 3 = 54.
        EXPECT_EQ(q->mesh()->triangles().size(), 54u);
    }
    // Smaller than its borders: they shrink to fit rather than fold over.
    engine::GameObject* go = world.CreateGameObject("Tiny");
    go->SetActive(false);
    auto* tiny = go->AddComponent<GUISlicedQuad>();
    tiny->_Cell = "Panel";
    tiny->Wymiary = {40, 40};
    go->SetActive(true);
    const auto& v = tiny->mesh()->vertices();
    // Along the top row x must never go back; borders kept at full width in too small a panel
    // would put v[1] to the right of v[2].
    for (int i = 0; i < 3; ++i) EXPECT_LE(v[static_cast<size_t>(i)].x, v[static_cast<size_t>(i + 1)].x);
}

TEST_F(GuiSkinTest, NamedCellsAndTheirErrors) {
    engine::GameObject* go = world.CreateGameObject("Icon");
    go->SetActive(false);
    auto* q = go->AddComponent<FastGUITextureC>();
    // Wymiary is left alone here, so the size has to come from the cell.
    q->_Cell = "IconPause";
    go->SetActive(true);
    std::string error;
    const GuiAtlas::Cell* c = GuiAtlas::Load("GuiSkin", error)->Find("IconPause");
    EXPECT_EQ(q->UvStart, c->uvStart);
    EXPECT_EQ(q->Wymiary, c->pixelSize) << "a zero size takes the cell's size";

    engine::LogCapture capture;
    // A failed change returns false, logs the cell and the atlas by name, and leaves the UVs as
    // they were.
    EXPECT_FALSE(q->SetCell("NoSuchCell"));
    EXPECT_TRUE(capture.Contains("no cell \"NoSuchCell\" in the atlas GuiSkin"));
    EXPECT_EQ(q->UvStart, c->uvStart) << "the picture stays";

    // A bad atlas file names the file and the key.
    const auto dir = std::filesystem::temp_directory_path() / ("gui-atlas-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    // The rectangle has three numbers where x, y, width and height are needed. The temporary
    // stream closes at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(dir / "data" / "Bad.json") << R"({"size": [64, 64], "cells": {"A": {"rect": [0, 0, 8]}}})";
    world.SetContentRoot(dir);
    EXPECT_FALSE(GuiAtlas::Load("Bad", error));
    EXPECT_NE(error.find("Bad.json: cells.A.rect"), std::string::npos) << error;
    EXPECT_FALSE(GuiAtlas::Load("../Bad", error));
    // The real content root is put back before the temporary folder is deleted.
    world.SetContentRoot(GEMRING_CONTENT_DIR);
    std::filesystem::remove_all(dir);
}

// Filtering reads up to half a pixel past a cell's edge wherever a scaled picture's edge lands
// near a pixel centre: cells that touch must both leave their shared line clear, or the neighbour
// shows as a faint line along the edge (a pulsing help button once drew its neighbour's shadow).
TEST_F(GuiSkinTest, NoCellsPictureReachesAnEdgeItSharesWithAnother) {
    nlohmann::json skin;
    std::ifstream(std::filesystem::path(GEMRING_CONTENT_DIR) / "data" / "GuiSkin.json") >> skin;
    std::string error;
    const std::shared_ptr<engine::Texture> texture = engine::Texture::LoadAsset(skin["texture"], error);
    ASSERT_TRUE(texture) << error;
    // A rectangle's y counts down from the top while pixel rows count up, so row y is read at
    // height - 1 - y; y 0 is the last row.
    const int height = texture->height();
    // Rectangles are from the top-left; the texture's rows run bottom first.
    const auto clear = [&](int x, int y) { return texture->GetPixel32(x, height - 1 - y).a == 0; };
    struct Rect {
        std::string name;
        int x, y, w, h;
    };
    std::vector<Rect> cells;
    for (const auto& [name, c] : skin["cells"].items())
        cells.push_back({name, c["rect"][0], c["rect"][1], c["rect"][2], c["rect"][3]});
    // Every ordered pair is visited, so looking only below and to the right of a also covers
    // neighbours above and to the left when the roles are swapped.
    for (const Rect& a : cells)
        for (const Rect& b : cells) {
            // The rows must touch exactly and the columns must overlap; cells that meet only at a
            // corner do not count. With a at (0, 0) and b at (4, 8), both 8 x 8, x runs from 4 to
            // 7, and rows 7 of a and 8 of b must have alpha 0.
            if (b.y == a.y + a.h && b.x < a.x + a.w && a.x < b.x + b.w) {
                for (int x = std::max(a.x, b.x); x < std::min(a.x + a.w, b.x + b.w); ++x) {
                    ASSERT_TRUE(clear(x, a.y + a.h - 1) && clear(x, b.y))
                        << a.name << " above " << b.name << ", at x " << x;
                }
            }
            // The same for a vertical shared line: the last column of a and the first of b, over
            // the rows they have in common.
            if (b.x == a.x + a.w && b.y < a.y + a.h && a.y < b.y + b.h) {
                for (int y = std::max(a.y, b.y); y < std::min(a.y + a.h, b.y + b.h); ++y) {
                    ASSERT_TRUE(clear(a.x + a.w - 1, y) && clear(b.x, y))
                        << a.name << " left of " << b.name << ", at y " << y;
                }
            }
        }
}

TEST_F(GuiSkinTest, AButtonLooksPressedWhileTheFingerThatWentDownOnItIsHeld) {
    // Called for its side effect: Pixel() matches world points only under this camera. No touch
    // hub is created, so the button's look has to come from the input system itself.
    GuiCamera();
    engine::GameObject* go = world.CreateGameObject("ButtonOk");
    go->SetActive(false);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 80, 10));
    auto* quad = go->AddComponent<GUISlicedQuad>();
    quad->_Cell = "ButtonGreen";
    auto* skin = go->AddComponent<GUIButtonSkin>();
    skin->_Normal = "ButtonGreen";
    skin->_Pressed = "ButtonGreenPressed";
    skin->_Disabled = "ButtonDisabled";
    go->SetActive(true);
    Step();
    input.events().MouseDown(Pixel(0, 0));
    Step();
    EXPECT_TRUE(skin->IsPressed());
    EXPECT_EQ(quad->_Cell, "ButtonGreenPressed");
    EXPECT_LT(go->transform()->localScale().x, 1.0f);
    // The collider is 200 wide around the origin, reaching x ±100, so 300 is off the button and 10
    // is on it. Sliding back presses it again because the touch began there.
    input.events().MouseMove(Pixel(300, 0)); // slides off: no longer pressed
    Step();
    EXPECT_FALSE(skin->IsPressed());
    input.events().MouseMove(Pixel(10, 0));
    Step();
    EXPECT_TRUE(skin->IsPressed());
    input.events().MouseUp(Pixel(10, 0));
    Step(2);
    EXPECT_FALSE(skin->IsPressed());
    EXPECT_EQ(go->transform()->localScale(), Vector3::One());

    // A down beside it and a slide on: never pressed.
    input.events().MouseDown(Pixel(300, 0));
    Step();
    input.events().MouseMove(Pixel(0, 0));
    Step();
    EXPECT_FALSE(skin->IsPressed());
    input.events().MouseUp(Pixel(0, 0));
    Step();

    // The look and the collider change inside the call, with no frame in between.
    skin->SetDisabled(true);
    EXPECT_EQ(quad->_Cell, "ButtonDisabled");
    EXPECT_FALSE(go->GetComponent<engine::BoxCollider>()->enabled()) << "a disabled button takes no touch";
}

TEST_F(GuiSkinTest, ATextShadowFollowsItsText) {
    engine::GameObject* go = world.CreateGameObject("Label");
    go->SetActive(false);
    auto* text = go->AddComponent<engine::TextMesh>();
    text->SetText("Hello");
    text->SetFontSize(30);
    text->SetColor(engine::Color(1, 1, 1, 0.5f));
    auto* shadow = go->AddComponent<GUITextShadow>();
    go->SetActive(true);
    // The shadow exists as soon as the object wakes, already carrying the text.
    ASSERT_NE(shadow->Shadow(), nullptr);
    EXPECT_EQ(shadow->Shadow()->text(), "Hello");
    // Later changes are copied over during a frame, hence the step before the shadow is read.
    text->SetText("Bye");
    Step();
    EXPECT_EQ(shadow->Shadow()->text(), "Bye");
    EXPECT_EQ(shadow->Shadow()->fontSize(), 30);
    // The shadow's own opacity is multiplied by the text's, 0.6 * 0.5 = 0.3, so a fading label
    // takes its shadow with it.
    EXPECT_FLOAT_EQ(shadow->Shadow()->color().a, 0.6f * 0.5f);
    // The GUI camera looks from z -100 towards larger z, so a greater z is farther away.
    EXPECT_GT(shadow->Shadow()->transform()->position().z, go->transform()->position().z) << "behind the text";
}

TEST_F(GuiSkinTest, AClipCameraShowsItsAreaWhereTheGuiCameraShowsIt) {
    engine::Camera* gui = GuiCamera();
    engine::GameObject* parent = world.CreateGameObject("Window");
    // One unit is one pixel, so the window's x 320 is pixel 640 + 320 = 960. The area is 256 wide
    // and starts 128 to the left, at 832, which is 0.65 of the screen's 1280.
    parent->transform()->SetPosition(Vector3(320, 0, -30));
    engine::GameObject* go = world.CreateGameObject("ListCamera", parent->transform());
    auto* cam = go->AddComponent<engine::Camera>();
    auto* clip = go->AddComponent<GUIClipCamera>();
    clip->_GuiCamera = gui;
    clip->_Size = {256, 360};
    clip->Fit();
    const engine::Rect r = cam->rect();
    EXPECT_NEAR(r.x * 1280.0f, 640.0f + 320.0f - 128.0f, 0.01f);
    EXPECT_NEAR(r.width * 1280.0f, 256.0f, 0.01f);
    EXPECT_NEAR(r.y * 720.0f, 180.0f, 0.01f);
    EXPECT_NEAR(r.height * 720.0f, 360.0f, 0.01f);
    // Half of the area's height of 360, which keeps the scale at one unit per pixel as in the GUI
    // camera.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 180.0f);
    // A point of the area lands on the same screen pixel through either camera.
    const Vector3 p(360, 50, 0);
    // The point lies inside the area, 40 right of and 50 above its centre, and comes out at pixel
    // (1000, 410).
    const Vector3 a = gui->WorldToScreenPoint(p);
    const Vector3 b = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST_F(GuiSkinTest, TheSkinsTemplatesAndTheShowcaseLoadCleanly) {
    // Starts before the load, so that messages logged while the scene is being built are caught as
    // well.
    engine::LogCapture capture;
    engine::ContentError error;
    ASSERT_TRUE(world.LoadSceneNow("GuiDemo", engine::LoadSceneMode::Single, &error)) << error.ToString();
    Step(3);
    // Warnings and worse count as failures, except those about missing JAPANESE, CHINESE or
    // KOREAN; each one is reported with its own text.
    int errors = 0;
    for (const auto& e : capture.Entries())
        if (e.level >= engine::LogLevel::Warning && e.message.find("no JAPANESE") == std::string::npos &&
            e.message.find("no CHINESE") == std::string::npos && e.message.find("no KOREAN") == std::string::npos) {
            ++errors;
            ADD_FAILURE() << e.message;
        }
    EXPECT_EQ(errors, 0);
    DialogManager* dm = DialogManager::singleton();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->NumDialogs(), 4);
    // The cast gives null both when no such dialog is registered and when it has another type, so
    // the check after it covers the two cases.
    auto* confirm = dynamic_cast<DialogConfirm*>((*dm)["DialogConfirm"]);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->_DialogInOut) << "found its own transition";
    EXPECT_EQ(confirm->_Buttons.size(), 2u) << "and its buttons";
    EXPECT_TRUE(confirm->_TextQuit) << "and its texts";
}

} // namespace
