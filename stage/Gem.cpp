/*
 * Drives a gem as a state machine. Calls from monsters, the boss, the ring, the thrower and taps
 * set m_eGemState with the timer and end points the new state needs, and LogicUpdate plays that
 * state out step by step. The states share one countdown, m_fTimer, so a step must finish with it
 * before making a call that may start another flight. Flights that drop the gem on the stage end
 * in FREE, and from there EvMouseLBClick sends it home, whether a player tapped it or the code
 * makes the call itself.
 */
#include "stage/Gem.h"

#include <cmath>
#include <vector>

#include "debug/GubboBot2.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/SoundManager.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "stage/GemLikeCoin.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {
constexpr float kFullTurnDeg = 360.0f;

// The two overloads let the code below take a monster as a raw pointer or as a handle;
// maybe_unused silences the warning for the one that is not called.
[[maybe_unused]] Monster* AsMonster(Monster* m) { return m; }
[[maybe_unused]] Monster* AsMonster(const engine::Handle<Monster>& h) { return h.Get(); }

// Without a stage root (a bare test world) play counts as running.
Level::EGameState CurrentStageState() {
    const Level* level = Level::instance.Get();
    return level ? level->StageState() : Level::MODE_NORMAL;
}

void PlayGemSound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

// Height is left out: from (0, 0, 0) to (3, 9, 4) the result is 5.
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void Gem::Describe(engine::TypeBuilder& b) {
    b.Field("TimeFlyToPool", &Gem::TimeFlyToPool);
    b.Field("BSRadius", &Gem::BSRadius);
    b.Message("EvMouseLBClick", &Gem::EvMouseLBClick);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Gem::Awake() {
    // Reading x alone is enough for a uniformly scaled gem, and SetScale writes one factor to all
    // axes. This value is the full size that growing ends at and shrinking starts from.
    m_fScale = transform()->localScale().x;
    m_fBasicScale = m_fScale;
    m_COGemLikeCoin = GetComponent<GemLikeCoin>();
    if (GemLikeCoin* thrower = m_COGemLikeCoin.Get())
        thrower->EventFlyLikeGemEnded += engine::Callback<>(this, &Gem::EvFlyLikeGemEnded);
}

void Gem::Start() {
    if (!m_COMeshRenderer) m_COMeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &Gem::LogicUpdate);
    m_bSubscribed = true;
}

void Gem::OnDestroy() {
    if (GemLikeCoin* thrower = m_COGemLikeCoin.Get())
        thrower->EventFlyLikeGemEnded -= engine::Callback<>(this, &Gem::EvFlyLikeGemEnded);
    // A gem destroyed before Start ran has not subscribed, so the flag decides whether there is
    // anything to take back.
    if (m_bSubscribed) LogicManager::EventLogicUpdate -= engine::Callback<>(this, &Gem::LogicUpdate);
    m_bSubscribed = false;
}

// ---------------------------------------------------------------------------------------------
// Properties

void Gem::SetScale(float f) {
    m_fScale = f;
    transform()->SetLocalScale(engine::Vector3::One() * f);
}

void Gem::SetCOGemsPool(GemsPool* pool) { m_COGemsPool = pool; }
GemsPool* Gem::COGemsPool() const { return m_COGemsPool.Get(); }
Monster* Gem::COParentMonster() const { return m_COParentMonster.Get(); }
GemLikeCoin* Gem::COGemLikeCoin() const { return m_COGemLikeCoin.Get(); }

// For states other than IN_THE_POOL just the state changes: timer, flight points and collider stay
// as they were, so a flight has to be started through its own method.
void Gem::SetGemState(EGemState e) {
    m_eGemState = e;
    if (e != IN_THE_POOL) return;
    SetEnabled(true);
    // A thrower left on would go on writing its own position over the slot position.
    if (GemLikeCoin* thrower = m_COGemLikeCoin.Get()) thrower->SetEnabled(false);
    SetScale(m_fBasicScale);
}

engine::Vector3 Gem::Pos() const { return transform()->position(); }

void Gem::SetPos(const engine::Vector3& v) { transform()->SetPosition(v); }

// Without a carrier the target is the gem's own position, so moving to it leaves the gem where it
// is.
engine::Vector3 Gem::MonsterTarget() const {
    const Monster* monster = m_COParentMonster.Get();
    return monster ? monster->DrawPos() + m_vMonsterOffsetPos : Pos();
}

bool Gem::IsVisibleOnStage() const {
    const Level* level = Level::instance.Get();
    if (!level) return true;
    const engine::Vector3 lt = level->LeftTopScreenBound();
    const engine::Vector3 rb = level->RightBottomScreenBound();
    const engine::Vector3 p = Pos();
    // The top of the screen has the larger z. With bounds (-5, 0, 8) and (5, 0, -8), a gem at x =
    // 5, z = 0 is visible and one at x = 5.1 is not.
    return p.x >= lt.x && p.x <= rb.x && p.z >= rb.z && p.z <= lt.z;
}

void Gem::DestroyCollider() {
    if (engine::Collider* c = GetComponent<engine::Collider>()) engine::World::Current().Destroy(c);
}

void Gem::MakeTappable() {
    engine::Collider* existing = GetComponent<engine::Collider>();
    // A collider already marked for destruction does not count, so a gem caught and dropped in
    // quick succession still gets a new one.
    if (existing && !existing->IsDestroying()) return;
    engine::SphereCollider* sphere = gameObject()->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(BSRadius);
    sphere->SetIsTrigger(true);
}

void Gem::SetRendererEnabled(bool b) {
    // The lookup is repeated here because a caller may need the renderer before Start has found
    // it.
    if (!m_COMeshRenderer) m_COMeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (engine::MeshRenderer* r = m_COMeshRenderer.Get()) r->SetEnabled(b);
}

bool Gem::ReturnsByItself() const {
    const GemsPool* pool = m_COGemsPool.Get();
    if (pool && HorizontalDistance(Pos(), pool->transform()->position()) <= pool->PoolRadius) return true;
    if (!IsVisibleOnStage()) return true;
    return static_cast<bool>(GubboBot2::instance);
}

// Callers set FREE first, because EvMouseLBClick ignores a gem that is still in a flight state.
// The distance here includes height, unlike the one in ReturnsByItself.
void Gem::LandingCheck() {
    const GemsPool* pool = m_COGemsPool.Get();
    if (pool && engine::Vector3::Distance(Pos(), pool->transform()->position()) <= pool->PoolRadius) {
        EvMouseLBClick();
        return;
    }
    MakeTappable();
}

// ---------------------------------------------------------------------------------------------
// Monsters, the boss and the ring

void Gem::EvMonsterCatch(Monster* monster) {
    DestroyCollider();
    m_COParentMonster = monster;
    m_eGemState = monster && monster->IsBoss() ? FLY_TO_BOSS : FLY_TO_MONSTER;
    // EasedMoveTo measures progress against this same duration, so the chase starts with a share
    // of 0.
    m_fTimer = m_fTimeFlyFromPool;
}

void Gem::SetOnMonster(Monster* monster) {
    DestroyCollider();
    m_COParentMonster = monster;
    m_eGemState = TAKEN;
    // The position is set here as well, so the gem does not wait for the next logic step to appear
    // on its carrier.
    SetPos(MonsterTarget());
}

void Gem::EvMonsterDrop() {
    Monster* monster = m_COParentMonster.Get();
    // A gem still on its way flies on to where the carrier stood. The timer is not restarted: if
    // 0.2 s of the 0.5 s chase were left, it lands after those 0.2 s.
    if (m_eGemState == FLY_TO_MONSTER || m_eGemState == FLY_TO_BOSS) {
        m_vFlyDestPos = monster ? monster->Position() : Pos();
        m_eGemState = FLY_TO_POSITION;
    } else {
        if (monster) {
            SetPos(monster->Position());
            // The gem was hidden when it reached the boss, so it has to be shown again.
            if (monster->IsBoss()) SetRendererEnabled(true);
        }
        m_COParentMonster.Reset();
        // FREE has to be set before the check below, since the call to EvMouseLBClick would
        // otherwise do nothing.
        m_eGemState = FREE;
        StageHeight::CalcPosY(*transform());
        if (ReturnsByItself()) {
            EvMouseLBClick();
            return;
        }
        MakeTappable();
        PlayGemSound(SoundManager::GEM_DROPED);
        return;
    }
    StageHeight::CalcPosY(*transform());
}

// Two clocks run from here. The thrower moves the gem on its own flight timer, while m_fTimer
// counts the growth in LogicUpdate. With the default 0.4 s of growth and 1 s of flight, the gem is
// full-sized well before it lands.
void Gem::EvBossDrop(const engine::Vector3&, Monster* coBoss) {
    m_vFlyStartPos = Pos();
    m_eGemState = FLY_LIKE_COIN;
    if (GemLikeCoin* thrower = m_COGemLikeCoin.Get()) thrower->Activate(coBoss);
    m_fTimer = m_fTimeScaleIn;
    SetRendererEnabled(true);
    m_COParentMonster.Reset();
}

void Gem::EvDestroyed() { m_eGemState = DESTROYED; }

// The destination is the monster's position at this moment and is not updated if the monster moves
// on. The flight ends in HIDE.
void Gem::EvMonsterEat(Monster* monster) {
    DestroyCollider();
    m_COParentMonster = monster;
    m_eGemState = FLY_SCALE_OUT_TO_POSITION;
    m_fTimer = m_fTimeFlyFromPool;
    m_vFlyDestPos = monster ? monster->Position() : Pos();
}

void Gem::EvBossKilled() {
    if (const Monster* carrier = m_COParentMonster.Get()) SetPos(carrier->Position());
    m_vFlyStartPos = Pos();
    // A unit vector turned by a random angle about the y axis puts the landing point on a
    // horizontal circle of radius 1 around the start.
    const engine::Vector3 out = engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, kFullTurnDeg), 0.0f) *
                                engine::Vector3(1.0f, 0.0f, 0.0f);
    m_vFlyDestPos = m_vFlyStartPos + out;
    m_eGemState = FLY_SCALE_IN_TO_POSITION;
    m_fTimer = m_fTimeScaleIn;
    m_COParentMonster.Reset();
}

// ---------------------------------------------------------------------------------------------
// The tap and the flight back

void Gem::EvMouseLBClick() {
    GemLikeCoin* thrower = m_COGemLikeCoin.Get();
    // The thrower reports its landing one step after it becomes active. In between the gem is
    // still FLY_LIKE_COIN, and this test lets a tap through; earlier in the throw a tap is
    // ignored.
    const bool landedThrow = m_eGemState == FLY_LIKE_COIN && thrower && thrower->IsActive();
    if (m_eGemState != FREE && !landedThrow) return;
    // Both the thrower and the collider go before the gem moves on: the first would overwrite the
    // position, the second would still catch taps in flight.
    if (thrower) thrower->SetEnabled(false);
    DestroyCollider();

    GemsPool* pool = m_COGemsPool.Get();
    if (MonsterManager* manager = MonsterManager::instance.Get()) {
        const engine::Vector3 pos = Pos();
        Monster* nearest = AsMonster(manager->GetClosestMonsterWithoutGem(pos));
        // The monster must be nearer than the slot by more than the ring's BSRadius. With the slot
        // 5 away and a reach of 1, a monster at 3.5 is asked and one at 4.2 is not.
        const float reach = pool ? pool->BSRadius : 0.0f;
        if (nearest &&
            engine::Vector3::Distance(nearest->Position(), pos) < engine::Vector3::Distance(pos, m_vPoolPos) - reach) {
            PlayGemSound(SoundManager::GEM_TAKE_MONSTER);
            // A monster that refuses it leaves the gem to fly home, so it is never left untappable.
            if (nearest->TakeGem(gameObject(), pool)) return;
        }
    }
    ReportGemRetrieved();
    FlyToPool();
}

// The achievements' gem counter has no entry yet; this is the one place that will call it.
void Gem::ReportGemRetrieved() {}

void Gem::FlyToPool() {
    m_eGemState = FLY_TO_POOL;
    m_fTimer = TimeFlyToPool;
    // The speed is fixed at take-off: a slot 4 units away and a time of 1 s give 4 units per
    // second. The last step snaps to the current slot position, which takes up any bobbing since
    // then. A time of zero gives no speed, and the first running step snaps the gem home.
    m_vSpeed = TimeFlyToPool > 0.0f ? (m_vPoolPos - Pos()) / TimeFlyToPool : engine::Vector3::Zero();
    PlayGemSound(SoundManager::STAGE_GEM_TAKE);
}

void Gem::EvFlyLikeGemEndScaleIn() {
    if (ReturnsByItself()) {
        // The thrower may still be flying the gem, in which case the tap would be refused; FREE
        // makes it count.
        m_eGemState = FREE;
        EvMouseLBClick();
        return;
    }
    MakeTappable();
}

void Gem::EvFlyLikeGemEnded() {
    if (m_eGemState != FLY_LIKE_COIN) return;
    // When growth finished in the air, that step has already dealt with tappability, and changing
    // the state to FREE is all that remains.
    const bool stillGrowing = m_fTimer > 0.0f;
    m_eGemState = FREE;
    // A throw cut short at the bottom bound ends before the growth: the gem grows to full size on
    // landing and becomes tappable.
    if (stillGrowing) {
        m_fTimer = 0.0f;
        SetScale(m_fBasicScale);
        EvFlyLikeGemEndScaleIn();
    }
}

// ---------------------------------------------------------------------------------------------
// Logic step

void Gem::EasedMoveTo(const engine::Vector3& target) {
    // The share applies to the distance still left, not to the whole path, so the gem speeds up
    // and can follow a moving target. In a 0.5 s flight with 0.1 s steps the shares are 0.2, 0.4,
    // 0.6 and 0.8, leaving 80, 48, 19.2 and 3.84 percent of the way; the caller then snaps to the
    // target.
    const engine::Vector3 v = target - Pos();
    const float share = m_fTimeFlyFromPool > 0.0f ? 1.0f - m_fTimer / m_fTimeFlyFromPool : 1.0f;
    SetPos(Pos() + v * share);
}

void Gem::LogicUpdate() {
    if (!enabled()) return;
    // Lying in the ring, riding a monster, hidden or gone: no step of those asks the stage's state.
    const bool stageFree =
        m_eGemState == IN_THE_POOL || m_eGemState == TAKEN || m_eGemState == HIDE || m_eGemState == DESTROYED;
    const Level::EGameState stage = stageFree ? Level::MODE_NORMAL : CurrentStageState();
    // Chases, the flight home and pick-ups need normal play, while drops and throws go on in every
    // state but PAUSE.
    const bool normal = stage == Level::MODE_NORMAL;
    const bool notPaused = stage != Level::PAUSE;
    const float dt = LogicManager::deltaTime();
    // The fallback of 1 keeps the scale divisions defined when a duration is zero.
    const float timeFly = m_fTimeFlyFromPool > 0.0f ? m_fTimeFlyFromPool : 1.0f;
    const float timeIn = m_fTimeScaleIn > 0.0f ? m_fTimeScaleIn : 1.0f;

    switch (m_eGemState) {
    case IN_THE_POOL: SetPos(m_vPoolPos); break;
    case TAKEN:
        if (m_COParentMonster) SetPos(MonsterTarget());
        break;
    case FREE: {
        if (!normal) break;
        MonsterManager* manager = MonsterManager::instance.Get();
        if (!manager) break;
        // One list for every free gem's question, so a gem lying on the ground allocates nothing
        // per step once the list has grown.
        static std::vector<MonsterManager::CMonsterDistPair> found;
        manager->GetMonstersInRange(found, Pos(), BSRadius);
        for (const auto& pair : found) {
            Monster* monster = AsMonster(pair.m_COObj);
            // A monster that refuses passes the question to the next in the list; the first to
            // accept ends the search.
            if (monster && monster->TakeGem(gameObject(), m_COGemsPool.Get())) {
                PlayGemSound(SoundManager::GEM_TAKE_MONSTER);
                break;
            }
        }
        break;
    }
    case FLY_TO_POOL:
        if (!normal) break;
        m_fTimer -= dt;
        if (m_fTimer > 0.0f) {
            SetPos(Pos() + m_vSpeed * dt);
        } else {
            SetPos(m_vPoolPos);
            // The gem already lies in its slot as IN_THE_POOL when the ring is told.
            m_eGemState = IN_THE_POOL;
            if (GemsPool* pool = m_COGemsPool.Get()) pool->AddGem(gameObject());
        }
        break;
    case FLY_TO_POSITION:
        if (!notPaused) break;
        m_fTimer -= dt;
        if (m_fTimer > 0.0f) {
            EasedMoveTo(m_vFlyDestPos);
        } else {
            SetPos(m_vFlyDestPos);
            m_eGemState = FREE;
            LandingCheck();
        }
        break;
    case FLY_SCALE_OUT_TO_POSITION:
        if (normal) {
            m_fTimer -= dt;
            if (m_fTimer > 0.0f) {
                EasedMoveTo(m_vFlyDestPos);
            } else {
                SetPos(m_vFlyDestPos);
                m_eGemState = HIDE;
            }
        }
        // With 0.2 s of 0.5 s left the gem has 40 percent of its basic scale. The clamp keeps the
        // last step, where the timer drops below zero, from giving a negative scale.
        SetScale(m_fBasicScale * std::fmax(0.0f, m_fTimer) / timeFly);
        break;
    case FLY_SCALE_IN_TO_POSITION:
        if (notPaused) {
            m_fTimer -= dt;
            if (m_fTimer > 0.0f) {
                SetPos(m_vFlyStartPos + (m_vFlyDestPos - m_vFlyStartPos) * (1.0f - m_fTimer / timeIn));
            } else {
                m_fTimer = 0.0f;
                SetPos(m_vFlyDestPos);
                SetScale(m_fBasicScale);
                m_eGemState = FREE;
                LandingCheck();
                // LandingCheck may have started the flight home, which reloads m_fTimer. Falling
                // through to the scale line with 1 s on the timer would give 1 - 1 / 0.4 = -1.5
                // times the basic scale.
                break;
            }
        }
        SetScale(m_fBasicScale * (1.0f - m_fTimer / timeIn));
        break;
    case FLY_TO_MONSTER:
    case FLY_TO_BOSS: {
        // Remembered up front because the state may become TAKEN below, and the final shrink to
        // zero must still happen in that step.
        const bool boss = m_eGemState == FLY_TO_BOSS;
        if (normal) {
            m_fTimer -= dt;
            const engine::Vector3 target = MonsterTarget();
            if (m_fTimer > 0.0f) {
                EasedMoveTo(target);
            } else {
                SetPos(target);
                m_eGemState = TAKEN;
                // The boss shows the gems it carries itself.
                if (boss) SetRendererEnabled(false);
            }
        }
        if (boss) SetScale(m_fBasicScale * std::fmax(0.0f, m_fTimer) / timeFly);
        break;
    }
    case HIDE:
    case DESTROYED: break;
    case FLY_LIKE_COIN: {
        bool grown = false;
        if (notPaused && m_fTimer > 0.0f) {
            m_fTimer -= dt;
            if (m_fTimer <= 0.0f) {
                m_fTimer = 0.0f;
                grown = true;
            }
        }
        SetScale(m_fBasicScale * (1.0f - m_fTimer / timeIn));
        // Called after the scale is set, since it may send the gem home and reload m_fTimer. As
        // the timer then no longer counts this growth, it runs once per throw.
        if (grown) EvFlyLikeGemEndScaleIn();
        break;
    }
    }
}
