#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

class RNS;

// A walker on a path with a colour, a health, the money its kill pays, the gems it carries and an
// item it may carry. This first form holds only what the game status reads; the monster work
// completes it with movement, hits, slows and gem carrying behind the same names.
class Monster : public engine::Component {
public:
    // The monster's colour; a red tower hits red monsters, a blue tower blue ones.
    enum EMonsterType { MONSTER_RED = 0, MONSTER_BLUE = 1 };

    static void Describe(engine::TypeBuilder& b);

    EMonsterType MonsterType = MONSTER_RED;

    // Health left after all hits so far.
    float DestArmor() const { return m_fDestArmor; }
    void SetDestArmor(float f) { m_fDestArmor = f; }
    // Money its kill pays (negative for a fool-money sub-wave).
    float MonsterDestroyMoney() const { return m_fMonsterDestroyMoney; }
    void SetMonsterDestroyMoney(float f) { m_fMonsterDestroyMoney = f; }
    // The power-up item template it carries, or none.
    const std::shared_ptr<engine::Template>& GOPowerUp() const { return m_GOPowerUp; }
    void SetGOPowerUp(std::shared_ptr<engine::Template> t) { m_GOPowerUp = std::move(t); }
    // The path it walks, or none; writing it puts the monster at the path's start.
    RNS* Spline() const { return m_COSpline.Get(); }
    void SetSpline(RNS* spline);
    // Its normalised position on its path.
    float SplinePos() const { return m_fSplinePos; }
    void SetSplinePos(float f) { m_fSplinePos = f; }
    // Its ground position.
    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& v);
    // Number of gems it carries.
    int NumHoldingGems() const { return m_nNumHoldingGems; }
    bool HasGems() const { return m_nNumHoldingGems > 0; }
    void SetNumHoldingGems(int n) { m_nNumHoldingGems = n < 0 ? 0 : n; }

private:
    float m_fDestArmor = 0.0f;
    float m_fMonsterDestroyMoney = 0.0f;
    std::shared_ptr<engine::Template> m_GOPowerUp;
    engine::Handle<RNS> m_COSpline;
    float m_fSplinePos = 0.0f;
    int m_nNumHoldingGems = 0;
};
