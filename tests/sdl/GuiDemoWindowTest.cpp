// The GUI showcase in a 1280 x 720 window, clicked through with SDL mouse events as a person
// would: the confirm dialog appears over the menu and goes again on NO, the list window scrolls
// under a drag, the transitions play. Screenshots of each step are written next to the test's
// temporary folder to be looked at.
#include "WindowTestSupport.h"

#include <SDL.h>

#include "app/GameTypes.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/TextMesh.h"
#include "gui/DialogManager.h"
#include "gui/GameInput.h"
#include "gui/GuiDemoMenu.h"
#include "gui/KineticScroll.h"
#include "gui/TDialog.h"

using namespace engine;
using sdltest::Near;

namespace {

constexpr int kGuiWidth = 1280;
constexpr int kGuiHeight = 720;

class GuiDemoWindowTest : public sdltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Reopen(kGuiWidth, kGuiHeight);
        if (HasFatalFailure()) return;
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        GameInput::ResetStatics();
        RegisterGameTypes();
        ContentError error;
        ASSERT_TRUE(m_world->LoadSceneNow("GuiDemo", LoadSceneMode::Single, &error)) << error.ToString();
        Frames(10);
        m_shots = std::filesystem::temp_directory_path() / ("gemring-guidemo-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_shots);
    }
    void TearDown() override {
        WindowTest::TearDown();
        engine::Preferences::Install(nullptr);
    }

    // Window pixel (from the top-left) of a point of the GUI (one unit a pixel, origin centred).
    static SDL_Point At(float x, float y) {
        return {kGuiWidth / 2 + static_cast<int>(x), kGuiHeight / 2 - static_cast<int>(y)};
    }

    void Button(bool down, SDL_Point p) { PushMouseButton(down, p.x, p.y); }
    void Motion(SDL_Point p) { MoveMouse(p.x, p.y); }
    void Click(SDL_Point p) {
        Motion(p);
        Button(true, p);
        Frame();
        Button(false, p);
        Frames(2);
    }
    // The pixel at a GUI point, as drawn in the last frame.
    Color32 PixelAt(float x, float y) {
        Picture pic = Read();
        const SDL_Point p = At(x, y);
        return pic.At(p.x, kGuiHeight - 1 - p.y);
    }
    void Shot(const std::string& name) { EXPECT_TRUE(m_backend->SaveScreenshot((m_shots / (name + ".png")).string())); }

    DialogManager* Dialogs() const { return DialogManager::singleton(); }

    std::filesystem::path m_shots;
    using Picture = sdltest::Picture;
};

// The title ribbon of the confirm dialog sits where the menu's backdrop was: red while the dialog
// is shown, the dark sky again once it is gone.
TEST_F(GuiDemoWindowTest, TheConfirmDialogComesAndGoesAndTheListScrolls) {
    ASSERT_NE(Dialogs(), nullptr);
    const float ribbonX = -168.0f, ribbonY = 180.0f;
    const Color32 before = PixelAt(ribbonX, ribbonY);
    Shot("1-menu");

    Click(At(-320, 100)); // "Ask a question"
    Frames(30);
    EXPECT_TRUE(Dialogs()->IsDialogVisible("DialogConfirm"));
    EXPECT_EQ(Dialogs()->FocusedDialog()->name(), "DialogConfirm");
    const Color32 shown = PixelAt(ribbonX, ribbonY);
    EXPECT_GT(shown.r, 150) << "the red title ribbon is drawn";
    EXPECT_LT(shown.b, 120);
    Shot("2-confirm");

    // A click beside the dialog is taken by the modal dialog: the list does not open.
    Click(At(-320, 0));
    Frames(5);
    EXPECT_FALSE(Dialogs()->IsDialogVisible("DialogList"));

    Click(At(130, -112)); // NO
    Frames(30);
    EXPECT_FALSE(Dialogs()->IsDialogVisible("DialogConfirm"));
    EXPECT_TRUE(Near(PixelAt(ribbonX, ribbonY), before.r, before.g, before.b, 12)) << "the dialog is gone";
    auto* menu = static_cast<GuiDemoMenu*>((*Dialogs())["DemoMenu"]);
    EXPECT_EQ(menu->LastAnswer(), "NO");
    Shot("3-answered");

    Click(At(-320, 0)); // "Open the list"
    Frames(40);
    ASSERT_TRUE(Dialogs()->IsDialogVisible("DialogList"));
    auto* scroller = m_world->FindObjectOfType<KineticScroll>();
    ASSERT_NE(scroller, nullptr);
    Shot("4-list");
    const Color32 rowBefore = PixelAt(-200, 170);

    // Drag the list up by 240 pixels over twelve frames.
    SDL_Point p = At(0, -100);
    Motion(p);
    Button(true, p);
    Frame();
    for (int i = 0; i < 12; ++i) {
        p.y -= 20;
        Motion(p);
        Frame();
    }
    Button(false, p);
    Frames(60);
    EXPECT_GT(scroller->CurrentScroll(), 200.0f);
    EXPECT_LE(scroller->CurrentScroll(), scroller->MaxScroll + 0.5f) << "back within its bounds";
    Shot("5-scrolled");
    EXPECT_FALSE(Near(PixelAt(-200, 170), rowBefore.r, rowBefore.g, rowBefore.b, 4)) << "other rows are shown";

    Click(At(246, 252)); // the close button
    Frames(40);
    EXPECT_FALSE(Dialogs()->IsDialogVisible("DialogList"));

    Click(At(-320, -100)); // "Transitions"
    Frames(25);
    ASSERT_TRUE(Dialogs()->IsDialogVisible("DialogTransitions"));
    Shot("6-transitions");
    Click(At(0, -178)); // hide the samples
    Frames(12);
    Shot("7-transitions-halfway");
    Frames(40);
    Shot("8-transitions-hidden");

    // The back key closes the window.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Frames(30);
    EXPECT_FALSE(Dialogs()->IsDialogVisible("DialogTransitions"));
    std::printf("screenshots: %s\n", m_shots.string().c_str());
}

} // namespace
