#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

// The coin factory of a stage: splits a money value into coins of three denominations and keeps
// every coin and thrown power-up item under two holder objects. This first form holds what the
// game status and the stage root call; the stage-economy work completes it (the coins' flight and
// snapshot). The stage operations are virtual so a test can stand in for the manager.
class CoinsManager : public engine::Component {
public:
    // The coin factory of the running stage; reads null once it is gone.
    static inline engine::Handle<CoinsManager> instance;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;

    // Splits `fValue` into coins thrown from `vPos` sideways of `splineDir` and returns the value
    // placed in coins; what is left below the smallest coin, or what could not be made into coins,
    // is not placed. A denomination is used
    // only for at least two of its units and leaves one of them to the smaller coins.
    virtual float CreateCoins(const engine::Vector3& vPos, const engine::Vector3& splineDir, float fValue);
    // Makes one coin of the template at the position under the coins holder; none without a
    // template.
    engine::GameObject* CreateCoin(const engine::Vector3& vPosition);
    // Moves a power-up item under the items holder (so that a restart removes it).
    void AddPowerUp(engine::GameObject* goPowerUp);
    // Makes every coin refuse taps; they are lost at their next steps.
    virtual void DeactivateAllCoins();
    // The end of the stage.
    virtual void EvEndGame() {}
    // The end of a bonus stage.
    virtual void EvEndBonusStage() {}
    // Destroys every coin and every thrown item for a stage restart.
    virtual void RestartStage();

    bool StartFinished() const { return m_bStartFinished; }

    float _CoinValue = 10.0f;
    float _CoinMaxValue = 100.0f;
    float _CoinMaxValue2 = 500.0f;
    std::shared_ptr<engine::Template> _LevelCoin;
    engine::Handle<engine::GameObject> _CoinsParent;
    engine::Handle<engine::GameObject> _PowerUpsParent;

protected:
    bool m_bStartFinished = false;
    bool m_bReportedNoCoin = false;
};
