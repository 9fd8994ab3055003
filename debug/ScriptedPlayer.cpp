/*
 * Plays a stage from a fixed plan, a little each frame. Frame taps ripe coins first, then, once
 * the places have popped up, either works on the current step or, with the plan done, buys at most
 * one upgrade. m_nNext is the position in the plan: a step that waits leaves it unchanged and is
 * tried again next frame. Towers, money and places are read afresh from the stage's managers,
 * while the coins seen and the prices are remembered between frames.
 */
#include "debug/ScriptedPlayer.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

void ScriptedPlayer::Frame(engine::World& world) {
    // Counted before the managers are checked, so the frame numbers in Built and the coin delays
    // run from the first call.
    ++m_nFrames;
    if (!GameStatus::instance || !TowerManager::instance || !TowerPlaceManager::instance) return;
    if (m_plan.tapCoins) TapCoins();
    const TowerPlaceManager* places = TowerPlaceManager::instance.Get();
    if (places->PopUpRunning() || places->IndexPlacePopUp() < static_cast<int>(places->Places().size())) return;
    if (!PlanDone()) NextStep(world);
    else if (m_plan.upgrade) UpgradeCheapest();
}

void ScriptedPlayer::NextStep(engine::World& world) {
    GameStatus* status = GameStatus::instance.Get();
    const Step& step = m_plan.steps[m_nNext];
    const auto& places = TowerPlaceManager::instance->Places();
    // An index outside the list gives a null place, which both kinds of step pass over.
    TowerPlace* place = step.place >= 0 && static_cast<size_t>(step.place) < places.size()
                            ? places[static_cast<size_t>(step.place)].Get()
                            : nullptr;
    if (step.tower.empty()) {
        Tower* tower = TowerOn(place);
        // A tower that can be upgraded but is not active, or costs more than the money at hand,
        // matches neither branch, so the step waits.
        if (!tower || !tower->IsUpgradeable()) {
            ++m_nNext;
        } else if (tower->TowerState() == Tower::TOWER_ACTIVE &&
                   status->CurrentMoney() >= static_cast<float>(tower->UpgradeCost())) {
            tower->BuyUpgrade();
            ++m_nUpgrades;
            ++m_nNext;
        }
        return;
    }
    if (!place || !place->IsFree()) {
        ++m_nNext;
        return;
    }
    // The step waits for its money over many frames: its price is looked up once.
    if (m_nPricedStep != m_nNext) {
        m_nStepPrice = Price(world, step.tower);
        m_nPricedStep = m_nNext;
    }
    if (status->CurrentMoney() < static_cast<float>(m_nStepPrice)) return;
    if (TowerManager::instance->PlaceTowerOnPlace(std::make_shared<engine::Template>(step.tower), place))
        m_built.emplace_back(m_nFrames, step.tower);
    // Moves on even when the placement failed: the step is not tried again, and Built leaves it
    // out.
    ++m_nNext;
}

// Only the cheapest active tower is weighed against the money; at equal costs the strict
// comparison keeps the one listed first.
void ScriptedPlayer::UpgradeCheapest() {
    Tower* cheapest = nullptr;
    for (const auto& h : TowerManager::instance->Towers())
        if (Tower* t = h.Get(); t && t->IsUpgradeable() && t->TowerState() == Tower::TOWER_ACTIVE)
            if (!cheapest || t->UpgradeCost() < cheapest->UpgradeCost()) cheapest = t;
    if (cheapest && GameStatus::instance->CurrentMoney() >= static_cast<float>(cheapest->UpgradeCost())) {
        cheapest->BuyUpgrade();
        ++m_nUpgrades;
    }
}

void ScriptedPlayer::TapCoins() {
    // The coins lie under the coins manager's parent; the ones gone are forgotten.
    const CoinsManager* manager = CoinsManager::instance.Get();
    const engine::GameObject* parent = manager ? manager->_CoinsParent.Get() : nullptr;
    if (!parent) return;
    std::erase_if(m_seenCoins, [](const auto& e) { return !e.first.Get(); });
    for (engine::Transform* t : parent->transform()->children()) {
        Coin* coin = t->gameObject()->GetComponent<Coin>();
        if (!coin || t->gameObject()->IsDestroying()) continue;
        const engine::Handle<Coin> h(coin);
        auto it = std::find_if(m_seenCoins.begin(), m_seenCoins.end(), [&](const auto& e) { return e.first == h; });
        if (it == m_seenCoins.end()) {
            m_seenCoins.emplace_back(h, m_nFrames);
            continue;
        }
        // A coin first seen at frame 100 can be tapped from frame 160 on.
        if (m_nFrames - it->second >= kCoinTapDelayFrames &&
            (coin->CoinState() == Coin::STATE_ACTIVE || coin->CoinState() == Coin::STATE_BLINK)) {
            coin->gameObject()->SendMessage("EvMouseLBClick", coin->transform()->position());
            ++m_nTaps;
        }
    }
}

Tower* ScriptedPlayer::TowerOn(const TowerPlace* place) {
    if (!place || !TowerManager::instance) return nullptr;
    for (const auto& h : TowerManager::instance->Towers())
        if (Tower* t = h.Get(); t && t->COClosestTowerPlace() == place) return t;
    return nullptr;
}

// A price of 0 is remembered too, so a template without one is not searched again.
int ScriptedPlayer::Price(engine::World& world, const std::string& templateName) {
    if (auto it = m_prices.find(templateName); it != m_prices.end()) return it->second;
    return m_prices[templateName] = TowerPrice(world, templateName);
}

// Takes the first entry of TowerCost in the template's Tower component: [70, 90] gives 70. A
// missing template, or a cost that is not an array starting with a number, gives 0.
int ScriptedPlayer::TowerPrice(engine::World& world, const std::string& templateName) {
    int price = 0;
    if (const engine::JsonValue* data = world.TemplateData(templateName)) {
        const engine::JsonValue& components = (*data)["object"]["components"];
        if (components.is_array())
            for (const auto& c : components)
                if (c["type"].text() == "Tower")
                    if (auto cost = c.find("TowerCost");
                        cost != c.end() && cost->is_array() && !cost->empty() && (*cost)[0].is_number())
                        price = (*cost)[0].get<int>();
    }
    return price;
}
