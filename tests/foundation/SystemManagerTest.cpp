/*
 * Tests what SystemManager does at the two points of its start: adding the component sets up frame
 * rate, screen, services and analytics at once, while signing in waits for the first world step.
 * Other tests cover surviving scene loads, a second start-up object and the network query.
 * Settings and stored preferences are read during these phases, so a test writes them before the
 * phase that uses them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "foundation/InitSaveGame.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "foundation/SystemManager.h"
#include "services/AnalyticsService.h"
#include "services/OXCloudManagerAndroid.h"
#include "services/OXGameCenterWrapperAndroid.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

using SystemManagerTest = FoundationTest;

// Holds one named object, so finding "Other" afterwards proves that the new scene really was
// loaded.
constexpr const char* kEmptyScene = R"({"format": 1, "objects": [{"name": "Other"}]})";

TEST_F(SystemManagerTest, WakingPreparesTheRunAndTheObjectSurvivesSceneLoads) {
    // Must be set before AddComponent, since the component wakes inside that call and decides
    // there whether a session starts.
    Settings::SetString(AnalyticsService::kApiKeySetting, "ABCDEFGHIJ0123456789");
    engine::GameObject* go = world.CreateGameObject("SystemManager");
    go->AddComponent<SystemManager>();

    EXPECT_EQ(engine::Time::targetFrameRate(), SystemManager::kTargetFrameRate);
    EXPECT_TRUE(engine::Platform::keepScreenAwake());
    auto* wrapper = go->GetComponent<OXGameCenterWrapperAndroid>();
    auto* cloud = go->GetComponent<OXCloudManagerAndroid>();
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(OXGameCenterWrapper::singleton(), wrapper);
    EXPECT_EQ(OXCloudManager::singleton(), cloud);
    EXPECT_TRUE(AnalyticsService::SessionStarted());

    ASSERT_TRUE(LoadScene(kEmptyScene, "Next"));
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Find("SystemManager"), go);
    // The object survives because it has moved to the world's kept scene, which loading "Next"
    // does not replace.
    EXPECT_EQ(go->scene()->name(), engine::World::kKeptSceneName);
    EXPECT_EQ(OXGameCenterWrapper::singleton(), wrapper);
    EXPECT_NE(world.Find("Other"), nullptr);
}

TEST_F(SystemManagerTest, WithoutAnApiKeyNoAnalyticsSessionStarts) {
    // Opened before the component is added, because the warning is logged while it wakes.
    engine::LogCapture cap;
    world.CreateGameObject("SystemManager")->AddComponent<SystemManager>();
    EXPECT_FALSE(AnalyticsService::SessionStarted());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "\"AnalyticsApiKey\""), 1);
    EXPECT_EQ(cap.Errors(), 0);
}

// Only a stored, nonzero GC_Canceled holds back the sign-in: a missing key and a stored 0 both
// give one attempt, a stored 1 gives none.
TEST_F(SystemManagerTest, StartSignsInUnlessTheSignInWasCancelled) {
    const struct {
        bool storeFlag;
        int flag;
        int expectedAttempts;
    } cases[] = {{false, 0, 1}, {true, 0, 1}, {true, 1, 0}};
    for (const auto& c : cases) {
        // Each case gets a world of its own, destroyed at the end of the pass, so attempts are
        // counted on a new wrapper. The preferences lie outside it, which is why the first case
        // deletes the key explicitly.
        engine::World w;
        if (c.storeFlag) PlayerPrefsWrapper::SetInt("GC_Canceled", c.flag);
        else PlayerPrefsWrapper::DeleteKey("GC_Canceled");
        engine::GameObject* go = w.CreateGameObject("SystemManager");
        go->AddComponent<SystemManager>();
        // Waking alone must not sign in; the attempt belongs to the first step.
        EXPECT_EQ(go->GetComponent<OXGameCenterWrapper>()->LogInAttempts(), 0);
        w.Step(1.0f / 60);
        EXPECT_EQ(go->GetComponent<OXGameCenterWrapper>()->LogInAttempts(), c.expectedAttempts);
    }
}

TEST_F(SystemManagerTest, ASecondStartUpObjectRemovesItself) {
    engine::GameObject* first = world.CreateGameObject("SystemManager");
    first->AddComponent<SystemManager>();
    engine::GameObject* second = world.CreateGameObject("SystemManager");
    second->AddComponent<SystemManager>();
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindObjectsOfType<SystemManager>().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<SystemManager>()->gameObject(), first);
    // Exactly one attempt shows that the removed duplicate did not sign in a second time through
    // the surviving wrapper.
    EXPECT_EQ(first->GetComponent<OXGameCenterWrapper>()->LogInAttempts(), 1);
}

TEST_F(SystemManagerTest, NetworkReachability) {
    EXPECT_TRUE(SystemManager::IsInternetConnection());
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(SystemManager::IsInternetConnection());
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(SystemManager::IsInternetConnection());
    EXPECT_FALSE(SystemManager::IsMinOSVersion(4.0f));
}

TEST_F(SystemManagerTest, TheStartUpObjectSetsUpAFreshStoreAndLivesThroughTheRun) {
    engine::GameObject* go = SystemManager::CreateStartUpObject();
    EXPECT_EQ(go->name(), "SystemManager");
    // No step has run yet, so the store is filled during CreateStartUpObject itself. The default
    // of 0 differs from both expected values, so a missing key fails the check.
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("LaunchFirstTime", 0), 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("Stage1.0State", 0), 2);
    ASSERT_TRUE(LoadScene(kEmptyScene, "Next"));
    world.Step(1.0f / 60);
    ASSERT_NE(go->GetComponent<InitSaveGame>(), nullptr);
    EXPECT_EQ(world.Find("SystemManager"), go);
}

} // namespace
