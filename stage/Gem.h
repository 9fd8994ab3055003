#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Transform;
} // namespace engine

class GemLikeCoin;
class GemsPool;
class Monster;

// One gem of the gem ring: one of the player's lives. It lies bobbing in its slot, homes onto a
// monster that takes it and rides on it, drops where its carrier dies, and flies back to its slot
// when tapped (or by itself when it drops near the ring, off the visible stage, or while the bot
// plays). A gem thrown out of a killed boss grows while its GemLikeCoin throws it, then waits to be
// tapped.
//
// It runs on the logic clock; taps arrive as the message "EvMouseLBClick".
class Gem : public engine::Component {
public:
    enum EGemState {
        IN_THE_POOL = 0,
        TAKEN = 1,
        FREE = 2,
        FLY_TO_POOL = 3,
        FLY_TO_POSITION = 4,
        FLY_SCALE_OUT_TO_POSITION = 5,
        FLY_SCALE_IN_TO_POSITION = 6,
        FLY_TO_MONSTER = 7,
        HIDE = 8,
        DESTROYED = 9,
        FLY_TO_BOSS = 10,
        FLY_LIKE_COIN = 11,
    };

    static constexpr int kTapLayer = 13;

    // ---- designer-set ----
    float TimeFlyToPool = 1.0f;
    // Reach of a free gem (a monster this close takes it) and radius of its tap collider.
    float BSRadius = 0.7f;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- properties ----
    float Scale() const { return m_fScale; }
    // Also sets the local scale on all axes.
    void SetScale(float f);
    float BasicScale() const { return m_fBasicScale; }
    void SetBasicScale(float f) { m_fBasicScale = f; }
    GemsPool* COGemsPool() const;
    void SetCOGemsPool(GemsPool* pool);
    int PoolIndex() const { return m_nPoolIndex; }
    void SetPoolIndex(int i) { m_nPoolIndex = i; }
    // Its slot position including the bobbing; written by the ring while the gem lies in it.
    engine::Vector3 PoolPos() const { return m_vPoolPos; }
    void SetPoolPos(const engine::Vector3& v) { m_vPoolPos = v; }
    EGemState GemState() const { return m_eGemState; }
    // IN_THE_POOL also switches the gem on, its thrower off, and restores its basic scale.
    void SetGemState(EGemState e);
    bool IsDestroyed() const { return m_eGemState == DESTROYED; }
    Monster* COParentMonster() const;
    GemLikeCoin* COGemLikeCoin() const;
    float Timer() const { return m_fTimer; }
    // Where it rides relative to its monster's drawn position.
    engine::Vector3 MonsterOffsetPos() const { return m_vMonsterOffsetPos; }

    // ---- monsters, the boss and the ring ----
    // A monster took the gem: it homes onto it (shrinking for a boss).
    void EvMonsterCatch(Monster* monster);
    // Puts the gem on the monster at once (snapshot load).
    void SetOnMonster(Monster* monster);
    // The carrier died; the ring's onMonsterDropGem has already made the gem FREE.
    void EvMonsterDrop();
    // A killed boss throws the gem out like a coin (vDestPos is not used).
    void EvBossDrop(const engine::Vector3& vDestPos, Monster* coBoss);
    // The carrier leaves the stage with the gem; the object is destroyed next.
    void EvDestroyed();
    // The gem flies to the monster's position while shrinking away.
    void EvMonsterEat(Monster* monster);
    // The gem bursts out of its carrier and lands a unit away, growing.
    void EvBossKilled();
    // The tap: a free or landed thrown gem goes back to the ring, or to a nearer gem-less monster
    // that has passed the ring.
    void EvMouseLBClick();
    // Sends the gem back to its slot in a straight line over TimeFlyToPool.
    void FlyToPool();
    // The growth of a thrown gem ended.
    void EvFlyLikeGemEndScaleIn();
    // The thrower landed.
    void EvFlyLikeGemEnded();
    void UpdatePosInPool(const engine::Vector3& vPos) { m_vPoolPos = vPos; }
    // Does nothing.
    void SetPosition(const engine::Vector3&) {}
    // The gem lies within the stage's screen bounds (bounds included).
    bool IsVisibleOnStage() const;
    // Gives the gem its trigger sphere of radius BSRadius (unless it has a collider), so a tap
    // reaches it.
    void MakeTappable();

    void LogicUpdate();

private:
    engine::Vector3 Pos() const;
    void SetPos(const engine::Vector3& v);
    engine::Vector3 MonsterTarget() const;
    void EasedMoveTo(const engine::Vector3& target);
    void DestroyCollider();
    void SetRendererEnabled(bool b);
    // A flight ended on the stage: near the ring it returns as if tapped, else it becomes tappable.
    void LandingCheck();
    // Near the ring, off the stage or under the bot.
    bool ReturnsByItself() const;
    // The achievements count a gem the player brought back.
    void ReportGemRetrieved();

    float m_fScale = 1.0f;
    float m_fBasicScale = 1.0f;
    engine::Handle<GemsPool> m_COGemsPool;
    int m_nPoolIndex = 0;
    engine::Vector3 m_vPoolPos;
    EGemState m_eGemState = IN_THE_POOL;
    float m_fTimer = 0.0f;
    engine::Vector3 m_vSpeed;
    engine::Handle<Monster> m_COParentMonster;
    engine::Vector3 m_vMonsterOffsetPos{0.0f, 0.1f, 0.3f};
    engine::Vector3 m_vFlyDestPos;
    engine::Vector3 m_vFlyStartPos;
    float m_fTimeFlyFromPool = 0.5f;
    float m_fTimeScaleIn = 0.4f;
    engine::Handle<engine::MeshRenderer> m_COMeshRenderer;
    engine::Handle<GemLikeCoin> m_COGemLikeCoin;
    bool m_bSubscribed = false;
};
