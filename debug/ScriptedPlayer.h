#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class World;
}
class Coin;
class Tower;
class TowerPlace;

// A player who follows a fixed plan through the roads a person's hand takes: towers placed on
// places through the tower manager, upgrades bought on the tower, coins tapped where they lie. The
// bot's scripted play, and the measure the stage's balance is taken with.
//
// Call Frame once a frame, before the world steps. Each step of the plan waits until the tower
// places have all popped up and the money covers it; a step that cannot be done at all (a taken
// place, a tower at its last level, no tower to upgrade) is passed over.
class ScriptedPlayer {
public:
    // Build the template on the place (by its index in the tower place manager), or, with no
    // template, upgrade the tower standing on the place by one level.
    struct Step {
        int place = 0;
        std::string tower;
    };
    struct Plan {
        std::vector<Step> steps;
        // Tap each coin a second after it appeared (while it can still be taken).
        bool tapCoins = true;
        // Once the plan is done, spend spare money on upgrades, the cheapest first.
        bool upgrade = true;
    };
    // Frames a coin lies before the player taps it.
    static constexpr long kCoinTapDelayFrames = 60;

    explicit ScriptedPlayer(Plan plan) : m_plan(std::move(plan)) {}

    void Frame(engine::World& world);

    // The purchase price of a tower template (its first TowerCost), 0 when the template has none.
    static int TowerPrice(engine::World& world, const std::string& templateName);
    // The tower standing on the place, if any.
    static Tower* TowerOn(const TowerPlace* place);

    // What was done: the frame of each tower built and its template, upgrades bought, coins tapped.
    const std::vector<std::pair<long, std::string>>& Built() const { return m_built; }
    int Upgrades() const { return m_nUpgrades; }
    int Taps() const { return m_nTaps; }
    long Frames() const { return m_nFrames; }
    bool PlanDone() const { return m_nNext >= m_plan.steps.size(); }

private:
    void TapCoins();
    // The next step of the plan; false while it waits.
    void NextStep(engine::World& world);
    void UpgradeCheapest();
    // TowerPrice, remembered.
    int Price(engine::World& world, const std::string& templateName);

    Plan m_plan;
    size_t m_nNext = 0;
    long m_nFrames = 0;
    int m_nUpgrades = 0;
    int m_nTaps = 0;
    std::vector<std::pair<long, std::string>> m_built;
    std::vector<std::pair<engine::Handle<Coin>, long>> m_seenCoins;
    std::map<std::string, int> m_prices;
    // The price of the step m_nPricedStep (none yet: past any step).
    size_t m_nPricedStep = static_cast<size_t>(-1);
    int m_nStepPrice = 0;
};
