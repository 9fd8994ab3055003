#include "foundation/SystemManager.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "foundation/InitSaveGame.h"
#include "foundation/Settings.h"
#include "services/AnalyticsService.h"
#include "services/OXCloudManagerAndroid.h"
#include "services/OXGameCenterWrapperAndroid.h"

namespace {

// Allocates the blocks, holding each until all exist, then frees them all.
void PreGrowHeap() {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    blocks.reserve(SystemManager::kHeapWarmUpBlocks);
    for (int i = 0; i < SystemManager::kHeapWarmUpBlocks; ++i)
        blocks.push_back(std::make_unique<std::byte[]>(SystemManager::kHeapWarmUpBlockSize));
}

} // namespace

void SystemManager::Awake() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    engine::Platform::SetKeepScreenAwake(true);
    PreGrowHeap();
    gameObject()->AddComponent<OXGameCenterWrapperAndroid>();
    gameObject()->AddComponent<OXCloudManagerAndroid>();
    engine::World::Current().DontDestroyOnLoad(gameObject());
    if (!AnalyticsService::SessionStarted())
        AnalyticsService::StartSession(Settings::GetString(AnalyticsService::kApiKeySetting), false);
}

void SystemManager::Start() {
    OXGameCenterWrapper* wrapper = OXGameCenterWrapper::singleton();
    if (wrapper && !wrapper->WasCancelPressed()) wrapper->LogIn();
}

bool SystemManager::IsInternetConnection() {
    return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool SystemManager::IsMinOSVersion(float) { return false; }

engine::GameObject* SystemManager::CreateStartUpObject() {
    engine::GameObject* go = engine::World::Current().CreateGameObject("SystemManager");
    go->AddComponent<SystemManager>();
    go->AddComponent<InitSaveGame>();
    return go;
}
