/*
 * Fires volleys of delayed bolts and steps an index along an arc of points above the tower. Awake
 * builds one arc per level, and a drop on a place turns the arcs from offsets into world
 * positions. Shoot only queues bolt records and restarts the reload. UpdateStateActive later runs
 * the delays down and lets CreateTeslaBullet pick a target for each due bolt. The volley's hit
 * list links these steps: Shoot empties it, and each bolt made adds its monster.
 */
#include "towers/TowerShootAll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "monsters/Monster.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

namespace {

// The arc anchors of each level, offsets from the tower.
const std::array<std::vector<Vector3>, Tower::kNumLevels> kAnchors = {{
    {Vector3(0.0f, 0.0f, 0.8924261f)},
    {Vector3(-0.38f, 0.0f, 0.8924261f), Vector3(0.48f, 0.0f, 0.8924261f)},
    {Vector3(-0.38f, 0.0f, 0.8924261f), Vector3(0.0f, 0.0f, 0.8924261f), Vector3(0.48f, 0.0f, 0.8924261f)},
    {Vector3(-0.53f, 0.0f, 0.8819349f), Vector3(-0.38f, 0.0f, 0.9847568f), Vector3(0.0f, 0.0f, 0.9847568f),
     Vector3(0.48f, 0.0f, 0.9847568f), Vector3(0.63f, 0.0f, 0.8819349f)},
}};

void PlayTowerSound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

} // namespace

void TowerShootAll::Describe(engine::TypeBuilder& b) {
    Tower::Describe(b);
    b.Field("_TeslaFxID", &TowerShootAll::_TeslaFxID);
    b.Field("_LaserOffset", &TowerShootAll::_LaserOffset);
    b.Field("_LaserDelay", &TowerShootAll::_LaserDelay);
    b.Field("_NumMonstersShoot", &TowerShootAll::_NumMonstersShoot);
}

void TowerShootAll::Awake() {
    Tower::Awake();
    if (!IsValid()) return;
    // Shoot indexes this list by level without a further check, so it must hold exactly one entry
    // per level from here on. Missing entries become 0 and extra ones are cut off.
    if (_NumMonstersShoot.size() != static_cast<size_t>(kNumLevels)) {
        engine::Log::Error("TowerShootAll: \"" + gameObject()->name() + "\" gives _NumMonstersShoot " +
                               std::to_string(_NumMonstersShoot.size()) + " entries, not one for each of the " +
                               std::to_string(kNumLevels) + " levels; missing levels shoot no bolt",
                           gameObject());
        _NumMonstersShoot.resize(static_cast<size_t>(kNumLevels), 0);
    }
    for (int level = 0; level < kNumLevels; ++level) {
        m_vFxPos[static_cast<size_t>(level)] = kAnchors[static_cast<size_t>(level)];
        InitTeslaFxPos(m_vTeslaFxPos[static_cast<size_t>(level)], m_vFxPos[static_cast<size_t>(level)]);
    }
    m_COTransform = transform();
}

// Spreads the points evenly along the straight line from the first to the last anchor and lifts
// them in z by half a sine wave; anchors in between are ignored. With end anchors at x -0.38 and
// 0.48 the length is 0.86 and the step 0.086, so point 5 lies at x 0.05 with the full lift of 0.2.
// Point 9 stops one step short of the last anchor.
void TowerShootAll::InitTeslaFxPos(std::array<Vector3, m_nNumTeslaPos>& posFx, const std::vector<Vector3>& pos) {
    if (pos.empty()) return;
    // A single anchor gives no direction to normalize, so all the points coincide with it.
    if (pos.size() == 1) {
        posFx.fill(pos.front());
        return;
    }
    Vector3 d = pos.back() - pos.front();
    const float length = d.magnitude();
    d = d.normalized();
    const float step = length / static_cast<float>(m_nNumTeslaPos);
    for (int j = 0; j < m_nNumTeslaPos; ++j)
        posFx[static_cast<size_t>(j)] = pos.front() + d * (step * static_cast<float>(j)) +
                                        Vector3(0.0f, 0.0f, kArcBulge) * std::sin(static_cast<float>(j) * kArcStep);
}

// Clamped because the result indexes the per-level arrays directly.
int TowerShootAll::Level() const { return std::clamp(TowerUpgrade(), 0, m_nMaxTowerUpgrade); }

const std::array<Vector3, TowerShootAll::m_nNumTeslaPos>& TowerShootAll::TeslaFxPos(int level) const {
    return m_vTeslaFxPos[static_cast<size_t>(std::clamp(level, 0, m_nMaxTowerUpgrade))];
}

void TowerShootAll::OnDropTower(bool bTakeTowerCost) {
    Tower::OnDropTower(bTakeTowerCost);
    // If the base drop leaves the tower being destroyed, without a place or still dragged, the
    // arcs stay relative. The shift below is added in place, so it must follow a drop that has
    // really settled the position.
    if (IsDestroying() || !COClosestTowerPlace() || IsDraging()) return;
    const Vector3 pos = m_COTransform->position();
    for (auto& arc : m_vTeslaFxPos)
        for (Vector3& p : arc) p += pos;
}

void TowerShootAll::Shoot() {
    const TowerAnimation* anim = m_COTowerAnim.Get();
    if ((anim && anim->isUpgrading()) || !IsActive()) return;
    TowerRange* disc = m_COTowerRange.Get();
    const MonsterManager* monsters = MonsterManager::instance.Get();
    // Leaving here keeps the ready flags set, so the disc can ask again on a later tick, and keeps
    // the hit list of the earlier volley.
    if (!disc || !monsters || !monsters->IstMonsterInRange(disc->Position(), disc->Range(), this)) return;
    m_vHitByTesla.clear();
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (!IsDraging() && weapon) {
        const int level = Level();
        const int n = _NumMonstersShoot[static_cast<size_t>(level)];
        const Vector3& at = m_vTeslaFxPos[static_cast<size_t>(level)][kBoltArcPoint];
        // Counting from 1 makes the bolts alternate sides and move outwards. With ShootOffset.x 0
        // and _LaserOffset 0.05, three bolts start at -0.05, 0.10 and -0.15.
        for (int k = 1; k <= n; ++k) {
            const float sign = (k % 2 == 0) ? 1.0f : -1.0f;
            const float offset = weapon->ShootOffset.x + sign * static_cast<float>(k) * _LaserOffset;
            // The arc point and offset are copied into the record now, so a level-up during the
            // delay does not move a pending bolt, although the bolt will use the weapon and range
            // current when it falls due.
            CreateWaitingTeslaBullet(at, offset, static_cast<float>(k) * _LaserDelay);
        }
    }
    disc->SetReadyToShoot(false);
    if (weapon) weapon->SetReadyToShoot(false);
    EmitFXShootWithWait();
    PlayTowerSound(SfxShoot);
    if (TowerAnimation* body = m_COTowerAnim.Get()) body->onShoot();
}

// Takes one record off the spare list for each one queued, so the two lists together do not grow
// while spares remain.
void TowerShootAll::CreateWaitingTeslaBullet(const Vector3& vPos, float fOffsetX, float delay) {
    WaitingTeslaBullet record{delay, fOffsetX, vPos};
    if (!m_vWatingNotActiveTesla.empty()) m_vWatingNotActiveTesla.erase(m_vWatingNotActiveTesla.begin());
    m_vWatingActiveTesla.push_back(record);
}

void TowerShootAll::UpdateStateActive() {
    DrawFxTesla();
    const float dt = LogicManager::deltaTime();
    // Walking backwards means an erase shifts only records already visited. When several bolts
    // fall due in one tick, the one queued last chooses first and so gets the monster furthest
    // along.
    for (size_t i = m_vWatingActiveTesla.size(); i-- > 0;) {
        if (i >= m_vWatingActiveTesla.size()) continue;
        m_vWatingActiveTesla[i].m_fWaitingTime -= dt;
        if (m_vWatingActiveTesla[i].m_fWaitingTime > 0.0f) continue;
        // The record is copied and removed before the bolt is made, so the queue is consistent if
        // making the bolt changes it; the size test above covers a queue that has shrunk.
        const WaitingTeslaBullet record = m_vWatingActiveTesla[i];
        m_vWatingActiveTesla.erase(m_vWatingActiveTesla.begin() + static_cast<long>(i));
        m_vWatingNotActiveTesla.push_back(record);
        CreateTeslaBullet(record.m_vPos, record.m_fOffset);
        if (IsDestroying()) return;
    }
}

bool TowerShootAll::HitThisVolley(const Monster* monster) const {
    return std::any_of(m_vHitByTesla.begin(), m_vHitByTesla.end(),
                       [monster](const MonsterRef& m) { return m.Get() == monster; });
}

// Gives up quietly when no unhit monster is left in range. The target is added to the hit list
// only after a bolt was really made, so a failed creation leaves that monster open to the next
// bolt.
void TowerShootAll::CreateTeslaBullet(const Vector3& vPos, float fOffsetX) {
    const MonsterManager* monsters = MonsterManager::instance.Get();
    const TowerRange* disc = m_COTowerRange.Get();
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (!monsters || !disc || !weapon || !weapon->Bullet) return;
    monsters->GetMonstersInRangeSorted(m_vColliders, disc->Position(), disc->Range(), this);
    Monster* target = nullptr;
    for (const MonsterManager::CMonsterDistPair& pair : m_vColliders)
        if (pair.m_COObj && !HitThisVolley(pair.m_COObj)) {
            target = pair.m_COObj;
            break;
        }
    m_vColliders.clear();
    if (!target) return;
    engine::GameObject* go = TowerBulletBase::Take(weapon->Bullet, vPos, m_COTransform);
    if (!go) return;
    TowerBulletBase* bolt = go->GetComponent<TowerBulletBase>();
    if (!bolt) {
        engine::Log::Error("TowerShootAll: the projectile \"" + weapon->Bullet->name() + "\" has no TowerBulletBase",
                           go);
        return;
    }
    // InitBullet takes no offset argument, so the bolt's own offset is lent to the weapon for the
    // call. It must be put back, because Shoot uses ShootOffset.x as the base of the next volley
    // and the offsets would otherwise add up.
    const float saved = weapon->ShootOffset.x;
    weapon->ShootOffset.x = fOffsetX;
    bolt->InitBullet(weapon, target, this);
    weapon->ShootOffset.x = saved;
    m_vHitByTesla.emplace_back(target);
}

// At most one step is made per call, and time beyond the step is dropped. The timer starts at 1,
// so the first step comes after a second.
void TowerShootAll::DrawFxTesla() {
    m_fTimer -= LogicManager::deltaTime();
    if (m_fTimer > 0.0f) return;
    m_fTimer = kFxStepTime;
    if (Level() < 1) return;
    m_nFxPos += m_nFxDir;
    if (m_nFxPos >= m_nNumTeslaPos) {
        // Turns round without showing an end point twice: from 9 going up, the index reaches 10
        // and is set to 8 with direction -1; from 0 going down, it reaches -1 and is set to 1.
        m_nFxPos = m_nNumTeslaPos - 1 - m_nFxDir;
        m_nFxDir = -m_nFxDir;
    } else if (m_nFxPos < 0) {
        m_nFxPos = 1;
        m_nFxDir = -m_nFxDir;
    }
}
