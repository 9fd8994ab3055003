/*
 * Builds the start-up object and brings up the program-wide services on it. CreateStartUpObject
 * adds this component before InitSaveGame; Awake then adds the two services to the same object,
 * and Start relies on the wrapper added there.
 */
#include "foundation/SystemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "foundation/InitSaveGame.h"
#include "foundation/Settings.h"
#include "services/AnalyticsService.h"
#include "services/OXCloudManagerAndroid.h"
#include "services/OXGameCenterWrapperAndroid.h"

void SystemManager::Awake() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    engine::Platform::SetKeepScreenAwake(true);
    gameObject()->AddComponent<OXGameCenterWrapperAndroid>();
    gameObject()->AddComponent<OXCloudManagerAndroid>();
    engine::World::Current().DontDestroyOnLoad(gameObject());
    // A session that is already running is kept, so waking again does not start a second one.
    if (!AnalyticsService::SessionStarted())
        AnalyticsService::StartSession(Settings::GetString(AnalyticsService::kApiKeySetting), false);
}

void SystemManager::Start() {
    OXGameCenterWrapper* wrapper = OXGameCenterWrapper::singleton();
    // With no wrapper, nothing is signed in.
    if (wrapper && !wrapper->WasCancelPressed()) wrapper->LogIn();
}

bool SystemManager::IsInternetConnection() {
    // Every state but NotReachable counts as connected, so true does not prove that a server
    // answers.
    return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool SystemManager::IsMinOSVersion(float) { return false; }

engine::GameObject* SystemManager::CreateStartUpObject() {
    engine::GameObject* go = engine::World::Current().CreateGameObject("SystemManager");
    go->AddComponent<SystemManager>();
    go->AddComponent<InitSaveGame>();
    return go;
}
