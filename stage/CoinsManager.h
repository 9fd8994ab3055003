#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

class Coin;

// The coin factory of a stage: splits a money value into coins of three denominations, creates and
// throws them, keeps every coin and every thrown power-up item under two holder objects, and
// clears them on restart. The stage operations are virtual so a test can stand in for the manager.
class CoinsManager : public engine::Component {
public:
    using delegateEvCoinCreated = Delegate<engine::GameObject*>;

    static constexpr const char* kSaveNumCoinsKey = ProgressKeys::kSaveNumCoins;
    static constexpr const char* kSaveCoinKey = ProgressKeys::kSaveCoin;
    // A stored coin count beyond this is treated as damaged.
    static constexpr int kMaxSavedCoins = 10000;

    // The coin factory of the running stage; reads null once it is gone.
    static inline engine::Handle<CoinsManager> instance;
    // Raised for every coin object the manager creates, before its money and throw are set.
    static inline delegateEvCoinCreated EventCoinCreated;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    // Takes the coins pooled this frame off the logic clock's lists. It runs after the clock's
    // events (a listener list changed while it is raised would be copied), and sleeps while no
    // coin has been pooled since.
    void LateUpdate() override;

    // Splits `fValue` into coins thrown from `vPos` sideways of `splineDir` and returns the value
    // placed in coins, largest coins first. A denomination is used only for at least two of its
    // units and leaves one of them to the smaller coins; what is left below the smallest coin, or
    // what could not be made into coins, is not placed and stays with the caller.
    virtual float CreateCoins(const engine::Vector3& vPos, const engine::Vector3& splineDir, float fValue);
    // Makes one coin of the template at the position under the coins holder and raises
    // EventCoinCreated; the coin has woken but not started, its money is 0 and it has no throw.
    // None (logged once) without a template.
    engine::GameObject* CreateCoin(const engine::Vector3& vPosition);
    engine::GameObject* CreateCoin() { return CreateCoin(engine::Vector3::Zero()); }
    // Raises EventCoinCreated with the coin.
    void EvCreateCoin(engine::GameObject* goCoin);
    // Moves an object under the coins holder, keeping its world position.
    void AddCoin(engine::GameObject* goCoin);
    // Moves a power-up item under the items holder (so that a restart removes it).
    void AddPowerUp(engine::GameObject* goPowerUp);
    // Makes every coin refuse taps; the still collectable ones are lost at their next steps.
    virtual void DeactivateAllCoins();
    // The end of the stage; nothing to do.
    virtual void EvEndGame() {}
    // The end of a bonus stage: every still collectable coin is lost, last coin first.
    virtual void EvEndBonusStage();
    // Destroys every coin and every thrown item for a stage restart, last first.
    virtual void RestartStage();

    // ---- snapshot ----
    // Stores the number of coins and each coin's record.
    void SaveGame() const;
    // Makes the stored coins again; the count key is deleted, the records stay.
    void Load();

    bool StartFinished() const { return m_bStartFinished; }

    // ---- the pool ----
    // A coin that has shrunk away: switched off under the pool's holder (its hint, if any, is
    // destroyed), to be made again by a later CreateCoin, oldest first, instead of a new one.
    void ReleaseCoin(Coin& coin);
    int NumPooledCoins() const { return static_cast<int>(m_vPool.size()); }

    float _CoinValue = 10.0f;
    float _CoinMaxValue = 100.0f;
    float _CoinMaxValue2 = 500.0f;
    std::shared_ptr<engine::Template> _LevelCoin;
    engine::Handle<engine::GameObject> _CoinsParent;
    engine::Handle<engine::GameObject> _PowerUpsParent;

protected:
    bool m_bStartFinished = false;
    bool m_bReportedNoCoin = false;

private:
    // The oldest pooled coin whose object is still there, made again as a new coin of the
    // template is (under the coins holder, at the position); null when the pool is empty.
    engine::GameObject* TakePooledCoin(const engine::Vector3& vPosition);
    // The coin template's object, made once inside the pool's inactive holder, so it never wakes:
    // the values a pooled coin is made again from.
    const engine::GameObject* Prototype();
    engine::GameObject* PoolHolder();

    std::vector<engine::Handle<Coin>> m_vPool; // oldest first
    engine::Handle<engine::GameObject> m_GOPool;
    engine::Handle<engine::GameObject> m_GOPrototype;
    std::string m_strPrototypeOf; // the template the prototype was made from
};
