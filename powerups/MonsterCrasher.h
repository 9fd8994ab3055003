#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "monsters/MonsterManager.h"

namespace engine {
class Animation;
class AudioSource;
} // namespace engine
class RNS;

// The creature of the monster-crasher power-up. Given the path of the monster that carried the
// item, it follows that path's forks forward to a final path (GoToRandPath, one exit at random),
// starts at that path's end and walks backwards towards the monsters' entry, crossing onto earlier
// paths where the path object lists them (ReturnToRandPath). Its health is both its damage and its
// life: every monster within _BSRange that still has health to lose is hit with the whole
// remaining health, and the crasher loses what that monster had left. When its health is used up,
// it walks past the start of a path with nowhere further to go, or it is told to die, it plays
// its clip "Dead" and, once that clip has played through (or stopped, or is missing), removes
// itself and clears the manager's crasher template.
//
// Runs on the logic clock, only in MODE_NORMAL (a bare world without a stage root counts as
// normal play). Its sound pauses with the game.
class MonsterCrasher : public engine::Component {
public:
    enum EBukkaState : int { MOVING = 0, DYING = 1 };

    static constexpr const char* kDeadClip = "Dead";
    // The walk gives up this close to the start of a path.
    static constexpr float kPathStartMargin = 0.05f;
    // At most this many forks are followed when the path is set: more means the fork data loops.
    static constexpr int kMaxForkHops = 64;

    // ---- designer-set ----
    // Walking speed in hundredths of a unit a second (a unit a second once woken).
    float _SplineSpeed = 5.0f;
    float _BSRange = 1.0f;
    float _Health = 10.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    // Sets the path and places the crasher at the end of its final fork. None (or a fork without
    // a path) is reported and the crasher dies.
    void SetSpline(RNS* spline);
    RNS* Spline() const;
    // Starts dying unless already dying.
    void KillYourself();
    EBukkaState BukkaState() const { return m_eBukkaState; }
    float SplinePos() const { return m_fSplinePos; }
    engine::Vector3 Position() const { return m_vPosition; }

    void EvGamePaused(bool bPause);
    void LogicUpdate();
    // Nothing is stored for a crasher.
    void Save(const std::string& /*strCoinName*/) const {}
    void LoadCoin(const std::string& /*strCoinName*/) {}

private:
    void Walk(float dt);
    void Crush();
    void StartDying();
    void UpdateDying();
    void Place();

    float m_fSplinePos = 1.0f;
    engine::Handle<RNS> m_COSpline;
    std::vector<MonsterManager::CMonsterDistPair> m_vMonstersInCloud;
    engine::Vector3 m_vPosition;
    EBukkaState m_eBukkaState = MOVING;
    engine::Handle<engine::AudioSource> m_COAudio;
    engine::Handle<engine::Animation> m_COAnimation;
    bool m_bSubscribed = false;
};
