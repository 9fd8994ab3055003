// The stage talk in a real window: the first stage's lesson (its pages, a task with the place sign,
// the help picture) and each bonus stage in its timed phase, with the countdown up and the power-up
// at work. Screenshots are written to a folder (left in place to look at) and checked where the
// talk is drawn.
#include "ContentWindowTest.h"

#include <cstdio>
#include <functional>

#include "app/GameTypes.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdl/PngWriter.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "gui/DialogManager.h"
#include "gui/GUICamera.h"
#include "powerups/DialogGeneral.h"
#include "powerups/DialogTimer.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/PowerUpStage.h"
#include "powerups/TutorialBonusStage.h"
#include "powerups/TutorialFirstStage2.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"

using namespace engine;

namespace {

constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

// The program's curtain-lifter of "GUIpanel" (it lives with the program): the stage, once up,
// enters normal play and the camera's fly-in starts.
class LiftCurtain : public Component {
public:
    void Update() override {
        Level* level = Level::instance.Get();
        if (!level || m_bDone) return;
        m_bDone = true;
        if (level->StageState() == Level::FADE_IN) level->EvLoadingScreenFadeOutEnd();
    }

private:
    bool m_bDone = false;
};

struct EndCounter {
    int ends = 0;
    void On() { ++ends; }
};

// A screen rectangle in pixels (origin at the bottom left, as Picture::At counts).
struct Rect {
    int x0, y0, x1, y1;
};

class StageTalkWindowTest : public sdltest::ContentWindowTest {
protected:
    StageTalkWindowTest() : ContentWindowTest("stagetalk", kShotWidth, kShotHeight, 2311u) {}

    void SetUp() override {
        ContentWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ComponentRegistry::Register<LiftCurtain>("StageRunGui");
        DialogGeneral::EventMessageEndShow += Callback<>(&m_ends, &EndCounter::On);
    }

    void TearDown() override {
        DialogGeneral::EventMessageEndShow.Clear();
        ContentWindowTest::TearDown();
    }

    void LoadStage(const std::string& name) {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", name);
        ContentError error;
        ASSERT_TRUE(m_world->LoadSceneNow(name, LoadSceneMode::Single, &error)) << error.ToString();
        Frame();
        ASSERT_TRUE(Level::instance);
        ASSERT_TRUE(GUICamera::instance && General()) << "the GUI scene did not come up with the general's box";
    }

    bool SecondsUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / sdltest::kFrameTime); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    DialogGeneral* General() const {
        return GUICamera::instance ? GUICamera::instance->_CODialogGeneral.Get() : nullptr;
    }
    bool PageUp() const { return General()->IsActive() && General()->TextShown(); }
    Vector2 GuiScreenOf(const GameObject* go) const {
        const Vector3 s = DialogManager::singleton()->_Camera->WorldToScreenPoint(go->transform()->position());
        return Vector2(s.x, s.y);
    }
    Vector2 StageScreenOf(const Vector3& world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    void Tap(const Vector2& at) {
        m_input->events().MouseDown(at);
        Frame();
        m_input->events().MouseUp(at);
        Frame();
    }
    // Waits for a page, taps the box and waits for the end of the message.
    void ReadPage() {
        ASSERT_TRUE(SecondsUntil([&] { return PageUp(); }, 20.0f)) << "no page came";
        const int before = m_ends.ends;
        Tap(GuiScreenOf(General()->_WindowCollider->gameObject()));
        ASSERT_TRUE(SecondsUntil([&] { return m_ends.ends > before; }, 3.0f)) << General()->GetText();
    }

    // The speech box on screen.
    Rect BoxRect() const {
        const Vector2 c = GuiScreenOf(General()->_WindowCollider->gameObject());
        // The box is 860 x 190 GUI units, one unit a pixel in a 720-pixel-high window.
        const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
        return Rect{std::max(0, cx - 400), std::max(0, cy - 80), std::min(kShotWidth, cx + 400),
                    std::min(kShotHeight, cy + 80)};
    }

    sdltest::Picture Shot(const std::string& name) {
        sdltest::Picture p;
        EXPECT_TRUE(m_backend->ReadPixels(p.width, p.height, p.rgba));
        std::string error;
        EXPECT_TRUE(sdl::PngWriter::WriteRgba((m_dir / (name + ".png")).string(), p.width, p.height, p.rgba, error))
            << error;
        return p;
    }
    // The share of pixels in the rectangle that differ clearly between two pictures.
    static float Changed(const sdltest::Picture& a, const sdltest::Picture& b, const Rect& r) {
        int n = 0, all = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Color32 p = a.At(x, y), q = b.At(x, y);
                ++all;
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
    }
    // Pixels of the rectangle as light as the talk's text.
    static int Bright(const sdltest::Picture& p, const Rect& r) {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Color32 c = p.At(x, y);
                if (c.r > 220 && c.g > 200) ++n;
            }
        return n;
    }

    EndCounter m_ends;
};

TEST_F(StageTalkWindowTest, TheLessonsPagesTaskAndHelpPictureReadOnScreen) {
    LoadStage("Stage1.0");
    std::printf("stage talk screenshots in %s\n", m_dir.string().c_str());
    ASSERT_TRUE(SecondsUntil([&] { return PageUp(); }, 10.0f));
    Seconds(0.3f);
    const sdltest::Picture welcome = Shot("lesson-0-welcome");
    const Rect box = BoxRect();
    ReadPage();
    ASSERT_TRUE(SecondsUntil([&] { return PageUp(); }, 10.0f));
    Seconds(0.3f);
    Shot("lesson-1-pause-pointer");
    for (int i = 0; i < 4; ++i) ReadPage();
    // No page while the places pop up: the box is away.
    Seconds(0.2f);
    const sdltest::Picture away = Shot("lesson-2-places-pop-up");
    EXPECT_GT(Changed(welcome, away, box), 0.3f) << "the speech box does not stand out from the stage";
    EXPECT_GT(Bright(welcome, box), 1500) << "no light text on the box";

    // The task page with the sign on the one free place and the pointer.
    auto* script = m_world->FindObjectOfType<TutorialFirstStage2>();
    ASSERT_TRUE(script);
    ASSERT_TRUE(
        SecondsUntil([&] { return script->CurrentState() == TutorialFirstStage2::WAIT_FOR_RB1 && PageUp(); }, 10.0f));
    Seconds(0.5f);
    const sdltest::Picture task = Shot("lesson-3-task-first-tower");
    EXPECT_EQ(General()->CurrentMessage(), DialogGeneral::TASK_TO_DO);
    EXPECT_GT(Changed(task, away, box), 0.3f) << "the task page is not on screen";

    // The help picture of a new monster over the stage.
    GUICamera::instance->ShowDialogTutorial(true, MenuHelp::MONSTER_RED_NORMAL);
    Seconds(0.6f);
    const sdltest::Picture help = Shot("lesson-4-help-picture");
    const Rect centre{kShotWidth / 2 - 200, kShotHeight / 2 - 200, kShotWidth / 2 + 200, kShotHeight / 2 + 200};
    EXPECT_GT(Changed(help, task, centre), 0.5f) << "the help picture does not cover the middle of the screen";
    Tap(Vector2(kShotWidth / 2.0f, 100.0f));
    EXPECT_TRUE(SecondsUntil([&] { return Level::instance->StageState() == Level::MODE_NORMAL; }, 2.0f));
}

struct BonusCase {
    const char* stage;
    const char* name;
};

class BonusStageWindowTest : public StageTalkWindowTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusStageWindowTest, MidPlayTheCountdownRunsAndThePowerUpWorks) {
    const BonusCase c = GetParam();
    LoadStage(c.stage);
    std::printf("stage talk screenshots in %s\n", m_dir.string().c_str());
    auto* script = m_world->FindObjectOfType<TutorialBonusStage>();
    ASSERT_TRUE(script);
    // The intro pages, then the catch page; closing it starts the timed phase.
    for (int i = 0; i < 12 && script->CurrState() != TutorialBonusStage::KILLING_MONSTERS; ++i) {
        if (i == 0) {
            ASSERT_TRUE(SecondsUntil([&] { return PageUp(); }, 10.0f));
            Seconds(0.3f);
            Shot(std::string("bonus-") + c.name + "-0-intro");
        }
        ReadPage();
    }
    ASSERT_EQ(script->CurrState(), TutorialBonusStage::KILLING_MONSTERS);
    DialogTimer* timer = GUICamera::instance->_CODialogTimer.Get();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->Enable());

    // The item is thrown in; the player taps it and fires it onto the monsters' road.
    Seconds(1.2f);
    PowerUpManager* manager = PowerUpManager::singleton();
    const auto items = m_world->FindObjectsOfType<PowerUpStage>();
    ASSERT_FALSE(items.empty()) << "no item was thrown in";
    items.front()->EvMouseLBClick();
    // The HUD puts it into a slot (or the manager queues it; a money rain fires at once).
    PowerUpStage* caught = nullptr;
    PowerUpSlot* slot = nullptr;
    ASSERT_TRUE(SecondsUntil(
        [&] {
            for (PowerUpSlot* s : manager->PowerUpSlots())
                if (s->ActivePowerUp()) {
                    slot = s;
                    caught = s->ActivePowerUp();
                }
            if (!caught && manager->QueuedCount() > 0) caught = manager->GetCashedPowerUp();
            return caught != nullptr || manager->MoneyRainEnabled();
        },
        4.0f))
        << "the item was never caught";
    // What a drag of the slot to the left, let go over the road, does.
    if (slot) slot->SetActivePowerUp(nullptr);
    if (caught) {
        const Vector2 road = StageScreenOf(Vector3(-3.6f, 0.0f, 2.8f));
        m_input->events().MouseMove(road);
        Frame();
        manager->ActivatePowerUp(caught);
    }
    Seconds(3.0f);
    const sdltest::Picture mid = Shot(std::string("bonus-") + c.name + "-1-mid-play");
    EXPECT_LT(timer->TimeLeft(), 29.0f);
    EXPECT_GT(timer->TimeLeft(), 20.0f);
    // The countdown's box at the top centre: its light digits.
    const Vector2 t = GuiScreenOf(timer->gameObject());
    const int tx = static_cast<int>(t.x), ty = static_cast<int>(t.y);
    EXPECT_GT(Bright(mid, Rect{tx - 80, ty - 30, tx + 80, ty + 30}), 150) << "the countdown is not to be read";
}

INSTANTIATE_TEST_SUITE_P(Stages, BonusStageWindowTest,
                         ::testing::Values(BonusCase{"BonusStage_Money", "money"},
                                           BonusCase{"BonusStage_Tornado", "tornado"},
                                           BonusCase{"BonusStage_Storm", "storm"},
                                           BonusCase{"BonusStage_Meteor", "meteor"}),
                         [](const ::testing::TestParamInfo<BonusCase>& i) { return std::string(i.param.name); });

} // namespace
