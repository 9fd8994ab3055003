#pragma once
// The shipped stage Stage1.1 run in process from the real content, with a player who places towers
// through the tower manager (the bot's road), taps coins and buys upgrades. Used by the balance
// test and the window screenshot test.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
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

// A tower the player means to build: the place's index and the template.
struct Build {
    int place;
    std::string tower;
};

// What the player does: the towers in the order they are bought, whether coins are tapped (a
// second after they appear), and whether spare money goes into upgrades once every tower stands.
struct Player {
    std::vector<Build> builds;
    bool tapCoins = true;
    bool upgrade = true;
};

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

    // One frame of the player: taps coins lying for a second, buys the next planned tower when the
    // money covers it (once the places have popped up), then upgrades.
    void Play(const Player& p) {
        GameStatus* status = GameStatus::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        TowerPlaceManager* places = TowerPlaceManager::instance.Get();
        if (!status || !towers || !places) return;
        if (p.tapCoins) TapCoins();
        if (places->PopUpRunning() || places->IndexPlacePopUp() < static_cast<int>(places->Places().size())) return;
        if (next < p.builds.size()) {
            const Build& b = p.builds[next];
            const auto prefab = std::make_shared<engine::Template>(b.tower);
            TowerPlace* place = places->Places()[static_cast<size_t>(b.place)].Get();
            if (status->CurrentMoney() >= static_cast<float>(Price(b.tower)) && place && place->IsFree()) {
                if (towers->PlaceTowerOnPlace(prefab, place)) built.push_back({frames, b.tower});
                ++next;
            }
            return;
        }
        if (!p.upgrade) return;
        Tower* cheapest = nullptr;
        for (const auto& h : towers->Towers())
            if (Tower* t = h.Get(); t && t->IsUpgradeable() && t->TowerState() == Tower::TOWER_ACTIVE)
                if (!cheapest || t->UpgradeCost() < cheapest->UpgradeCost()) cheapest = t;
        if (cheapest && status->CurrentMoney() >= static_cast<float>(cheapest->UpgradeCost())) {
            cheapest->BuyUpgrade();
            ++upgrades;
        }
    }

    // Plays until the stage ends (or an hour of game time); true when it ended.
    bool PlayToTheEnd(const Player& p) {
        for (int i = 0; i < 60 * 3600 && !Ended(); ++i) {
            Play(p);
            Step();
        }
        return Ended();
    }

    int Price(const std::string& templateName) {
        auto it = prices.find(templateName);
        if (it != prices.end()) return it->second;
        int price = 0;
        if (const nlohmann::json* data = world().TemplateData(templateName)) {
            for (const auto& c : (*data)["object"]["components"])
                if (c.value("type", "") == "Tower" && c.contains("TowerCost")) price = c["TowerCost"][0].get<int>();
        }
        prices[templateName] = price;
        return price;
    }

    void TapCoins() {
        for (Coin* coin : world().FindObjectsOfType<Coin>()) {
            engine::Handle<Coin> h(coin);
            auto it = std::find_if(seenCoins.begin(), seenCoins.end(), [&](const auto& e) { return e.first == h; });
            if (it == seenCoins.end()) {
                seenCoins.emplace_back(h, frames);
                continue;
            }
            if (frames - it->second >= 60 &&
                (coin->CoinState() == Coin::STATE_ACTIVE || coin->CoinState() == Coin::STATE_BLINK)) {
                coin->gameObject()->SendMessage("EvMouseLBClick", coin->transform()->position());
                ++taps;
            }
        }
    }

    std::unique_ptr<engine::EngineRuntime> runtime;
    bool loaded = false;
    std::string loadError;
    long frames = 0;
    size_t next = 0;
    int upgrades = 0;
    int taps = 0;
    std::vector<std::pair<long, std::string>> built;
    std::vector<std::pair<engine::Handle<Coin>, long>> seenCoins;
    std::map<std::string, int> prices;
};

} // namespace realstage
