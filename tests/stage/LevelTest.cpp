/*
 * Tests a stage from loading to the jump to the next one, and the pause switch, in a small world
 * whose frames the tests step by hand. Most tests build the stage, call the Level methods
 * directly, then read back the stage state, the secure prefs, a log capture or g_calls, a shared
 * list that notes what ran and in which order. Prefs and g_calls keep what earlier calls left
 * there, so a test sets or clears them just before the call it checks.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "debug/GubboBot2.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "frontend/GUILoadingScreen2.h"
#include "stage/PauseManager.h"
#include "tests/stage/StageFixture.h"

using namespace stage_test;

TEST_F(StageTest, RoutedStageTakesItsNameFromLoadingStageNameAndClearsIt) {
    struct Row {
        std::string stored;
        int expectedNr;
        bool logged;
    };
    // The number joins the digits of the name: "Stage6.3" gives 63. An empty or unknown name is
    // kept as the stage's name, but gives number 0 and an error in the log.
    const Row rows[] = {{"Stage1.1", 11, false}, {"Stage6.3", 63, false}, {"", 0, true}, {"NoSuchStage", 0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE("\"" + r.stored + "\"");
        engine::LogCapture cap;
        // Must be stored before the Level is added: no frame runs before the checks below, so the
        // Level reads the key while it is being added.
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", r.stored);
        world.CreateGameObject("GUI")->AddComponent<GUICamera>();
        engine::GameObject* ground = world.CreateGameObject("Ground");
        world.CreateGameObject(Level::kGemsPoolName, ground->transform())->AddComponent<GemsPool>();
        Level* l = ground->AddComponent<Level>();
        EXPECT_EQ(l->StageName(), r.stored);
        EXPECT_EQ(l->StageNr(), r.expectedNr);
        // The default "unset" tells a key that was emptied from one that was deleted, which would
        // return the default.
        EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure("LoadingStageName", "unset"), "");
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "stage table") > 0, r.logged);
        world.Step(kFrame);
        // Destroyed at once, so the next row's Level does not share the world with this one.
        world.DestroyImmediate(ground);
    }
}

TEST_F(StageTest, StageStartedByItselfIsNamedAfterItsSceneAndLoadsTheGuiScene) {
    engine::LogCapture cap;
    std::istringstream scene(R"({"format":1,"objects":[
        {"name":"Ground","components":[{"type":"Level","initLife":8}],
         "children":[{"name":"GemsPool","components":[{"type":"GemsPool"}]}]}]})");
    ASSERT_TRUE(world.LoadSceneFromStream(scene, "Stage1.2", "Stage1.2.json"));
    Level* l = Level::instance.Get();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->StageName(), "Stage1.2");
    EXPECT_EQ(l->StageNr(), 12);
    // The 8 comes from the scene's "initLife" entry, which shows that the component's fields are
    // filled from the file.
    EXPECT_EQ(l->initLife, 8);
    EXPECT_NE(l->COMainGemsPool(), nullptr);
    EXPECT_EQ(l->StageState(), Level::FADE_IN);
    world.Step(kFrame); // the queued "GUIpanel" load runs (the test content has none)
    EXPECT_TRUE(cap.Contains("GUIpanel"));
}

TEST_F(StageTest, ArmourFactorFollowsTheDifficulty) {
    BuildStage();
    level->m_fDifficultEasy = 1.25f;
    level->m_fDifficultMedium = 1.75f;
    level->m_fDifficultHard = 2.5f;
    // Three different factors, so a mix-up between two difficulties fails. The 7 matches none of
    // the three and must fall back to 1.0, which leaves armour unchanged.
    const std::pair<int, float> rows[] = {{Level::EASY, 1.25f}, {Level::MEDIUM, 1.75f}, {Level::HARD, 2.5f}, {7, 1.0f}};
    for (const auto& [difficulty, factor] : rows) {
        level->Difficult = static_cast<Level::EDifficult>(difficulty);
        EXPECT_FLOAT_EQ(level->GetMonstersExtraArmor(), factor) << "difficulty " << difficulty;
    }
}

TEST_F(StageTest, CoinMaskReadsTheMaskUnderTheGroundAndClampsItsEdge) {
    BuildStage();
    EXPECT_TRUE(level->GetCoinMask(engine::Vector3(0.25f, 5.0f, 0.0f))) << "no mask: anywhere";

    // A flat ground quad on the mask layer; the mask's left column is clear, its right one solid.
    engine::GameObject* mask = world.CreateGameObject("Mask");
    mask->SetLayer(Level::kCoinMaskLayer);
    // The quad stands upright by default; a quarter turn about x lays it flat, so it covers -0.5
    // to 0.5 in x and z around the origin.
    mask->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    mask->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::Mesh::Quad());
    level->MaskForCoins = engine::Texture::FromPixels(
        "CoinMask", 2, 1, {engine::Color32(0, 0, 0, 0), engine::Color32(255, 255, 255, 255)});

    // x = -0.25 lies a quarter of the way across the quad, so u = 0.25, and 0.25 * 2 columns falls
    // in column 0, the clear one. x = 0.25 gives u = 0.75 and column 1.
    EXPECT_FALSE(level->GetCoinMask(engine::Vector3(-0.25f, 5.0f, 0.0f)));
    EXPECT_TRUE(level->GetCoinMask(engine::Vector3(0.25f, 5.0f, 0.0f)));
    // Here u * 2 is exactly 2, one past the last column, so without the clamp the read would leave
    // the texture.
    EXPECT_TRUE(level->GetCoinMask(engine::Vector3(0.5f, 5.0f, 0.0f))) << "u = 1 reads the last column";
    EXPECT_TRUE(level->GetCoinMask(engine::Vector3(3.0f, 5.0f, 0.0f))) << "off the ground: anywhere";
    mask->SetLayer(0);
    // The same point was refused above, so only the layer change can explain the new answer.
    EXPECT_TRUE(level->GetCoinMask(engine::Vector3(-0.25f, 5.0f, 0.0f))) << "only the mask layer counts";
}

TEST_F(StageTest, PlayStartsAfterTheCurtainWithTheFlyIn) {
    BuildStage();
    // Input is switched off first, so finding it active later proves that the end of the curtain
    // switched it on.
    GameInput::SetIsActive(false);
    g_calls.clear();
    EXPECT_EQ(level->LeftTopScreenBound(), engine::Vector3::Zero()) << "no bounds before the fly-in ends";
    engine::Vector3 seenLeftTop;
    // The bounds are read inside the event, not after it, to prove that they are already set when
    // the listeners run.
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>::Bind(this, [&] {
        seenLeftTop = Level::instance->LeftTopScreenBound();
        g_calls.push_back("zoom-out end");
    });
    level->EvLoadingScreenFadeOutEnd();
    EXPECT_TRUE(GameInput::IsActive());
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
    const std::string popUp = "sound " + std::to_string(SoundManager::TOWER_PLACE_SHOW);
    EXPECT_EQ(g_calls, (std::vector<std::string>{popUp, "zoom-out end", "first wave"}))
        << "the fly-in of no duration ends at once: the tower places (listening first) start popping up, the "
           "bounds are fixed, then the first wave";

    // Half the visible width is half the height times the aspect ratio, so a 16:9 screen shows
    // about 1.78 * kCameraSize to each side. The cast keeps the division from being done in
    // integers.
    const float halfWidth = kCameraSize * static_cast<float>(engine::Screen::width()) / engine::Screen::height();
    EXPECT_NEAR(seenLeftTop.x, -halfWidth, 1e-3f);
    // The view is from above: the top of the screen is +z and the bottom is -z, with y staying 0.
    EXPECT_NEAR(seenLeftTop.z, kCameraSize, 1e-3f);
    EXPECT_NEAR(level->RightBottomScreenBound().x, halfWidth, 1e-3f);
    EXPECT_NEAR(level->RightBottomScreenBound().z, -kCameraSize, 1e-3f);
    EXPECT_EQ(level->RightBottomScreenBound().y, 0.0f);

    level->EvStopDrawTutorial();
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL) << "outside TUTORIAL it changes nothing";
}

// A snapshot still marked as stored when the curtain lifts was not restored (here the gem ring
// never reports its start, so the managers are not ready); the stage must not wait paused with no
// dialog to leave the pause: the keys go, an error names them, and play starts.
TEST_F(StageTest, ASnapshotNotRestoredByTheCurtainNeverLeavesTheStagePaused) {
    BuildStage();
    bool paused = false;
    GameStatus::EventGamePaused += engine::Callback<bool>::Bind(this, [&](bool p) { paused = p; });
    for (int stored : {1, 2, -1}) {
        SCOPED_TRACE("IsSaveGame " + std::to_string(stored));
        // The previous round ended in MODE_NORMAL, so the state goes back to the one in which the
        // curtain lifts.
        level->SetStageState(Level::FADE_IN);
        PlayerPrefsWrapper::SetIntSecure("IsSaveGame", stored);
        PlayerPrefsWrapper::SetStringSecure("SaveGameStageName", "Stage1.1");
        // A new capture for each round, so the count of exactly one error below belongs to this
        // stored value alone.
        engine::LogCapture log;
        level->EvLoadingScreenFadeOutEnd();
        EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
        EXPECT_FALSE(paused);
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("IsSaveGame"));
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("SaveGameStageName"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "IsSaveGame"), 1);
    }
}

TEST_F(StageTest, NextStageGoesToTheProgressScreenOnlyAfterNewGemsWithoutABot) {
    BuildStage();
    struct Row {
        int justUnlocked;
        bool bot;
        const char* expected;
    };
    // Only the first row meets both conditions. The second has no new gems and the third has a
    // bot, and either is enough to go to "Planeta".
    const Row rows[] = {{2, false, "Progress"}, {0, false, "Planeta"}, {2, true, "Planeta"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        // Set again in every round, because the call under test must bring it back to 0 each time.
        PlayerPrefsWrapper::SetIntSecure("IsSaveGame", 1);
        PlayerPrefsWrapper::SetIntSecure("JustUnlockedGems", r.justUnlocked);
        status->SetCOGubboBot(r.bot ? world.CreateGameObject("Bot")->AddComponent<GubboBot2>() : nullptr);
        level->StartNextStage();
        EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure("LoadingStageName"), r.expected);
        EXPECT_EQ(SecureInt("IsSaveGame"), 0);
    }
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("ProgressMainMenu", -1), 0);
    EXPECT_TRUE(GUILoadingScreen2::singleton()->IsFadingIn());
    EXPECT_FALSE(GameInput::IsActive());
}

namespace {
// The empty Update does nothing, so the enabled flag is all the test needs to watch on this
// component.
class Busy : public engine::Component {
public:
    void Update() override {}
};
} // namespace

TEST_F(StageTest, PauseManagerFreezesEffectsAndThawsWhatStillExists) {
    engine::GameObject* a = world.CreateGameObject("A");
    Busy* frozen = a->AddComponent<Busy>();
    engine::TrailRenderer* trail = a->AddComponent<engine::TrailRenderer>();
    trail->time = 2.0f;
    engine::GameObject* gui = world.CreateGameObject("GuiLayer");
    gui->SetLayer(PauseManager::kKeepLayer);
    Busy* kept = gui->AddComponent<Busy>();
    Busy* gone = world.CreateGameObject("Gone")->AddComponent<Busy>();
    engine::ParticleSystem* sparks = world.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();

    PauseManager::Enable(true);
    // If the second call saved the trail's time again, it would store the frozen value over 2.0,
    // and the thaw could not bring the real one back.
    PauseManager::Enable(true); // a second pause changes nothing
    EXPECT_FALSE(frozen->enabled());
    EXPECT_TRUE(kept->enabled());
    EXPECT_FALSE(sparks->enabled());
    EXPECT_TRUE(trail->enabled()) << "a trail is held, not switched off";
    EXPECT_EQ(trail->time, PauseManager::kFrozenTrailTime);

    // Destroyed while frozen: the thaw must pass over a component that was switched off but no
    // longer exists.
    world.DestroyImmediate(gone->gameObject());
    PauseManager::Enable(false);
    EXPECT_TRUE(frozen->enabled());
    EXPECT_TRUE(sparks->enabled());
    EXPECT_EQ(trail->time, 2.0f);
    PauseManager::Enable(false); // nothing left to thaw
    EXPECT_TRUE(frozen->enabled());
}
