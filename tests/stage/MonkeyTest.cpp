#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/PowerUpStage.h"
#include "stage/Gem.h"
#include "towers/RealStage.h"

// A monkey plays Stage1.1: random taps and drags on the screen, tower buys, upgrades and sales,
// coins, gems and items tapped, power-ups fired, pause, fast-forward, the next wave called and the
// stage restarted, in any order. Every frame the stage must hold together: money never below 0,
// lives within 0..10, every tower on a taken place and every taken place under a tower; after a
// restart the stage's scene holds exactly the objects in play it held after the first one (nothing
// a round left, projectile, effect, coin or item, outlives it). The seeds between them must try
// every kind of action, so a monkey that stopped doing something is noticed.
//
// A failure names its seed and the last actions; GEMRING_MONKEY_SEED=N runs that seed alone.
namespace {

using realstage::RealStage;

constexpr int kSeeds = 20;
constexpr int kFramesPerSeed = 6000;
constexpr int kMaxLives = 10;
// One action every this many frames, on average.
constexpr int kMeanFramesBetweenActions = 6;
const char* const kTowerTemplates[] = {"Tower Red", "Tower Blue", "Tower RedBlue"};

class Monkey {
public:
    Monkey(RealStage& stage, uint32_t seed) : m_stage(stage), m_random(seed) {}

    // One frame: perhaps an action, then the frame itself.
    void Frame() {
        FinishTouch();
        if (Chance(1.0 / kMeanFramesBetweenActions)) Act();
        m_stage.Step();
    }

    // What the monkey did last, for a failure's message.
    std::string Recent() const {
        std::string out;
        for (const std::string& a : m_log) out += "\n  " + a;
        return out;
    }

    bool restarted = false;
    // How often each kind of action was done (by its first word).
    std::map<std::string, int> done;

private:
    void Act() {
        Level* level = Level::instance.Get();
        if (!level) return;
        if (level->StageState() == Level::PAUSE) {
            // A paused stage offers only its dialog: resume or restart.
            if (Chance(0.3)) Do("resume", [&] { level->EnablePauseMenu(false); });
            else if (Chance(0.02)) Restart(*level);
            return;
        }
        switch (Pick(16)) {
        case 0: Tap(); break;
        case 1: Drag(); break;
        case 2:
            // Often enough to fill places, seldom enough to leave money for upgrades.
            if (Chance(0.3)) Buy();
            break;
        case 3: TapSomething(); break;
        case 4:
        case 5: Upgrade(); break;
        case 6: Sell(); break;
        case 7:
        case 8:
        case 9:
        case 10: TapSomething(); break;
        case 11: FirePowerUp(); break;
        case 12:
            if (Chance(0.2)) Do("pause", [&] { level->EnablePauseMenu(true); });
            break;
        case 13:
            Do("fast-forward", [] {
                if (GameStatus* status = GameStatus::instance.Get()) status->ButtonPlayPressed();
            });
            break;
        case 14:
            if (Chance(0.3))
                Do("next wave", [] {
                    if (WaveManager* waves = WaveManager::instance.Get()) waves->StartEmittingNow();
                });
            break;
        case 15:
            if (Chance(0.03)) Restart(*level);
            break;
        }
    }

    void Restart(Level& level) {
        Do("restart", [&] { level.EvRestartStage(); });
        restarted = true;
    }

    engine::Vector2 RandomScreenPoint() {
        return engine::Vector2(static_cast<float>(Uniform(0, engine::Screen::width())),
                               static_cast<float>(Uniform(0, engine::Screen::height())));
    }

    void Push(engine::InputEvent::Kind kind, engine::Vector2 at) {
        engine::InputEvent e;
        e.kind = kind;
        e.id = 0;
        e.position = at;
        m_stage.runtime->input().events().Push(e);
    }

    void Tap() {
        if (m_touchFrames > 0) return;
        const engine::Vector2 at = RandomScreenPoint();
        Log("touch " + Text(at));
        ++done["touch"];
        Push(engine::InputEvent::Kind::TouchDown, at);
        m_touchAt = at;
        m_touchFrames = 1;
        m_touchMove = {};
    }

    void Drag() {
        if (m_touchFrames > 0) return;
        const engine::Vector2 from = RandomScreenPoint();
        const engine::Vector2 to = RandomScreenPoint();
        m_touchFrames = Uniform(5, 40);
        Log("drag " + Text(from) + " to " + Text(to) + " over " + std::to_string(m_touchFrames) + " frames");
        ++done["drag"];
        Push(engine::InputEvent::Kind::TouchDown, from);
        m_touchAt = from;
        m_touchMove = (to - from) / static_cast<float>(m_touchFrames);
    }

    // Moves a held finger on and lifts it when its time is up.
    void FinishTouch() {
        if (m_touchFrames <= 0) return;
        m_touchAt = m_touchAt + m_touchMove;
        if (--m_touchFrames > 0) Push(engine::InputEvent::Kind::TouchMove, m_touchAt);
        else Push(engine::InputEvent::Kind::TouchUp, m_touchAt);
    }

    void Buy() {
        GameStatus* status = GameStatus::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        TowerPlaceManager* places = TowerPlaceManager::instance.Get();
        if (!status || !towers || !places || places->Places().empty()) return;
        const std::string name = kTowerTemplates[Pick(std::size(kTowerTemplates))];
        TowerPlace* place = places->Places()[static_cast<size_t>(Pick(places->Places().size()))].Get();
        // The HUD offers a tower only when the money covers it, and only free places take one.
        if (!place || !place->IsFree() || status->CurrentMoney() < static_cast<float>(m_stage.Price(name))) return;
        Do("buy " + name + " on " + place->gameObject()->name(),
           [&] { towers->PlaceTowerOnPlace(std::make_shared<engine::Template>(name), place); });
    }

    Tower* RandomTower() {
        TowerManager* towers = TowerManager::instance.Get();
        std::vector<Tower*> live;
        if (towers)
            for (const auto& h : towers->Towers())
                if (Tower* t = h.Get(); t && !t->gameObject()->IsDestroying()) live.push_back(t);
        return live.empty() ? nullptr : live[static_cast<size_t>(Pick(live.size()))];
    }

    void Upgrade() {
        Tower* t = RandomTower();
        const GameStatus* status = GameStatus::instance.Get();
        if (!t || !status || !t->IsUpgradeable() || t->TowerState() != Tower::TOWER_ACTIVE ||
            status->CurrentMoney() < static_cast<float>(t->UpgradeCost()))
            return;
        Do("upgrade " + t->TowerPlaceName(), [&] { t->BuyUpgrade(); });
    }

    void Sell() {
        Tower* t = RandomTower();
        if (!t || !t->IsActive()) return;
        Do("sell " + t->TowerPlaceName(), [&] { t->SellTower(); });
    }

    // A coin, a gem or an item lying on the stage.
    void TapSomething() {
        std::vector<engine::GameObject*> things;
        for (Coin* c : m_stage.world().FindObjectsOfType<Coin>()) things.push_back(c->gameObject());
        for (Gem* g : m_stage.world().FindObjectsOfType<Gem>()) things.push_back(g->gameObject());
        for (PowerUpStage* p : m_stage.world().FindObjectsOfType<PowerUpStage>()) things.push_back(p->gameObject());
        if (things.empty()) return;
        engine::GameObject* go = things[static_cast<size_t>(Pick(things.size()))];
        Do("tap " + go->name(), [&] { go->SendMessage("EvMouseLBClick", go->transform()->position()); });
    }

    void FirePowerUp() {
        PowerUpManager* manager = PowerUpManager::singleton();
        if (!manager) return;
        for (PowerUpSlot* slot : manager->PowerUpSlots())
            if (PowerUpStage* item = slot->ActivePowerUp()) {
                Do("fire " + item->gameObject()->name(), [&] { manager->ActivatePowerUp(item); });
                return;
            }
        if (manager->QueuedCount() > 0)
            if (PowerUpStage* item = manager->GetCashedPowerUp())
                Do("fire queued " + item->gameObject()->name(), [&] { manager->ActivatePowerUp(item); });
    }

    template <class F>
    void Do(const std::string& what, F&& action) {
        Log(what);
        ++done[what.substr(0, what.find(' '))];
        action();
    }
    void Log(const std::string& what) {
        m_log.push_back("frame " + std::to_string(m_stage.frames) + ": " + what);
        if (m_log.size() > 12) m_log.pop_front();
    }
    static std::string Text(engine::Vector2 v) {
        return "(" + std::to_string(static_cast<int>(v.x)) + ", " + std::to_string(static_cast<int>(v.y)) + ")";
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    int Pick(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(m_random); }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    RealStage& m_stage;
    std::mt19937 m_random;
    std::deque<std::string> m_log;
    engine::Vector2 m_touchAt;
    engine::Vector2 m_touchMove;
    int m_touchFrames = 0;
};

// What is wrong with the stage now; empty when it holds together.
std::string Broken() {
    std::ostringstream out;
    if (const GameStatus* status = GameStatus::instance.Get()) {
        if (status->CurrentMoney() < 0) out << " money " << status->CurrentMoney() << " is below 0;";
        if (status->CurrentLife() < 0 || status->CurrentLife() > kMaxLives)
            out << " lives " << status->CurrentLife() << " outside 0.." << kMaxLives << ";";
    }
    const TowerManager* towers = TowerManager::instance.Get();
    const TowerPlaceManager* places = TowerPlaceManager::instance.Get();
    if (!towers || !places) return out.str();
    for (const auto& h : towers->Towers()) {
        const Tower* t = h.Get();
        if (!t || t->gameObject()->IsDestroying() || t->IsDraging()) continue;
        const TowerPlace* place = t->COClosestTowerPlace();
        if (!place || place->IsFree()) out << " a tower (" << t->PrefabName() << ") stands on no taken place;";
    }
    for (const auto& h : places->Places()) {
        const TowerPlace* place = h.Get();
        if (!place || place->IsFree()) continue;
        const Tower* t = towers->GetTowerByPlace(place->gameObject()->name());
        if (!t || t->gameObject()->IsDestroying())
            out << " the place " << place->gameObject()->name() << " is taken but holds no tower;";
    }
    return out.str();
}

// The stage's objects in play, counted by name: the active ones of the stage's scene, without the
// sound manager's reusable sources (made on a first play and kept for the next). Services made on
// first use live outside the stage's scene.
std::map<std::string, int> LiveObjects(const engine::World& world) {
    std::map<std::string, int> live;
    const Level* level = Level::instance.Get();
    const engine::Scene* stage = level ? level->gameObject()->scene() : nullptr;
    for (engine::GameObject* go : world.AllObjects()) {
        if (!go->activeInHierarchy() || go->IsDestroying() || go->scene() != stage) continue;
        bool pooledSound = false;
        for (const engine::Transform* t = go->transform(); t && !pooledSound; t = t->parent())
            pooledSound = t->gameObject()->CompareTag("SoundManager");
        if (!pooledSound) ++live[go->name()];
    }
    return live;
}

// The names whose counts differ, as "name: before -> after".
std::string Difference(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
    std::map<std::string, std::pair<int, int>> both;
    for (const auto& [name, n] : before) both[name].first = n;
    for (const auto& [name, n] : after) both[name].second = n;
    std::string out;
    for (const auto& [name, n] : both)
        if (n.first != n.second)
            out += "\n  " + name + ": " + std::to_string(n.first) + " -> " + std::to_string(n.second);
    return out;
}

void PlaySeed(uint32_t seed, int frames, std::map<std::string, int>& done) {
    SCOPED_TRACE("monkey seed " + std::to_string(seed) + " (rerun: GEMRING_MONKEY_SEED=" + std::to_string(seed) + ")");
    RealStage stage(seed);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    engine::Screen::SetResolution(1280, 720);
    // The stage right after a restart, before anything is played, is the baseline.
    Level::instance.Get()->EvRestartStage();
    stage.Step();
    stage.Step();
    const std::map<std::string, int> baseline = LiveObjects(stage.world());
    Monkey monkey(stage, seed);
    for (int f = 0; f < frames; ++f) {
        monkey.Frame();
        if (const std::string broken = Broken(); !broken.empty())
            FAIL() << "frame " << stage.frames << ":" << broken << "\nlast actions:" << monkey.Recent();
        if (monkey.restarted) {
            monkey.restarted = false;
            stage.Step();
            const std::map<std::string, int> now = LiveObjects(stage.world());
            ASSERT_TRUE(now == baseline) << "frame " << stage.frames
                                         << ": after a restart the stage holds other objects:"
                                         << Difference(baseline, now) << "\nlast actions:" << monkey.Recent();
        }
    }
    for (const auto& [what, n] : monkey.done) done[what] += n;
}

} // namespace

TEST(MonkeyTest, RandomPlayNeverBreaksTheStage) {
    std::map<std::string, int> done;
    if (const char* one = std::getenv("GEMRING_MONKEY_SEED")) {
        PlaySeed(static_cast<uint32_t>(std::strtoul(one, nullptr, 10)), kFramesPerSeed, done);
        return;
    }
    for (uint32_t seed = 1; seed <= kSeeds && !HasFailure(); ++seed) PlaySeed(seed, kFramesPerSeed, done);
    // The seeds between them tried every kind of action.
    for (const char* what : {"touch", "drag", "buy", "upgrade", "sell", "tap", "fire", "pause", "resume",
                             "fast-forward", "next", "restart"})
        EXPECT_GT(done[what], 0) << what;
}
