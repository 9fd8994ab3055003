/*
 * Turns money into coin objects and reuses the ones that are finished. CreateCoins splits a value
 * by denomination and asks CreateCoin for each coin, which takes one from the pool when it can and
 * instantiates the template otherwise. ReleaseCoin feeds that pool and wakes LateUpdate, which
 * detaches pooled coins from the logic clock and goes back to sleep. Live coins sit under
 * _CoinsParent and pooled ones under a separate inactive holder, so the stage-wide operations and
 * the snapshot, which walk _CoinsParent, do not meet pooled coins.
 */
#include "stage/CoinsManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/math/Mathf.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/Coin.h"

namespace {
constexpr const char* kPoolName = "CoinPool";

// Coins of one denomination for the value: none below two units, else all but one unit.
int CoinsOf(float value, float unit) {
    // With a unit of 100, a value of 199 gives no coins and 730 gives 7 - 1 = 6, which leaves 130
    // for the smaller coins. The unit check also keeps a zero unit out of the division.
    if (unit <= 0.0f || value < 2.0f * unit) return 0;
    return engine::Mathf::TruncToInt(value / unit) - 1;
}

// The children of the holder, last first (a copy, since destroying may change the list).
std::vector<engine::GameObject*> ChildrenLastFirst(const engine::GameObject* holder) {
    std::vector<engine::GameObject*> out;
    if (!holder) return out;
    const std::vector<engine::Transform*>& children = holder->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) out.push_back((*it)->gameObject());
    return out;
}
} // namespace

void CoinsManager::Describe(engine::TypeBuilder& b) {
    b.Field("_CoinValue", &CoinsManager::_CoinValue);
    b.Field("_CoinMaxValue", &CoinsManager::_CoinMaxValue);
    b.Field("_CoinMaxValue2", &CoinsManager::_CoinMaxValue2);
    b.Field("_LevelCoin", &CoinsManager::_LevelCoin);
    b.Field("_CoinsParent", &CoinsManager::_CoinsParent);
    b.Field("_PowerUpsParent", &CoinsManager::_PowerUpsParent);
}

void CoinsManager::Awake() {
    ManagerInstance::Register(instance, this);
    SetLateUpdateAsleep(true);
}

void CoinsManager::LateUpdate() {
    // The whole pool is walked, so a coin pooled in an earlier frame gets this call again. A coin
    // reused before this runs has already left m_vPool and is not told to leave the clock.
    for (const engine::Handle<Coin>& h : m_vPool)
        if (Coin* coin = h.Get()) coin->LeaveLogicClock();
    SetLateUpdateAsleep(true);
}

void CoinsManager::Start() { m_bStartFinished = true; }

float CoinsManager::CreateCoins(const engine::Vector3& vPos, const engine::Vector3& splineDir, float fValue) {
    // With units of 500, 100 and 10, a value of 1235 gives 1 large coin (735 left), 6 medium (135
    // left) and 13 small (5 left), so 1230 is returned.
    float v = fValue;
    const int large = CoinsOf(v, _CoinMaxValue2);
    v -= static_cast<float>(large) * _CoinMaxValue2;
    const int medium = CoinsOf(v, _CoinMaxValue);
    v -= static_cast<float>(medium) * _CoinMaxValue;
    const int small = _CoinValue > 0.0f && v > 0.0f ? engine::Mathf::TruncToInt(v / _CoinValue) : 0;

    // Only coins that were made count as placed; what could not be made stays with the caller.
    float placed = 0.0f;
    const std::pair<int, float> runs[] = {{large, _CoinMaxValue2}, {medium, _CoinMaxValue}, {small, _CoinValue}};
    for (const auto& [count, unit] : runs)
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = CreateCoin(vPos);
            Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
            // An object without a Coin component cannot carry money, so it is removed and its unit
            // is left out of the returned sum.
            if (!coin) {
                if (go) engine::World::Current().Destroy(go);
                continue;
            }
            coin->SetMoney(unit);
            coin->SetSplineDir(splineDir);
            placed += unit;
        }
    return placed;
}

engine::GameObject* CoinsManager::CreateCoin(const engine::Vector3& vPosition) {
    if (!_LevelCoin) {
        if (!m_bReportedNoCoin)
            engine::Log::Error("CoinsManager: no coin template (_LevelCoin); no coins are made", gameObject());
        m_bReportedNoCoin = true;
        return nullptr;
    }
    // Null here means an empty pool or a prototype without a Coin; in both cases a new object is
    // instantiated instead.
    engine::GameObject* go = TakePooledCoin(vPosition);
    if (!go) {
        engine::GameObject* parent = _CoinsParent.Get();
        go = engine::World::Current().Instantiate(_LevelCoin->name(), parent ? parent->transform() : nullptr);
        if (!go) return nullptr;
        if (Coin* coin = go->GetComponent<Coin>()) coin->BugFixSetPosition(vPosition);
        else go->transform()->SetPosition(vPosition);
    }
    EvCreateCoin(go);
    return go;
}

// ---------------------------------------------------------------------------------------------
// The pool

engine::GameObject* CoinsManager::PoolHolder() {
    if (engine::GameObject* holder = m_GOPool.Get()) return holder;
    engine::GameObject* holder = engine::World::Current().CreateGameObject(kPoolName, transform());
    // Switched off before anything is placed under it, so that objects instantiated there are
    // inactive from the start.
    holder->SetActive(false);
    m_GOPool = holder;
    return holder;
}

const engine::GameObject* CoinsManager::Prototype() {
    const std::string& name = _LevelCoin->name();
    // The template is compared by name, so assigning a different one to _LevelCoin replaces the
    // prototype at the next reuse. _LevelCoin must be set; CreateCoin checks that before it gets
    // here.
    if (const engine::GameObject* proto = m_GOPrototype.Get(); proto && m_strPrototypeOf == name) return proto;
    engine::World& world = engine::World::Current();
    if (engine::GameObject* old = m_GOPrototype.Get()) world.Destroy(old);
    engine::GameObject* proto = world.Instantiate(name, PoolHolder()->transform());
    m_GOPrototype = proto;
    m_strPrototypeOf = name;
    return proto;
}

void CoinsManager::ReleaseCoin(Coin& coin) {
    // The pool has no check for duplicates, so a coin must be released only once until it is taken
    // out again.
    engine::GameObject* go = coin.gameObject();
    if (engine::GameObject* hint = coin.GOTutorial()) engine::World::Current().Destroy(hint);
    go->SetActive(false);
    go->transform()->SetParent(PoolHolder()->transform(), false);
    m_vPool.emplace_back(&coin);
    SetLateUpdateAsleep(false);
}

engine::GameObject* CoinsManager::TakePooledCoin(const engine::Vector3& vPosition) {
    // Coins destroyed from outside while pooled are gone; the pool keeps the rest in order.
    std::erase_if(m_vPool, [](const engine::Handle<Coin>& h) { return !h.IsAlive(); });
    // Tested before Prototype is called, so the prototype is not made until there is a coin to
    // reuse.
    if (m_vPool.empty()) return nullptr;
    const engine::GameObject* proto = Prototype();
    const Coin* protoCoin = proto ? proto->GetComponent<Coin>() : nullptr;
    // Leaves before a coin is removed from the pool, so the pooled coins stay available.
    if (!protoCoin) return nullptr;
    Coin* coin = m_vPool.front().Get();
    m_vPool.erase(m_vPool.begin());
    engine::GameObject* go = coin->gameObject();
    engine::World& world = engine::World::Current();
    world.Renew(*go, *coin);
    engine::GameObject* parent = _CoinsParent.Get();
    engine::Transform* t = go->transform();
    t->SetParent(parent ? parent->transform() : nullptr, false);
    t->SetLocalRotation(proto->transform()->localRotation());
    // The coin comes back with the collider and renderer flags it had when it was pooled, so both
    // are copied from the prototype.
    if (engine::Collider* c = go->GetComponent<engine::Collider>())
        if (const engine::Collider* pc = proto->GetComponent<engine::Collider>()) c->SetEnabled(pc->enabled());
    if (engine::MeshRenderer* r = go->GetComponent<engine::MeshRenderer>())
        if (const engine::MeshRenderer* pr = proto->GetComponent<engine::MeshRenderer>()) r->SetEnabled(pr->enabled());
    coin->ResetFrom(*protoCoin);
    coin->BugFixSetPosition(vPosition);
    // Activated last, with values, parent and position already in place, so that whatever runs on
    // activation does not see the coin's former state.
    go->SetActive(true);
    return go;
}

void CoinsManager::EvCreateCoin(engine::GameObject* goCoin) {
    if (EventCoinCreated.HasListeners()) EventCoinCreated.Invoke(goCoin);
}

void CoinsManager::AddCoin(engine::GameObject* goCoin) {
    if (!goCoin) return;
    if (engine::GameObject* parent = _CoinsParent.Get()) goCoin->transform()->SetParent(parent->transform(), true);
}

void CoinsManager::AddPowerUp(engine::GameObject* goPowerUp) {
    if (!goPowerUp) return;
    if (engine::GameObject* parent = _PowerUpsParent.Get())
        goPowerUp->transform()->SetParent(parent->transform(), true);
}

void CoinsManager::DeactivateAllCoins() {
    engine::GameObject* parent = _CoinsParent.Get();
    if (!parent) return;
    for (engine::Transform* child : parent->transform()->children())
        if (Coin* coin = child->gameObject()->GetComponent<Coin>()) coin->SetActiveTime(0.0f);
}

void CoinsManager::EvEndBonusStage() {
    for (engine::GameObject* go : ChildrenLastFirst(_CoinsParent.Get()))
        if (Coin* coin = go->GetComponent<Coin>()) coin->EvEndBonusStage();
}

void CoinsManager::RestartStage() {
    engine::World& world = engine::World::Current();
    for (engine::GameObject* go : ChildrenLastFirst(_CoinsParent.Get())) world.Destroy(go);
    for (engine::GameObject* go : ChildrenLastFirst(_PowerUpsParent.Get())) world.Destroy(go);
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void CoinsManager::SaveGame() const {
    const engine::GameObject* parent = _CoinsParent.Get();
    const int count = parent ? parent->transform()->childCount() : 0;
    PlayerPrefsWrapper::SetIntSecure(kSaveNumCoinsKey, count);
    for (int i = 0; i < count; ++i) {
        const std::string key = kSaveCoinKey + std::to_string(i);
        if (const Coin* coin = parent->transform()->GetChild(i)->gameObject()->GetComponent<Coin>()) coin->Save(key);
        else PlayerPrefsWrapper::DeleteKeySecure(key);
    }
}

void CoinsManager::Load() {
    int count = PlayerPrefsWrapper::GetIntSecure(kSaveNumCoinsKey, 0);
    // Deleted as soon as it is read, even if the count proves bad, so a second Load without a new
    // SaveGame finds 0 coins.
    PlayerPrefsWrapper::DeleteKeySecure(kSaveNumCoinsKey);
    // Checked before the loop, since a damaged count would otherwise create that many objects.
    // 10000 is still accepted, 10001 is not.
    if (count < 0 || count > kMaxSavedCoins) {
        engine::Log::Error("CoinsManager: the stored coin count \"" + std::string(kSaveNumCoinsKey) + "\" is " +
                               std::to_string(count) + "; no coins are restored",
                           gameObject());
        count = 0;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = CreateCoin(engine::Vector3::Zero());
        // Without a template the following calls would fail as well, so the remaining coins are
        // given up.
        if (!go) break;
        go->SendMessage("LoadCoin", std::string(kSaveCoinKey) + std::to_string(i));
    }
}
