#pragma once
// The shipped stage Stage1.1 run in process from the real content, with a scripted player who places
// towers through the tower manager (the bot's road), taps coins and buys upgrades. Used by the
// balance test, the monkey and the window screenshot tests.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "debug/ScriptedPlayer.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "engine/render/Camera.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUICamera.h"
#include "monsters/WaveManager.h"
#include "stage/Coin.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"
#include "support/GameStatics.h"

namespace realstage {

constexpr float kFrame = 1.0f / 60.0f;

// What the player does (ScriptedPlayer's plan).
using Player = ScriptedPlayer::Plan;
using Build = ScriptedPlayer::Step;

class RealStage {
public:
    // Loads Stage1.1 from the content folder as the front end's route would (the stage's name in
    // "LoadingStageName", an in-stage GUI root already there) and lifts the curtain.
    explicit RealStage(uint32_t seed) {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Random::InitState(seed);
        runtime = std::make_unique<engine::EngineRuntime>();
        world().SetContentRoot(GEMRING_CONTENT_DIR);
        RegisterGameTypes();
        test_support::ResetGameStatics();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        world().CreateGameObject("GUI")->AddComponent<GUICamera>();
        engine::ContentError error;
        loaded = world().LoadSceneNow("Stage1.1", engine::LoadSceneMode::Additive, &error);
        loadError = error.ToString();
        if (!loaded) return;
        Step();
        // The stage plays from the first frame: no camera flight.
        if (const engine::Camera* cam = engine::Camera::main())
            if (CameraStageEnter* fly = cam->GetComponent<CameraStageEnter>()) fly->_ShowTime = 0.0f;
        if (Level* level = Level::instance.Get()) level->EvLoadingScreenFadeOutEnd();
    }
    ~RealStage() {
        runtime.reset();
        engine::Preferences::Install(nullptr);
    }

    engine::World& world() { return runtime->world(); }
    void Step() {
        runtime->Step(kFrame);
        ++frames;
    }

    bool Ended() const {
        const Level* level = Level::instance.Get();
        const GameStatus* status = GameStatus::instance.Get();
        return !level || !status || (level->StageState() == Level::END_GAME && status->TimeToDrawEndMenu() <= 0.0f);
    }

    // Plays the plan until the stage ends (or an hour of game time); true when it ended. The
    // player stays to be asked what it did.
    bool PlayToTheEnd(const Player& p) {
        player = std::make_unique<ScriptedPlayer>(p);
        for (int i = 0; i < 60 * 3600 && !Ended(); ++i) {
            player->Frame(world());
            Step();
        }
        return Ended();
    }

    int Price(const std::string& templateName) { return ScriptedPlayer::TowerPrice(world(), templateName); }

    std::unique_ptr<engine::EngineRuntime> runtime;
    bool loaded = false;
    std::string loadError;
    long frames = 0;
    std::unique_ptr<ScriptedPlayer> player;
};

} // namespace realstage
