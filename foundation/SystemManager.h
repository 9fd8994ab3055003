#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The start-up object: lives for the whole run. When it wakes it sets 60 frames per second, keeps
// the screen awake, adds the game-service wrapper and then the cloud manager to its own object,
// keeps its object across scene loads and starts the analytics session (key: the setting
// "AnalyticsApiKey"). When it starts it signs in to the game service unless the player cancelled
// sign-in before.
//
// The heap is not pre-grown: blocks allocated and freed at start-up go straight back to the system
// allocator's free lists (or to the system), so later allocations gain nothing from a warm-up, and
// it cost start-up time and resident memory.
class SystemManager : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    void Awake() override;
    void Start() override;

    // True unless the platform reports that no network is reachable.
    static bool IsInternetConnection();
    // Always false.
    static bool IsMinOSVersion(float fMinOSVersion);

    // Makes the program's start-up object, named "SystemManager", with the start-up component and
    // the save set-up (InitSaveGame, which runs the first-run set-up on a store never initialised)
    // on it, in the current world.
    static engine::GameObject* CreateStartUpObject();
};
