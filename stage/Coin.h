#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "stage/Delegate.h"

// One coin thrown onto the stage, banked by a tap. This first form holds its money and the events
// the game status listens to; the stage-economy work completes it (throw, hops, blinking, the tap
// and the flight to the gem ring).
class Coin : public engine::Component {
public:
    using delegateEvCoin = Delegate<Coin*>;

    // A coin was tapped and picked up.
    static inline delegateEvCoin EventCoinPressed;
    // A coin was lost without a tap.
    static inline delegateEvCoin EventCoinLost;

    // The money the coin carries.
    float Money() const { return m_fMoney; }
    void SetMoney(float fMoney) { m_fMoney = fMoney; }
    // Chooses the initial throw, sideways of the direction.
    void SetSplineDir(const engine::Vector3& vSplineDir) { m_vSplineDir = vSplineDir; }
    // Sets the collectable time.
    void SetActiveTime(float fActiveTime) { m_fActiveTime = fActiveTime; }
    float ActiveTime() const { return m_fActiveTime; }

private:
    float m_fMoney = 0.0f;
    float m_fActiveTime = 10.0f;
    engine::Vector3 m_vSplineDir;
};
