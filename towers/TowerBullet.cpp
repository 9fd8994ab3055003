#include "towers/TowerBullet.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "monsters/Monster.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

namespace {

float HalfWidth(const engine::MeshRenderer* r) { return r ? r->halfWidth() : 0.0f; }

// Monsters a shot's lists hold before they first grow.
constexpr size_t kListRoom = 32;

} // namespace

float TowerBullet::HalfWidthCache::Get(const engine::Handle<engine::MeshRenderer>& handle, HalfWidthChain& chain) {
    const engine::MeshRenderer* renderer = handle.Get();
    if (!renderer) return 0.0f;
    // A live renderer's id is its handle's.
    const bool sameRenderer = handle.id() == m_RendererId;
    const engine::Mesh* mesh =
        sameRenderer && m_bPlain ? renderer->engine::MeshRenderer::drawMesh() : renderer->drawMesh();
    const engine::Bounds local = mesh ? mesh->bounds() : engine::Bounds();
    bool same = m_bValid && sameRenderer && local.center == m_vBoundsCenter && local.extents == m_vBoundsExtents;
    // The renderer's own transform, read from the renderer only when it is another one.
    const engine::Transform* own = sameRenderer ? m_pOwn : renderer->transform();
    // No rotation, scale or parent of the chain has been written since it was last found the same.
    if (same && own->shapeVersion() == m_nShapeVersion) return m_fValue;
    size_t n = 0;
    for (const engine::Transform* t = own; t && same; t = t->parent(), ++n) {
        if (n >= chain.n) {
            same = false;
            break;
        }
        const HalfWidthChain::Link& link = chain.links[n];
        // A transform whose version has not moved has kept itself and every ancestor as they were.
        if (t == link.transform && t->version() == link.version) {
            m_nShapeVersion = own->shapeVersion();
            return m_fValue;
        }
        same = t == link.transform && t->localRotation() == link.rotation && t->localScale() == link.scale;
    }
    if (same && n == chain.n) {
        m_nShapeVersion = own->shapeVersion();
        return m_fValue;
    }
    chain.n = 0;
    m_bValid = true;
    for (const engine::Transform* t = renderer->transform(); t; t = t->parent()) {
        if (chain.n == HalfWidthChain::kRoom) {
            m_bValid = false;
            break;
        }
        chain.links[chain.n++] = HalfWidthChain::Link{t, t->version(), t->localRotation(), t->localScale()};
    }
    m_RendererId = renderer->id();
    m_bPlain = typeid(*renderer) == typeid(engine::MeshRenderer);
    m_pOwn = own;
    m_nShapeVersion = own->shapeVersion();
    m_vBoundsCenter = local.center;
    m_vBoundsExtents = local.extents;
    m_fValue = HalfWidth(renderer);
    return m_fValue;
}

void TowerBullet::Describe(engine::TypeBuilder& b) {
    b.Field("FxFly", &TowerBullet::FxFly);
    b.Field("ObjMoving", &TowerBullet::ObjMoving);
    b.Field("ObjExploding", &TowerBullet::ObjExploding);
    b.Field("TimeExplosionScale", &TowerBullet::TimeExplosionScale);
    b.Field("ObjectTrail", &TowerBullet::ObjectTrail);
    b.Field("TrailLifeTime", &TowerBullet::TrailLifeTime);
    b.Field("_FxDie", &TowerBullet::_FxDie);
    b.Field("_PlayFxEnemyHit", &TowerBullet::_PlayFxEnemyHit);
}

void TowerBullet::Awake() {
    TowerBulletBase::Awake();
    if (s_vFound.capacity() < kListRoom) s_vFound.reserve(kListRoom);
    m_COTransform = transform();
    m_fTimeExplosionScaleSet = TimeExplosionScale;
    const Vector3 pos = m_COTransform->position();
    if (FxFly) {
        if (engine::GameObject* fx = MakeChild(FxFly, pos, true)) {
            m_GOFxFly = fx;
            for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
                m_FxFly.emplace_back(ps);
        }
    }
    if (!ObjMoving) {
        engine::Log::Error(std::string(kNoMovingObjectError) + " (" + gameObject()->name() + ")", gameObject());
        return;
    }
    if (engine::GameObject* moving = MakeChild(ObjMoving, pos, false)) {
        m_GOMovingObj = moving;
        m_COMeshObjMoving = moving->GetComponentInChildren<engine::MeshRenderer>(true);
    }
}

float TowerBullet::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    return InitBullet(weapon, monster ? monster->Position() : m_COTransform->position(), tower);
}

float TowerBullet::InitBullet(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    return InitBulletPoint(weapon, target, tower);
}

float TowerBullet::InitBulletPoint(TowerWeapon* weapon, const Vector3& target, Tower* tower) {
    m_COParentTower = tower;
    m_vDestPos = target;
    const Vector3 towerPos = tower ? tower->transform()->position() : m_COTransform->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    m_COTransform->SetPosition(m_vStartPos);
    const Vector3 d = m_vDestPos - m_vStartPos;
    m_vDir = d.normalized();
    if (weapon) {
        m_fBulletPower = weapon->WeaponMaxPower;
        m_fBulletSpeed = weapon->BulletSpeed;
        m_fBulletScaleRadius = weapon->BulletScaleRadius;
        m_fBulletActiveTime = weapon->BulletActiveTime;
        m_fSlow = weapon->Slow;
        m_fSlowTime = weapon->SlowTime;
    }
    if (ObjectTrail) {
        engine::GameObject* trail = TrailObject();
        engine::Transform* start = trail ? trail->transform()->Find(kTrailStartName) : nullptr;
        engine::Transform* end = start ? start->Find(kTrailEndName) : nullptr;
        if (!start || !end) {
            engine::Log::Error(std::string(kNoTrailEndsError) + " (" + ObjectTrail->name() + ")", gameObject());
        } else {
            m_GOStartTrail = start->gameObject();
            m_GOEndTrail = end->gameObject();
            m_TrailStart = start;
            m_TrailEnd = end;
            m_nTrailStartVersion = 0;
            start->SetRotation(engine::Quaternion::FromToRotation(Vector3(-1.0f, 0.0f, 0.0f), m_vDir));
            const Vector3 p(m_vStartPos.x, StageHeight::MaxY(), m_vStartPos.z);
            start->SetPosition(p);
            end->SetPosition(p);
        }
    }
    return d.magnitude();
}

engine::GameObject* TowerBullet::TrailObject() {
    engine::GameObject* trail = m_GOTrail.Get();
    if (trail || !ObjectTrail) return trail;
    // The trail's ends are placed in the world every tick, so it stands under the pool's holder,
    // which never moves, rather than under the shot: moving the shot moves no trail transform.
    trail = engine::World::Current().Instantiate(ObjectTrail->name(), PoolHolder());
    if (trail)
        for (engine::TrailRenderer* t : trail->GetComponentsInChildren<engine::TrailRenderer>(true))
            m_vTrailRenderers.emplace_back(t);
    m_GOTrail = trail;
    return trail;
}

engine::GameObject* TowerBullet::ExplosionObject() {
    engine::GameObject* boom = m_GOExplodingObj.Get();
    if (boom || !ObjExploding) return boom;
    boom = MakeChild(ObjExploding, m_COTransform->position(), false);
    m_GOExplodingObj = boom;
    return boom;
}

void TowerBullet::PrepareSpare() {
    TowerBulletBase::PrepareSpare();
    if (engine::GameObject* trail = TrailObject()) trail->SetActive(false);
    if (engine::GameObject* boom = ExplosionObject()) boom->SetActive(false);
}

void TowerBullet::OnPark() {
    TowerBulletBase::OnPark();
    if (engine::GameObject* trail = m_GOTrail.Get()) trail->SetActive(false);
}

void TowerBullet::OnDestroy() {
    TowerBulletBase::OnDestroy();
    // The trail stands outside the shot's object and goes with it.
    if (engine::GameObject* trail = m_GOTrail.Get(); trail && !trail->IsDestroying())
        engine::World::Current().Destroy(trail);
}

// ---- flight -------------------------------------------------------------------------------------

void TowerBullet::UpdateMoving() {
    const float step = m_fBulletSpeed * LogicManager::deltaTime();
    const Vector3 pos = m_COTransform->position();
    const float remaining = Vector3::Distance(pos, m_vDestPos);
    if (remaining > step) {
        m_COTransform->SetPosition(pos + m_vDir * step);
    } else {
        m_COTransform->SetPosition(m_vDestPos);
        m_bReachEndMoving = true;
    }
    UpdateTrail();
}

void TowerBullet::UpdateTrail() {
    engine::Transform* from = m_TrailStart.Get();
    engine::Transform* end = m_TrailEnd.Get();
    if (!from || !end) return;
    end->SetPosition(m_COTransform->position());
    // The start keeps the place it was given until something moves it or the trail's holder: only
    // then is it placed again (the same place gives the same local position).
    if (from->version() != m_nTrailStartVersion || !(m_vTrailStartAt == m_vStartPos)) {
        from->SetPosition(m_vStartPos);
        m_vTrailStartAt = m_vStartPos;
        m_nTrailStartVersion = from->version();
    }
    // The end's world position is worked out now, while the lines it reads are at hand, rather
    // than in the trail's step (it is kept until something moves, so the value is the same).
    (void)end->position();
}

void TowerBullet::CheckHitMoving() {
    // Without a flight object the shot has no flight radius and touches nothing on the way.
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (monsters && m_COMeshObjMoving) {
        // Only the monster furthest along is looked at: it shields the rest.
        if (Monster* first =
                monsters->GetFirstMonsterInRangeSorted(s_vFound, m_COTransform->position(), GetFlightRadius())) {
            OnHitMoving(first);
            return;
        }
    }
    if (!m_bReachEndMoving) return;
    if (m_fBulletActiveTime > 0.0f) {
        InitExplosion();
    } else {
        EndFlight();
        EvDestroy();
    }
}

void TowerBullet::OnHitMoving(Monster* monster) {
    const Tower* tower = m_COParentTower.Get();
    if (!monster || !tower || !tower->CheckTarget(*monster)) return;
    HitMonster(monster, m_fBulletActiveTime <= 0.0f);
    if (m_fBulletActiveTime > 0.0f) {
        m_COTransform->SetPosition(monster->Position());
        InitExplosion();
    } else {
        m_bIsKilled = true;
        EndFlight();
        EvDestroy();
    }
}

void TowerBullet::EndFlight() {
    EnableFxFly(false);
    m_bFxFlyLingers = true;
    if (ObjectTrail) {
        UpdateTrail();
        m_bTrailLingers = TrailLifeTime > 0.0f;
    }
    EmitFXDie();
}

float TowerBullet::LingerTime() const {
    float linger = 0.0f;
    if (m_GOFxFly && m_bFxFlyLingers)
        for (const engine::Handle<engine::ParticleSystem>& h : m_FxFly)
            if (const engine::ParticleSystem* ps = h.Get())
                linger = std::max({linger, ps->startLifetime.x, ps->startLifetime.y});
    if (m_GOTrail && m_bTrailLingers) linger = std::max(linger, TrailLifeTime);
    return linger;
}

void TowerBullet::OnRelease() {
    TowerBulletBase::OnRelease();
    // A removed shot hits nothing more.
    GiveBackHitList();
    if (engine::GameObject* moving = m_GOMovingObj.Get()) moving->SetActive(false);
    if (engine::GameObject* boom = m_GOExplodingObj.Get()) boom->SetActive(false);
    if (engine::GameObject* trail = m_GOTrail.Get(); trail && !m_bTrailLingers) trail->SetActive(false);
    if (engine::GameObject* fx = m_GOFxFly.Get(); fx && !m_bFxFlyLingers) fx->SetActive(false);
}

void TowerBullet::OnReuse() {
    TowerBulletBase::OnReuse();
    TimeExplosionScale = m_fTimeExplosionScaleSet;
    m_fBulletSpeed = 1.0f;
    m_fBulletScaleRadius = 1.0f;
    m_fBulletActiveTime = 1.0f;
    m_fSlow = 0.0f;
    m_fSlowTime = 0.0f;
    m_fDeltaScale = 0.0f;
    m_fCurrentScale = 1.0f;
    m_bIsKilled = false;
    m_bReachEndMoving = false;
    m_bFxFlyLingers = false;
    m_bTrailLingers = false;
    m_vBasicScale = Vector3();
    GiveBackHitList();
    if (engine::GameObject* moving = m_GOMovingObj.Get()) {
        moving->SetActive(true);
        moving->transform()->SetLocalPosition(Vector3());
    }
    if (engine::GameObject* fx = m_GOFxFly.Get()) {
        fx->SetActive(true);
        fx->transform()->SetLocalPosition(Vector3());
    }
    EnableFxFly(true);
    if (engine::GameObject* trail = m_GOTrail.Get()) {
        trail->SetActive(true);
        for (const engine::Handle<engine::TrailRenderer>& h : m_vTrailRenderers)
            if (engine::TrailRenderer* t = h.Get()) t->Clear();
    }
}

void TowerBullet::EnableFxFly(bool enable_fx) {
    for (const engine::Handle<engine::ParticleSystem>& h : m_FxFly)
        if (engine::ParticleSystem* ps = h.Get()) ps->SetEmissionEnabled(enable_fx);
}

void TowerBullet::EmitFXDie() { EmitFx(_FxDie, m_COTransform->position()); }

// ---- explosion ----------------------------------------------------------------------------------

void TowerBullet::InitExplosion() {
    // The flight object is put away (a pooled shot shows it again) and the explosion shown.
    if (engine::GameObject* moving = m_GOMovingObj.Get()) moving->SetActive(false);
    if (ObjExploding) {
        if (engine::GameObject* boom = ExplosionObject()) {
            boom->SetActive(true);
            boom->transform()->SetPosition(m_COTransform->position());
            m_COMeshObjExploding = boom->GetComponentInChildren<engine::MeshRenderer>(true);
        }
    } else {
        engine::Log::Error(std::string(kNoExplodingObjectError) + " (" + gameObject()->name() + ")", gameObject());
    }
    TakeHitList();
    m_eBulletState = STATE_EXPLODING;
    m_vBasicScale = m_COTransform->localScale();
    m_fBulletPower /= m_fBulletActiveTime;
    EndFlight();
    if (TimeExplosionScale > 0.0f) {
        m_fDeltaScale = (m_fBulletScaleRadius - m_fCurrentScale) / TimeExplosionScale;
    } else {
        m_COTransform->SetLocalScale(m_vBasicScale * m_fBulletScaleRadius);
    }
}

void TowerBullet::UpdateExploding() {
    const float dt = LogicManager::deltaTime();
    m_fBulletActiveTime -= dt;
    if (!(m_fBulletActiveTime > 0.0f)) return;
    if (TimeExplosionScale > 0.0f) {
        TimeExplosionScale -= dt;
        if (TimeExplosionScale > 0.0f) m_fCurrentScale += m_fDeltaScale * dt;
        else m_fCurrentScale = m_fBulletScaleRadius;
        m_COTransform->SetLocalScale(Vector3(m_fCurrentScale, m_fCurrentScale, m_fCurrentScale));
    }
}

template <typename Power>
void TowerBullet::Strike(Monster& monster, bool bHitFirstTime, Power&& power) {
    bool killed;
    if (bHitFirstTime) {
        if (_PlayFxEnemyHit) PlaySound(monster.sfxHit());
        killed = monster.EvHitByBullet(power(), m_fSlowTime, m_fSlow);
    } else {
        killed = monster.EvHitByBullet(power());
    }
    if (killed) CreditKill(&monster);
}

void TowerBullet::HitList::Fit() {
    const size_t need = std::max<size_t>(1, Monster::HitSerialsInUse());
    if (stamps.size() >= need) return;
    // Twice the room needed when it must grow, so a fight that makes a few more monsters does
    // not grow every list again.
    if (stamps.capacity() < need) {
        stamps.reserve(std::max(kHitRoom, 2 * need));
        bits.reserve((stamps.capacity() + 63) / 64);
    }
    stamps.resize(need, 0);
    bits.resize((need + 63) / 64, 0);
}

void TowerBullet::HitList::Empty() {
    if (used) std::fill(bits.begin(), bits.end(), uint64_t{0});
    used = false;
}

void TowerBullet::TakeHitList() {
    if (!m_Hits.stamps.empty()) return;
    if (!s_vSpareHits.empty()) {
        std::swap(m_Hits, s_vSpareHits.back());
        s_vSpareHits.pop_back();
        m_Hits.Fit();
        m_Hits.Began();
        return;
    }
    // The stack has room for every list there will be, so giving one back never allocates; it
    // grows by a few spares at a time, so a fight that stays as busy makes no more.
    if (s_vSpareHits.capacity() < kSpareHitsRoom) s_vSpareHits.reserve(kSpareHitsRoom);
    const size_t spares =
        std::min(std::max(kMinSpareHits, s_nHitListsMade / kSpareHitsShare), kSpareHitsRoom - s_vSpareHits.size());
    for (size_t i = 0; i < spares; ++i) {
        s_vSpareHits.emplace_back();
        s_vSpareHits.back().Fit();
    }
    s_nHitListsMade += spares + 1;
    m_Hits.Fit();
    m_Hits.Began();
}

void TowerBullet::GiveBackHitList() {
    m_Hits.Empty();
    m_nHits = 0;
    if (m_Hits.stamps.empty() || s_vSpareHits.size() == s_vSpareHits.capacity()) return;
    s_vSpareHits.push_back(std::move(m_Hits));
    m_Hits = HitList();
}

bool TowerBullet::NoteHit(Monster* monster) {
    if (!monster) return false;
    return NoteHit(monster->HitSerial(), monster->LifeStamp());
}

bool TowerBullet::NoteNewHit(uint32_t serial, uint32_t stamp) {
    if (m_Hits.stamps.empty()) TakeHitList();
    // A monster made since the list was taken.
    if (serial >= m_Hits.stamps.size()) m_Hits.Fit();
    uint64_t& word = m_Hits.bits[serial >> 6];
    const uint64_t bit = uint64_t{1} << (serial & 63u);
    uint32_t& seen = m_Hits.stamps[serial];
    if (word & bit) {
        // A monster holding the serial was hit: this one, unless its life is newer than the list.
        if (m_Hits.OlderThanList(stamp)) return false;
        // The same monster still (its object and life), or another one holding that serial now.
        if (seen == stamp) return false;
    }
    word |= bit;
    seen = stamp;
    m_Hits.used = true;
    ++m_nHits;
    return true;
}

void TowerBullet::CheckHitExploding() {
    if (!(m_fBulletActiveTime > 0.0f)) {
        EvDestroy();
        return;
    }
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    const float radius = GetExplosionRadius();
    std::vector<MonsterManager::CMonsterInReach>& inReach = s_vInReach;
    m_vHitCentre = m_COTransform->position();
    const unsigned long long copies = monsters->GetMonstersInRangeSortedCopies(inReach, m_vHitCentre, radius);
    // Nothing moves the explosion while it hits: its place and size hold for every blow of this tick.
    m_fHitRadius = radius;
    m_fHitPower = m_fBulletPower * LogicManager::deltaTime();
    m_bHitBoom = m_COMeshObjExploding.Get() != nullptr;
    // A tower is destroyed at the frame's end at the earliest, so it stands for the whole tick.
    m_pHitTower = m_COParentTower.Get();
    for (const MonsterManager::CMonsterInReach& found : inReach) {
        if (IsRemoved()) break;
        // The copies are the monsters' own values while the grid they come from stands (nothing
        // but the walk moves a monster); after a change of the active list the monsters are read.
        if (m_fHitRadius >= 0.0f && monsters->CopiesStand(copies)) {
            const MonsterManager::CMonsterCopy& c = *found.m_pCopy;
            HitFromCopy(c, NoteHit(c.serial, c.stamp));
            continue;
        }
        const bool first = NoteHit(found.m_COObj);
        OnHitExploding(found.m_COObj, first);
    }
    m_fHitRadius = -1.0f;
    m_pHitTower = nullptr;
    inReach.clear();
}

void TowerBullet::HitFromCopy(const MonsterManager::CMonsterCopy& copy, bool bHitFirstTime) {
    // OnHitExploding and GetPower, from the copy's colour, place and radius (the monster's own
    // while the copies stand), so a monster of another colour is not read at all.
    const Tower* tower = m_pHitTower;
    if (!tower || !tower->CheckTarget(static_cast<Monster::EMonsterType>(copy.type))) return;
    Strike(*copy.monster, bHitFirstTime, [&] {
        return m_eBulletState != STATE_EXPLODING ? m_fBulletPower
                                                 : TickPower(Vector3(copy.x, copy.y, copy.z), copy.radius);
    });
}

void TowerBullet::OnHitExploding(Monster* monster, bool bHitFirstTime) {
    const Tower* tower = m_fHitRadius >= 0.0f ? m_pHitTower : m_COParentTower.Get();
    if (monster && tower && tower->CheckTarget(*monster)) HitMonster(monster, bHitFirstTime);
}

void TowerBullet::HitMonster(Monster* monster, bool bHitFirstTime) {
    if (!monster) return;
    Strike(*monster, bHitFirstTime, [&] { return GetPower(monster); });
}

float TowerBullet::TickPower(const Vector3& at, float radius) const {
    // A blow of the tick being dealt, from the values the tick began with.
    if (!m_bHitBoom) return m_fHitPower;
    const float reach = m_fHitRadius + radius;
    if (!(reach > 0.0f)) return 0.0f;
    const float d = Vector3::Distance(m_vHitCentre, at);
    return m_fHitPower * std::max(0.0f, 1.0f - d / reach);
}

float TowerBullet::GetPower(Monster* monster) {
    if (m_eBulletState != STATE_EXPLODING) return m_fBulletPower;
    if (m_fHitRadius >= 0.0f && monster) return TickPower(monster->Position(), monster->Radius());
    const float dt = LogicManager::deltaTime();
    const engine::MeshRenderer* boom = m_COMeshObjExploding.Get();
    if (!boom || !monster) return m_fBulletPower * dt;
    const float reach = HalfWidth(boom) + monster->Radius();
    if (!(reach > 0.0f)) return 0.0f;
    const float d = Vector3::Distance(m_COTransform->position(), monster->Position());
    // The fall-off stops at the rim: nothing outside it heals.
    return m_fBulletPower * dt * std::max(0.0f, 1.0f - d / reach);
}

float TowerBullet::GetExplosionRadius() const { return m_ExplosionWidth.Get(m_COMeshObjExploding, m_ExplosionChain); }

float TowerBullet::GetFlightRadius() const { return m_FlightWidth.Get(m_COMeshObjMoving, m_FlightChain); }
