#include "towers/TowerBulletBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "monsters/Monster.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

namespace {
// Room for the list before it first grows (a busy stage holds a few hundred projectiles).
constexpr size_t kListReserve = 1024;
// How far ahead of the walk the list's projectiles are fetched.
constexpr size_t kPrefetchAhead = 4;
// A dry pool grows by this share of what it has made.
constexpr size_t kSpareShare = 4;
} // namespace

void TowerBulletBase::HookClock() {
    // The clock's lists are long (every monster and tower listens): during a raise they are
    // searched for the first projectile that joins, not for every one (the clock is cleared only
    // between raises).
    const bool raising = LogicManager::IsRaising();
    const unsigned long long raise = LogicManager::RaiseSerial();
    if (raising && s_bCheckedInRaise && raise == s_nHookCheckedAt) return;
    s_bCheckedInRaise = raising;
    s_nHookCheckedAt = raise;
    const engine::Callback<> update(&TowerBulletBase::TickAllUpdate);
    const engine::Callback<> late(&TowerBulletBase::TickAllLate);
    const engine::Callback<> draw(&TowerBulletBase::TickAllDraw);
    if (!LogicManager::EventLogicUpdate.Contains(update)) LogicManager::EventLogicUpdate += update;
    if (!LogicManager::EventLogicLateUpdate.Contains(late)) LogicManager::EventLogicLateUpdate += late;
    if (!LogicManager::EventLogicDraw.Contains(draw)) LogicManager::EventLogicDraw += draw;
}

void TowerBulletBase::Awake() {
    m_vPoolScale = transform()->localScale();
    Join();
}

void TowerBulletBase::Join() {
    HookClock();
    const unsigned long long joined = LogicManager::IsRaising() ? LogicManager::RaiseSerial() : 0;
    for (std::vector<Listed>& list : s_vBullets) {
        if (list.capacity() < kListReserve) list.reserve(kListReserve);
        list.push_back(Listed{this, m_nLife, joined});
    }
}

void TowerBulletBase::OnDestroy() {
    // The lists drop the entries on their next walks; they are cleared now, as the object will be
    // freed (an earlier life's entry may still be there too).
    for (std::vector<Listed>& list : s_vBullets)
        for (Listed& entry : list)
            if (entry.bullet == this) entry.bullet = nullptr;
    for (Lingering& entry : s_vLingering)
        if (entry.bullet == this) entry.bullet = nullptr;
    m_eBulletState = STATE_NOT_ACTIVE;
    if (m_pPool && m_pPool->made > 0) --m_pPool->made;
}

int TowerBulletBase::StageNow() { return s_pWalkLevel ? s_pWalkLevel->StageState() : Tower::StageState(); }

template <TowerBulletBase::ETick kTick>
void TowerBulletBase::TickAll() {
    const unsigned long long raise = LogicManager::RaiseSerial();
    s_pWalkLevel = Level::instance.Get();
    std::vector<Listed>& list = s_vBullets[static_cast<size_t>(kTick)];
    const size_t n = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // The projectiles lie apart in memory: ask for one a few places ahead while this one ticks.
        if (i + kPrefetchAhead < n)
            if (const TowerBulletBase* ahead = list[i + kPrefetchAhead].bullet) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->m_nLife);
            }
        const Listed entry = list[i];
        TowerBulletBase* bullet = entry.bullet;
        if (!bullet || bullet->m_nLife != entry.life || bullet->IsRemoved()) continue;
        bool takes = false;
        if constexpr (kTick == ETick::Update) takes = bullet->m_bUpdateTick;
        else if constexpr (kTick == ETick::Late) takes = bullet->m_bLateTick;
        else takes = bullet->m_bDrawTick;
        if (!takes) continue;
        list[kept++] = entry;
        if (entry.joinedRaise == raise) continue;
        if constexpr (kTick == ETick::Update) bullet->LogicUpdate();
        else if constexpr (kTick == ETick::Late) bullet->LogicLateUpdate();
        else bullet->LogicDraw();
    }
    // Projectiles that joined during this walk keep their place behind the others.
    for (size_t i = n; i < list.size(); ++i) list[kept++] = list[i];
    list.resize(kept);
    s_pWalkLevel = nullptr;
    if constexpr (kTick == ETick::Draw) TickLingering();
}

void TowerBulletBase::TickAllUpdate() { TickAll<ETick::Update>(); }

void TowerBulletBase::TickAllLate() { TickAll<ETick::Late>(); }

void TowerBulletBase::TickAllDraw() { TickAll<ETick::Draw>(); }

// ---- the pool ----

engine::Transform* TowerBulletBase::PoolHolder() {
    if (!s_PoolHolder) s_PoolHolder = engine::World::Current().CreateGameObject("BulletPool");
    return s_PoolHolder->transform();
}

engine::GameObject* TowerBulletBase::Take(const std::shared_ptr<engine::Template>& tmpl, const engine::Vector3& pos,
                                          engine::Transform* parent) {
    if (!tmpl) return nullptr;
    Pool& pool = s_mPools[tmpl->name()];
    {
        std::vector<engine::Handle<TowerBulletBase>>& free = pool.free;
        while (!free.empty()) {
            TowerBulletBase* bullet = free.back().Get();
            free.pop_back();
            if (!bullet || bullet->IsDestroying()) continue;
            ++bullet->m_nLife;
            engine::Transform* t = bullet->transform();
            // A tower whose list of children is full makes room for every shot the pool holds
            // now (at least twice its room, as the list would grow), so that its list grows once
            // for a fight's shots, not at each new high.
            if (parent && parent->ChildrenFull()) {
                const size_t has = static_cast<size_t>(parent->childCount());
                parent->ReserveChildren(std::max(2 * has, has + free.size() + 1));
            }
            t->SetParent(parent, false);
            t->SetPosition(pos);
            t->SetRotation(engine::Quaternion::Identity());
            t->SetLocalScale(bullet->m_vPoolScale);
            bullet->gameObject()->SetActive(true);
            bullet->OnReuse();
            bullet->Join();
            return bullet->gameObject();
        }
    }
    engine::GameObject* go =
        engine::World::Current().Instantiate(tmpl->name(), pos, engine::Quaternion::Identity(), parent);
    if (TowerBulletBase* bullet = go ? go->GetComponent<TowerBulletBase>() : nullptr) {
        bullet->EnterPool(pool);
        MakeSpares(tmpl->name(), pool);
    }
    return go;
}

void TowerBulletBase::MakeSpares(const std::string& name, Pool& pool) {
    const size_t spares = std::max(kMinSpares, pool.made / kSpareShare);
    pool.free.reserve(pool.made + spares);
    if (s_vLingering.capacity() < kListReserve) s_vLingering.reserve(kListReserve);
    engine::World& world = engine::World::Current();
    for (size_t i = 0; i < spares; ++i) {
        engine::GameObject* go =
            world.Instantiate(name, engine::Vector3(), engine::Quaternion::Identity(), PoolHolder());
        TowerBulletBase* bullet = go ? go->GetComponent<TowerBulletBase>() : nullptr;
        if (!bullet) {
            if (go) world.Destroy(go);
            return;
        }
        bullet->EnterPool(pool);
        // Never ticked: the list drops it before its first tick.
        bullet->m_eBulletState = STATE_NOT_ACTIVE;
        bullet->PrepareSpare();
        bullet->Park();
    }
}

void TowerBulletBase::EnterPool(Pool& pool) {
    m_pPool = &pool;
    ++pool.made;
}

size_t TowerBulletBase::NumPooled() {
    size_t n = 0;
    for (const auto& [name, pool] : s_mPools)
        for (const engine::Handle<TowerBulletBase>& h : pool.free) n += h.Get() ? 1 : 0;
    return n;
}

void TowerBulletBase::Release() {
    OnRelease();
    const float linger = LingerTime();
    transform()->SetParent(PoolHolder(), true);
    if (linger > 0.0f) s_vLingering.push_back(Lingering{this, m_nLife, linger});
    else Park();
}

void TowerBulletBase::Park() {
    OnPark();
    if (!m_pPool) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    gameObject()->SetActive(false);
    m_pPool->free.emplace_back(this);
}

void TowerBulletBase::TickLingering() {
    const float dt = engine::Time::deltaTime();
    size_t kept = 0;
    for (size_t i = 0; i < s_vLingering.size(); ++i) {
        Lingering entry = s_vLingering[i];
        TowerBulletBase* bullet = entry.bullet;
        if (!bullet) continue;
        // The projectile itself is read only when its time is up: one that goes meanwhile clears
        // its entry (OnDestroy, by the frame's end), and nothing else reuses it while it lingers.
        entry.timeLeft -= dt;
        if (!(entry.timeLeft <= 0.0f)) {
            s_vLingering[kept++] = entry;
            continue;
        }
        if (bullet->m_nLife != entry.life || bullet->IsDestroying()) continue;
        bullet->Park();
    }
    s_vLingering.resize(kept);
}

void TowerBulletBase::OnReuse() {
    m_bEnterHit = false;
    m_fBulletPower = 0.0f;
    m_vDir = engine::Vector3();
    m_vDestPos = engine::Vector3();
    m_vStartPos = engine::Vector3();
    m_COParentTower.Reset();
    m_eBulletState = STATE_MOVING;
    m_bVisible = true;
    m_fWaitTime = 0.0f;
}

void TowerBulletBase::LogicUpdate() {
    if (IsRemoved()) return;
    const int stage = StageNow();
    if (stage != Level::MODE_NORMAL && stage != Level::END_GAME) return;
    switch (m_eBulletState) {
    case STATE_MOVING: UpdateMoving(); break;
    case STATE_EXPLODING: UpdateExploding(); break;
    case STATE_NOT_ACTIVE: break;
    }
}

void TowerBulletBase::LogicLateUpdate() {
    if (IsRemoved()) return;
    if (StageNow() != Level::MODE_NORMAL) return;
    switch (m_eBulletState) {
    case STATE_MOVING: CheckHitMoving(); break;
    case STATE_EXPLODING: CheckHitExploding(); break;
    case STATE_NOT_ACTIVE: break;
    }
}

Tower* TowerBulletBase::COParentTower() const { return m_COParentTower.Get(); }

float TowerBulletBase::GetPower(Monster* /*monster*/) { return m_fBulletPower; }

void TowerBulletBase::CreditKill(Monster* monster) const {
    if (Tower* tower = m_COParentTower.Get(); tower && !tower->IsDestroying()) tower->EvKillMonster(monster);
}

void TowerBulletBase::EmitFx(FxManager::EFxId id, const engine::Vector3& pos) {
    if (id == FxManager::NONE) return;
    if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(id, pos);
}

void TowerBulletBase::PlaySound(SoundManager::ESoundID id) {
    if (id == SoundManager::SILENCE) return;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

engine::GameObject* TowerBulletBase::MakeChild(const std::shared_ptr<engine::Template>& tmpl,
                                               const engine::Vector3& pos, bool bNoRotation) {
    if (!tmpl) return nullptr;
    engine::World& world = engine::World::Current();
    engine::GameObject* go = bNoRotation
                                 ? world.Instantiate(tmpl->name(), pos, engine::Quaternion::Identity(), transform())
                                 : world.Instantiate(tmpl->name(), transform());
    if (go && !bNoRotation) go->transform()->SetPosition(pos);
    return go;
}

void TowerBulletBase::HitMonster(Monster* monster, bool /*bHitFirstTime*/) {
    if (!monster) return;
    if (monster->EvHitByBullet(m_fBulletPower)) CreditKill(monster);
}

float TowerBulletBase::InitBullet(TowerWeapon* /*weapon*/, Monster* /*monster*/, Tower* /*tower*/) { return 0.0f; }

float TowerBulletBase::InitBullet(TowerWeapon* /*weapon*/, const engine::Vector3& /*target*/, Tower* /*tower*/) {
    return 0.0f;
}

void TowerBulletBase::EvDestroy() {
    if (m_eBulletState == STATE_NOT_ACTIVE) return;
    m_eBulletState = STATE_NOT_ACTIVE;
    if (IsDestroying()) return;
    Release();
}

void TowerBulletBase::SetVisible(bool bVisible) {
    m_bVisible = bVisible;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(bVisible);
}
