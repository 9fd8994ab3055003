#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "foundation/SoundManager.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Template;
class Transform;
} // namespace engine

class Level;
class Monster;
class Tower;
class TowerWeapon;

// The base of every projectile a tower fires: one component on the projectile's object, which the
// tower makes from its weapon's Bullet template at its own position, as its child (so the
// projectile goes when the tower goes), and then initialises with InitBullet (the wake has run).
//
// Ticks. The base hooks the projectile onto the logic clock when it wakes and dispatches by state:
// the logic tick moves (STATE_MOVING: UpdateMoving, STATE_EXPLODING: UpdateExploding) while the
// stage is in MODE_NORMAL or END_GAME; the late tick tests hits (CheckHitMoving, CheckHitExploding)
// in MODE_NORMAL only. Kinds may replace either tick, and a kind that draws on the logic-draw event
// asks for it in its wake (SetDrawTick). Every projectile joins three class-wide lists, one a tick,
// in the order it woke, and those lists, not each projectile, listen to the clock's three events:
// joining and leaving cost nothing per listener and allocate nothing. A list lets go, on its next
// walk, of a projectile that does not take its tick (the choice is made once, in the wake), so a
// walk reaches only the projectiles it ticks. The clock's rule is kept: a projectile
// that wakes while an event is being raised is first reached by the next raise (a projectile made
// in a tower's logic tick has its first late tick in that sub-step and its first logic tick in the
// next one).
//
// Removal. EvDestroy sets STATE_NOT_ACTIVE and removes the projectile. From that moment, as from
// the moment its object (or the tower's) is marked for destruction, the projectile takes no further
// tick of any kind and hits nothing, also in the remaining sub-steps of the frame, and it is no
// longer drawn (a kind whose effects should die out, such as a trail, lets them linger for
// LingerTime() seconds of frame time first, away from the tower, while the projectile itself
// neither ticks nor draws).
//
// Pooling. Towers make projectiles through Take: a removed projectile made that way keeps its
// object, inactive under the pool's holder, and the next shot of the same template takes it back
// (OnReuse puts it in the state a fresh one has) instead of making a new object, so a busy fight
// makes and frees no object per shot. When a template's pool runs dry, Take makes a few spares
// besides the shot (a quarter of what that template has made, at least kMinSpares), each made
// whole at once (PrepareSpare) and parked, so the pool grows in chunks ahead of a busy fight and
// a fight that stays as busy allocates nothing. A projectile made otherwise is destroyed when
// removed (after its lingering). Each reuse begins a new life of the object: what held the
// earlier projectile (the class-wide list) tells the two apart.
//
// Kill credit goes through a generation-checked handle to the tower that fired: a projectile of a
// sold (or otherwise removed) tower credits nobody. The base moves nothing and hits nothing by
// itself; each kind overrides what it needs (an override of Awake or OnDestroy calls the base's
// first).
class TowerBulletBase : public engine::Component {
public:
    enum EBulletState : int { STATE_MOVING = 0, STATE_EXPLODING = 1, STATE_NOT_ACTIVE = 2 };

    void Awake() override;
    void OnDestroy() override;

    // The state dispatch of the logic tick (Update...) and of the late tick (CheckHit...).
    virtual void LogicUpdate();
    virtual void LogicLateUpdate();
    // The logic-draw tick, once per frame, for the kinds that asked for it.
    virtual void LogicDraw() {}
    virtual void UpdateExploding() {}
    virtual void UpdateMoving() {}
    virtual void CheckHitMoving() {}
    virtual void CheckHitExploding() {}
    virtual float GetPower(Monster* monster);
    // The default hit: the power without a slow; a kill is credited to the tower that fired.
    virtual void HitMonster(Monster* monster, bool bHitFirstTime);
    // Called once by the tower right after making the projectile; the result (as a rule the
    // distance to the target) is ignored by every caller.
    virtual float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower);
    virtual float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower);
    // Removal: STATE_NOT_ACTIVE and the object destroyed.
    virtual void EvDestroy();

    // The tower that fired; null once it is gone.
    Tower* COParentTower() const;
    bool Visible() const { return m_bVisible; }
    // Also shows or hides the first child object, when there is one.
    void SetVisible(bool bVisible);
    EBulletState BulletState() const { return m_eBulletState; }
    // Removed (EvDestroy) or marked for destruction with its object or an ancestor.
    bool IsRemoved() const { return m_eBulletState == STATE_NOT_ACTIVE || IsDestroying(); }
    const engine::Vector3& DestPos() const { return m_vDestPos; }
    const engine::Vector3& StartPos() const { return m_vStartPos; }
    float BulletPower() const { return m_fBulletPower; }

    // Projectiles on the class-wide list of the logic tick (live or not yet dropped); for tests and
    // benchmarks.
    static size_t NumListed() { return s_vBullets[0].size(); }

    // A projectile object of the template at the position (no rotation) as a child of `parent`:
    // a pooled one when the pool holds one, else a new instance; null, logged by the engine, when
    // the template cannot be made. InitBullet follows as for any projectile.
    static engine::GameObject* Take(const std::shared_ptr<engine::Template>& tmpl, const engine::Vector3& pos,
                                    engine::Transform* parent);
    // Pooled objects waiting for reuse, and released ones still lingering.
    static size_t NumPooled();
    // A pool that runs dry makes at least this many spares.
    static constexpr size_t kMinSpares = 2;
    static size_t NumLingering() { return s_vLingering.size(); }
    // The life of this object: it changes with every reuse.
    unsigned Life() const { return m_nLife; }

protected:
    // A pooled projectile taken back: its runtime state as a fresh one has it (its designer values
    // as the template gave them). An override calls the base's first.
    virtual void OnReuse();
    // The projectile was removed: hide what it draws. An override calls the base's first.
    virtual void OnRelease() {}
    // Seconds of frame time its effects still need after removal (0: none).
    virtual float LingerTime() const { return 0.0f; }
    // The holder of released and pooled projectiles: a root object that never moves.
    static engine::Transform* PoolHolder();
    // The released projectile goes inactive into its pool (after its lingering): hide what it
    // keeps outside its own object. An override calls the base's first.
    virtual void OnPark() {}
    // A spare made for the pool: makes now, hidden, the objects its first shot would make later
    // (a trail, an explosion), so a shot taken from the pool makes nothing.
    virtual void PrepareSpare() {}

    // Credits the kill to the tower that fired, while it stands.
    void CreditKill(Monster* monster) const;
    // The stage's effect registry and sound player, when they exist (NONE and SILENCE do nothing).
    static void EmitFx(FxManager::EFxId id, const engine::Vector3& pos);
    static void PlaySound(SoundManager::ESoundID id);
    // An instance of the template as a child of this projectile at the world position, keeping the
    // template's own rotation (or none when `bNoRotation`); null, logged by the engine, when it
    // cannot be made.
    engine::GameObject* MakeChild(const std::shared_ptr<engine::Template>& tmpl, const engine::Vector3& pos,
                                  bool bNoRotation);
    // Which ticks the list gives this projectile (all but the draw by default). Set in the wake.
    void SetUpdateTick(bool b) { m_bUpdateTick = b; }
    void SetLateTick(bool b) { m_bLateTick = b; }
    void SetDrawTick(bool b) { m_bDrawTick = b; }

    // ---- read by every walk and flight tick: one cache line of their own, after the engine's
    // Object and Component ----
    alignas(64) EBulletState m_eBulletState = STATE_MOVING;

private:
    unsigned m_nLife = 0;
    bool m_bUpdateTick = true;
    bool m_bLateTick = true;
    bool m_bDrawTick = false;

protected:
    engine::Transform* m_COTransform = nullptr;
    float m_fBulletPower = 0.0f;
    engine::Vector3 m_vDestPos;
    engine::Vector3 m_vDir;
    engine::Vector3 m_vStartPos;
    // ---- read by hits, and when a shot is made or removed ----
    engine::Handle<Tower> m_COParentTower;
    bool m_bEnterHit = false;
    bool m_bVisible = true;
    float m_fWaitTime = 0.0f;

private:
    struct Pool;
    // The pool of the template the object was taken for; null for a projectile made otherwise
    // (the pools' map keeps its entries in place).
    Pool* m_pPool = nullptr;
    engine::Vector3 m_vPoolScale{1.0f, 1.0f, 1.0f};

protected:
    std::vector<engine::Handle<engine::MeshRenderer>> m_aMeshRenderes;

private:
    enum class ETick { Update = 0, Late = 1, Draw = 2 };
    static constexpr size_t kNumTicks = 3;
    struct Listed {
        // The projectile's OnDestroy clears it, so the list never holds a freed one (and a walk
        // reads the projectile itself, not the object table).
        TowerBulletBase* bullet = nullptr;
        unsigned life = 0;
        // The raise during which it joined (0: joined outside a raise).
        unsigned long long joinedRaise = 0;
    };
    struct Lingering {
        // Cleared by the projectile's OnDestroy, as the lists' entries are.
        TowerBulletBase* bullet = nullptr;
        unsigned life = 0;
        float timeLeft = 0.0f;
    };
    // Joins the class-wide list (in the wake and on every reuse).
    void Join();
    // The removed projectile goes to the pool: lingering first when it asks for it.
    void Release();
    struct Pool {
        std::vector<engine::Handle<TowerBulletBase>> free;
        // Objects of the template that exist; the free list has room for all of them.
        size_t made = 0;
    };
    // Inactive under the holder, in its template's free list (destroyed when not taken from it).
    void Park();
    // Makes the spares of a pool that ran dry.
    static void MakeSpares(const std::string& name, Pool& pool);
    // The object made for the pool joins it.
    void EnterPool(Pool& pool);
    static void TickLingering();
    // Hooks the list's three handlers onto the clock unless they are on it.
    static void HookClock();
    // One walk of the tick's list (made once per tick, so a walk makes no choice by tick).
    template <ETick kTick>
    static void TickAll();
    static void TickAllUpdate();
    static void TickAllLate();
    static void TickAllDraw();

    // The lists of the three ticks, by ETick.
    static inline std::vector<Listed> s_vBullets[kNumTicks];
    // The level during a walk (found once for it; null outside walks). The stage's state is still
    // read from it for every projectile, as a blow may end the stage in the middle of a walk.
    static inline const Level* s_pWalkLevel = nullptr;
    static int StageNow();
    // The raise serial when HookClock last made sure of the hooks, and whether that was inside the
    // raise.
    static inline unsigned long long s_nHookCheckedAt = 0;
    static inline bool s_bCheckedInRaise = false;
    static inline std::vector<Lingering> s_vLingering;
    // The pools by template name.
    static inline std::unordered_map<std::string, Pool> s_mPools;
    static inline engine::Handle<engine::GameObject> s_PoolHolder;
};
