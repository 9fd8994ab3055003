/*
 * Runs a tower from the drag over the stage through building, firing, levelling up and sale, and
 * saves and restores it. Trigger contacts during the drag pick the nearest place, and OnDropTower
 * settles the tower there or destroys it. From then on LogicUpdate acts on the state in
 * m_PrivateData: under construction, active or upgrading. MakeLevelObjects replaces body and
 * weapon when the level changes, so both are held by handles and fetched at each use, and whatever
 * depends on them (range, firing bars, the generals' factors) must be set again afterwards.
 */
#include "towers/Tower.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/GubboPrefs.h"
#include "gui/GUIMenuTowerSelect.h"
#include "monsters/Monster.h"
#include "services/KWAchievements.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/StageHeight.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerGeneral.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

namespace {

constexpr const char* kUpgradeDataError = "Nie sa uzupenione pola dotyczace Upgrade w Tower";
constexpr const char* kTypeError = "Typ nie jest obslugiwany !!!!";

void PlaySound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

void EmitFx(FxManager::EFxId id, const engine::Vector3& pos) {
    if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(id, pos);
}

// A general's factor of 0 would wipe the value it multiplies (and divide by zero on removal); it
// counts as 1 (the general reports it when it wakes).
float Factor(float f) { return f != 0.0f ? f : 1.0f; }

// True when the list has at least kNumLevels entries and the first kNumLevels are all set. Further
// entries are neither needed nor looked at.
bool AllSet(const std::vector<std::shared_ptr<engine::Template>>& list) {
    if (list.size() < static_cast<size_t>(Tower::kNumLevels)) return false;
    for (int i = 0; i < Tower::kNumLevels; ++i)
        if (!list[static_cast<size_t>(i)]) return false;
    return true;
}

float Distance(const engine::GameObject& a, const engine::GameObject& b) {
    return engine::Vector3::Distance(a.transform()->position(), b.transform()->position());
}

} // namespace

// ---- data ----

void Tower::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    // Save writes this record and Load takes one back, so a member needs a line here to be part of
    // it.
    b.Field("m_bIsDraging", &PrivateData::m_bIsDraging);
    b.Field("m_nTowerUpgrade", &PrivateData::m_nTowerUpgrade);
    b.Field("m_nMonstersKilled", &PrivateData::m_nMonstersKilled);
    b.Field("m_nMonstersKillToUpgrade", &PrivateData::m_nMonstersKillToUpgrade);
    b.Field("m_nTotalCost", &PrivateData::m_nTotalCost);
    b.Field("m_nTowerID", &PrivateData::m_nTowerID);
    b.Field("m_fTimeToShoot", &PrivateData::m_fTimeToShoot);
    b.Field("m_fTimeToUpgrade", &PrivateData::m_fTimeToUpgrade);
    b.Field("m_strPrefabName", &PrivateData::m_strPrefabName);
    b.Field("m_strClosestPlaceName", &PrivateData::m_strClosestPlaceName);
    b.Field("m_vOffsetUnderConstraction", &PrivateData::m_vOffsetUnderConstraction);
    b.Field("m_vPosition", &PrivateData::m_vPosition);
    b.Field("m_eTowerState", &PrivateData::m_eTowerState);
}

void Tower::Describe(engine::TypeBuilder& b) {
    b.Field("_TowerRangeActive", &Tower::_TowerRangeActive);
    b.Field("_TowerRangeNotActive", &Tower::_TowerRangeNotActive);
    b.Field("m_eTowerType", &Tower::m_eTowerType);
    b.Field("_WaitTimeToCreateBullet", &Tower::_WaitTimeToCreateBullet);
    b.Field("_WaitTimeToCreateShootFx", &Tower::_WaitTimeToCreateShootFx);
    b.Field("TowerCost", &Tower::TowerCost);
    b.Field("Tower_Weapon", &Tower::Tower_Weapon);
    b.Field("Tower_Vectors", &Tower::Tower_Vectors);
    b.Field("SfxDrop", &Tower::SfxDrop);
    b.Field("SfxShoot", &Tower::SfxShoot);
    b.Field("_SfxUpgrade", &Tower::_SfxUpgrade);
    b.Field("_ObjUnderConstraction", &Tower::_ObjUnderConstraction);
    b.Field("_FxUnderConstraction", &Tower::_FxUnderConstraction);
    b.Field("_AnimSpeedUnderConstraction", &Tower::_AnimSpeedUnderConstraction);
    b.Field("_UpgradeTime", &Tower::_UpgradeTime);
    b.Field("_Order", &Tower::_Order);
    b.Field("_OrderLocalPos", &Tower::_OrderLocalPos);
    b.Field("_DrawGizmos", &Tower::_DrawGizmos);
    b.Message("KillYourself", &Tower::KillYourself);
    b.Message("OnDropTower", &Tower::OnDropTowerMessage);
    b.Message("OnClick", &Tower::OnClick);
}

void Tower::ClearEvents() {
    EventTowerKilledMonster.Clear();
    EventTowerUpgrade.Clear();
}

// Without a Level the stage counts as normal, so a tower still builds and fires.
int Tower::StageState() {
    if (const Level* level = Level::instance.Get()) return level->StageState();
    return Level::MODE_NORMAL;
}

// ---- engine calls ----

void Tower::Awake() {
    m_COTransform = transform();
    // MakeLevelObjects indexes both template lists by level and follows the pointers without a
    // test of its own, so incomplete data has to be stopped here.
    if (TowerCost.size() < static_cast<size_t>(kNumLevels) || !AllSet(Tower_Weapon) || !AllSet(Tower_Vectors)) {
        engine::Log::Error(std::string(kUpgradeDataError) + ": the template of \"" + gameObject()->name() +
                               "\" needs TowerCost, Tower_Weapon and Tower_Vectors for each of the " +
                               std::to_string(kNumLevels) + " levels; the tower is not made",
                           gameObject());
        // Start, LogicUpdate, UpgradeTower and OnDropTower look at this flag, so the rejected
        // tower does nothing if one of them is still called on it.
        m_bDataValid = false;
        SetEnabled(false);
        engine::World::Current().Destroy(gameObject());
        return;
    }
    m_COTowerRange = _TowerRangeActive;
    m_COTowerRangeRed = _TowerRangeNotActive;
}

void Tower::Start() {
    if (!m_bDataValid) return;
    // InitStart sets the total cost and the kills left from the level alone, which would overwrite
    // the values Load has restored.
    if (!m_bTowerLoaded) InitStart();
    SubscribeLogic();
}

// KillYourself has already unsubscribed through EvDestroyed. This covers a tower whose object is
// destroyed in another way, whose callback would otherwise stay in the event with a dead target.
void Tower::OnDestroy() { UnsubscribeLogic(); }

void Tower::SubscribeLogic() { LogicManager::EventLogicUpdate += engine::Callback<>(this, &Tower::LogicUpdate); }

void Tower::UnsubscribeLogic() { LogicManager::EventLogicUpdate -= engine::Callback<>(this, &Tower::LogicUpdate); }

// ---- set-up ----

int Tower::CostAt(int level) const {
    // A level outside the table costs 0, so callers can ask without checking the range first.
    if (level < 0 || level >= static_cast<int>(TowerCost.size())) return 0;
    return TowerCost[static_cast<size_t>(level)];
}

// Swaps body and weapon for those of the current level. The new weapon has its template's values,
// so factors multiplied into the old one by EvMetGeneral are gone, and the new body's firing bars
// have not been through InitFiringBars. Callers have to restore both.
void Tower::MakeLevelObjects() {
    const int level = std::clamp(m_PrivateData.m_nTowerUpgrade, 0, m_nMaxTowerUpgrade);
    engine::World& world = engine::World::Current();
    // The medals ride on the body; they stay with the tower while the body is replaced.
    if (engine::GameObject* medals = m_GOMedals.Get()) medals->transform()->SetParent(m_COTransform, true);
    if (engine::GameObject* body = m_GOTower.Get()) world.Destroy(body);
    if (engine::GameObject* weapon = m_GOCurrentWeapon.Get()) world.Destroy(weapon);
    // The handles are emptied at once, so that if a template below cannot be made the tower reads
    // as having no body or weapon, and not as still having the old one.
    m_GOTower.Reset();
    m_COTowerAnim.Reset();
    m_GOCurrentWeapon.Reset();
    m_COCurrentWeapon.Reset();

    const engine::Vector3 pos = m_COTransform->position();
    if (engine::GameObject* body =
            world.Instantiate(Tower_Vectors[static_cast<size_t>(level)]->name(), m_COTransform)) {
        // The body is put at the tower's own position, whatever offset its template has.
        body->transform()->SetPosition(pos);
        m_GOTower = body;
        m_COTowerAnim = body->GetComponentInChildren<TowerAnimation>(true);
    }
    if (engine::GameObject* weapon = world.Instantiate(Tower_Weapon[static_cast<size_t>(level)]->name(), pos,
                                                       engine::Quaternion::Identity(), m_COTransform)) {
        m_GOCurrentWeapon = weapon;
        m_COCurrentWeapon = weapon->GetComponent<TowerWeapon>();
        if (!m_COCurrentWeapon)
            engine::Log::Error("Tower: the weapon template \"" + Tower_Weapon[static_cast<size_t>(level)]->name() +
                                   "\" of " + gameObject()->name() + " has no TowerWeapon; the tower cannot shoot",
                               gameObject());
    }
}

// The bars belong to the TowerAnimation of the body, so this has to run again after each
// MakeLevelObjects.
void Tower::InitFiringBars() {
    if (TowerAnimation* anim = m_COTowerAnim.Get())
        for (FiringBar& bar : anim->_FiringBar) bar.Init();
}

// First set-up of a tower that does not come from a save. MakeLevelObjects has to come first: the
// range is read from the weapon it makes and the bars from the body it makes.
void Tower::InitStart() {
    if (TowerRange* red = m_COTowerRangeRed.Get()) red->SetEnabled(false);
    MakeLevelObjects();
    const int level = std::clamp(m_PrivateData.m_nTowerUpgrade, 0, m_nMaxTowerUpgrade);
    // The total starts at the cost of the starting level, and GainLevel adds each further one.
    // With costs of 100 and 150 a tower raised once from level 0 stands at 250.
    m_PrivateData.m_nTotalCost = CostAt(level);
    m_PrivateData.m_nMonstersKillToUpgrade = m_tMonstersKillToupgrade[static_cast<size_t>(level)];
    InitFiringBars();
    const float range = WeaponRange();
    if (TowerRange* active = m_COTowerRange.Get()) {
        // A new tower begins with the red disc shown and the active one hidden, as no place has
        // been found yet. UpdateVisibleRange swaps them over a free place.
        active->SetVisible(false);
        active->InitRange(range);
    }
    if (TowerRange* red = m_COTowerRangeRed.Get()) {
        red->InitRange(range);
        red->SetVisible(true);
    }
    // Trigger contacts reach a new object before it starts: a place found already shows its disc.
    if (IsDraging() && m_COClosestTowerPlace) UpdateVisibleRange();
}

// ---- the logic tick ----

void Tower::LogicUpdate() {
    if (IsDestroying() || !m_bDataValid) return;
    const int stage = StageState();
    // The state is read once, before the switch. A tower whose upgrade or construction ends in
    // this tick therefore gets its first active update in the next one.
    const ETowerState state = m_PrivateData.m_eTowerState;
    if (stage == Level::MODE_NORMAL) {
        switch (state) {
        case TOWER_UNDER_CONSTACTION: UpdateStateUnderConstraction(); return;
        case TOWER_ACTIVE: UpdateStateActive(); break;
        case TOWER_UPGRADING: UpdateUnderUpgrade(); break;
        }
        // The animation is fetched only after the switch because UpdateUnderUpgrade may just have
        // replaced the body. A tower under construction has returned before this point, so its
        // hidden body does not animate.
        if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->UpdateLogic();
    } else if (stage == Level::END_GAME) {
        if (state == TOWER_UNDER_CONSTACTION) UpdateStateUnderConstraction();
        else if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->UpdateLogic();
    }
}

void Tower::UpdateStateActive() {
    const float dt = LogicManager::deltaTime();
    // Walked from the back so that an erase does not move entries still to be visited. The range
    // check inside covers a list that became shorter while CreateBullet ran.
    for (size_t i = m_vWaitingBullets.size(); i-- > 0;) {
        if (i >= m_vWaitingBullets.size()) continue;
        m_vWaitingBullets[i].m_fWaitTime -= dt;
        if (m_vWaitingBullets[i].m_fWaitTime <= 0.0f) {
            // The entry is removed before the shot is made, so it is fired once, and nothing
            // CreateBullet sets off can find it still waiting.
            m_vWaitingBullets.erase(m_vWaitingBullets.begin() + static_cast<long>(i));
            CreateBullet();
        }
    }
    if (TowerAnimation* anim = m_COTowerAnim.Get())
        for (FiringBar& bar : anim->_FiringBar) bar.UpdateOffset(m_COCurrentWeapon.Get());
}

void Tower::UpdateUnderUpgrade() {
    m_PrivateData.m_fTimeToUpgrade += LogicManager::deltaTime();
    if (m_PrivateData.m_fTimeToUpgrade < _UpgradeTime) return;
    m_PrivateData.m_fTimeToUpgrade = 0.0f;
    // The state has to leave TOWER_UPGRADING before the call below, since UpgradeTower turns down
    // a tower that is still upgrading.
    m_PrivateData.m_eTowerState = TOWER_ACTIVE;
    UpgradeTower(true);
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->onUnselectTower(this);
    if (TowerRange* disc = m_COTowerRange.Get()) disc->FadeInOut();
    PlaySound(_SfxUpgrade);
}

// ---- construction ----

void Tower::UpdateStateUnderConstraction() {
    // The site is only set up by OnDropTower, so a tower still in the player's hand must not count
    // as built.
    if (IsDraging()) return;
    if (!m_AnimUnderConstraction) {
        FinishConstruction(true);
        return;
    }
    if (StepConstructionAnim()) FinishConstruction(true);
}

// Advances the site by one logic step and returns true when it is finished. Each full play of the
// clip moves the texture one frame along x; the build ends when the offset reaches 1. With a step
// of 0.25 from 0, for example, three plays show 0.25, 0.5 and 0.75, and the fourth ends it.
bool Tower::StepConstructionAnim() {
    engine::Animation* anim = m_AnimUnderConstraction.Get();
    engine::AnimationState* idle = anim ? anim->GetState(kConstructionClip) : nullptr;
    if (idle) idle->SetTime(idle->time() + LogicManager::deltaTime() * _AnimSpeedUnderConstraction);
    // A clip of no length (or none) counts as played through at every step.
    if (idle && idle->length() > 0.0f && idle->normalizedTime() < 1.0f) return false;
    // The offset lives in the saved record, so a tower loaded in the middle of its construction
    // carries on from the frame it had reached.
    engine::Vector2& offset = m_PrivateData.m_vOffsetUnderConstraction;
    offset.x += kConstructionFrameStep;
    if (offset.x < 1.0f) {
        if (m_COMaterialBorn) m_COMaterialBorn->SetMainTextureOffset(offset);
        if (idle) idle->SetTime(0.0f);
        return false;
    }
    return true;
}

// The common end of every construction, with or without a site. The order counts at the close: the
// firing bars are switched on first, then GameStatusTowerSleep may send the tower to sleep and
// switch them off again when it has no monsters to shoot at.
void Tower::FinishConstruction(bool bEmitFx) {
    if (bEmitFx) EmitFx(_FxUnderConstraction, m_COTransform->position());
    InitAnimUnderConstraction(false);
    m_PrivateData.m_eTowerState = TOWER_ACTIVE;
    if (TowerRange* disc = m_COTowerRange.Get()) disc->FadeInOut();
    PlaySound(SoundManager::TOWER_BORN);
    // Generals met during construction have left their medals hidden, because EvMetGeneral shows
    // them only on an active tower.
    if (m_nNumMetGenerals > 0) ShowMedals(true);
    if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->SetLidVisible(false);
    SetActiveFiringBar(true);
    GameStatusTowerSleep();
}

// With true sets up the construction site and hides the body; with false removes the site and
// shows the body again. FinishConstruction calls it with false, and the paths here that call
// FinishConstruction do so only for true, so the two cannot call each other endlessly.
void Tower::InitAnimUnderConstraction(bool bCreate) {
    if (!_ObjUnderConstraction) {
        // No site: the tower is built at once, through the same end as a normal build.
        if (bCreate && !IsActive()) FinishConstruction(false);
        return;
    }
    // The body is hidden while the site stands.
    if (engine::GameObject* body = m_GOTower.Get())
        for (engine::MeshRenderer* r : body->GetComponentsInChildren<engine::MeshRenderer>(true))
            r->SetEnabled(!bCreate);
    if (!bCreate) {
        if (engine::GameObject* site = m_GOUnderConstraction.Get()) engine::World::Current().Destroy(site);
        m_GOUnderConstraction.Reset();
        m_AnimUnderConstraction.Reset();
        m_SkmUnderConstraction.Reset();
        m_COMaterialBorn.reset();
        return;
    }
    // A site that already stands is kept, so a second call does not build another on top.
    if (m_GOUnderConstraction) return;
    engine::GameObject* site = engine::World::Current().Instantiate(_ObjUnderConstraction->name(), m_COTransform);
    if (!site) {
        // The site's template cannot be made: the tower is built at once.
        FinishConstruction(false);
        return;
    }
    m_GOUnderConstraction = site;
    engine::Transform* first = site->transform()->childCount() > 0 ? site->transform()->GetChild(0) : nullptr;
    engine::Animation* anim = first ? first->gameObject()->GetComponent<engine::Animation>() : nullptr;
    if (anim) {
        m_AnimUnderConstraction = anim;
        if (engine::AnimationState* idle = anim->GetState(kConstructionClip)) {
            // The clip's own speed is 0 because StepConstructionAnim moves its time by the logic
            // step. ClampForever holds it at its end, so that a normalized time of 1 can be seen
            // and the clip does not wrap round.
            idle->SetSpeed(0.0f);
            idle->SetWrapMode(engine::WrapMode::ClampForever);
            anim->Play(kConstructionClip);
        } else {
            engine::Log::Error("Tower: the construction site \"" + _ObjUnderConstraction->name() + "\" of " +
                                   gameObject()->name() + " has no clip \"" + kConstructionClip +
                                   "\"; each logic step counts as one play",
                               gameObject());
        }
    } else {
        engine::Log::Error("NIe ma m_AnimUnderConstraction", gameObject());
    }
    engine::MeshRenderer* skin = site->GetComponentInChildren<engine::MeshRenderer>(true);
    if (skin) {
        m_SkmUnderConstraction = skin;
        m_COMaterialBorn = skin->material();
        // The frame rows are addressed with offsets below 0 (-0.25 red, -0.5 blue): the sheet wraps.
        if (const std::shared_ptr<engine::Texture>& sheet = m_COMaterialBorn->mainTexture())
            sheet->wrapMode = engine::TextureWrapMode::Repeat;
    } else {
        engine::Log::Error("NIe ma m_SkmUnderConstraction", gameObject());
    }
    engine::Vector2& offset = m_PrivateData.m_vOffsetUnderConstraction;
    // The row of the sheet goes by tower colour, and x keeps its value, which may come from a
    // save. Other tower types leave the material's offset as it is until the first frame step.
    if (m_eTowerType == TOWER_RED || m_eTowerType == TOWER_BLUE) {
        offset.y = m_eTowerType == TOWER_RED ? kConstructionRowRed : kConstructionRowBlue;
        if (m_COMaterialBorn) m_COMaterialBorn->SetMainTextureOffset(offset);
    }
}

// ---- firing and levels ----

bool Tower::CanShoot() const {
    const TowerAnimation* anim = m_COTowerAnim.Get();
    if (anim && anim->isUpgrading()) return false;
    return IsActive();
}

// Starts a shot: the weapon and disc are no longer ready, the body plays its shot, and the
// projectile follows after _WaitTimeToCreateBullet. The stored target stays empty because
// CreateBullet picks the monster only when the wait is over.
void Tower::Shoot() {
    if (TowerRange* disc = m_COTowerRange.Get()) disc->SetReadyToShoot(false);
    if (TowerWeapon* weapon = m_COCurrentWeapon.Get()) weapon->SetReadyToShoot(false);
    if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->onShoot();
    m_vWaitingBullets.push_back(BulletData{_WaitTimeToCreateBullet, engine::Vector3()});
}

// Like Shoot, but aimed at a point: the monster's position is taken now and kept through the wait,
// so the shot goes to where the monster was. Without a monster in range nothing changes, and the
// weapon stays ready.
void Tower::QueueAimedShot() {
    const MonsterManager* monsters = MonsterManager::instance.Get();
    TowerRange* disc = m_COTowerRange.Get();
    Monster* target =
        monsters && disc ? monsters->GetMonsterInRangeClosestToEndPath(disc->Position(), disc->Range(), this) : nullptr;
    if (!target) return;
    disc->SetReadyToShoot(false);
    if (TowerWeapon* weapon = m_COCurrentWeapon.Get()) weapon->SetReadyToShoot(false);
    if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->onShoot();
    m_vWaitingBullets.push_back(BulletData{_WaitTimeToCreateBullet, target->Position()});
}

// The counterpart of the countdown in UpdateStateActive for shots queued by QueueAimedShot, with
// the same walk from the back.
void Tower::FireAimedShots() {
    const float dt = LogicManager::deltaTime();
    for (size_t i = m_vWaitingBullets.size(); i-- > 0;) {
        if (i >= m_vWaitingBullets.size()) continue;
        m_vWaitingBullets[i].m_fWaitTime -= dt;
        if (m_vWaitingBullets[i].m_fWaitTime <= 0.0f) {
            // Copied out first, as the erase destroys the entry that holds it.
            const engine::Vector3 target = m_vWaitingBullets[i].m_vTarget;
            m_vWaitingBullets.erase(m_vWaitingBullets.begin() + static_cast<long>(i));
            CreateBullet(target);
        }
    }
    if (TowerAnimation* anim = m_COTowerAnim.Get())
        for (FiringBar& bar : anim->_FiringBar) bar.UpdateOffset(m_COCurrentWeapon.Get());
}

void Tower::CreateBullet() {
    const MonsterManager* monsters = MonsterManager::instance.Get();
    const TowerRange* disc = m_COTowerRange.Get();
    if (!monsters || !disc) return;
    // The target is chosen at the moment of firing, from the disc's present position and range. If
    // the monsters have left during the wait, the shot is lost without a sound or effect.
    Monster* target = monsters->GetMonsterInRangeClosestToEndPath(disc->Position(), disc->Range(), this);
    if (!target) return;
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (!weapon || !weapon->Bullet) return;
    engine::GameObject* go = TowerBulletBase::Take(weapon->Bullet, m_COTransform->position(), m_COTransform);
    if (!go) return;
    if (TowerBulletBase* bullet = go->GetComponent<TowerBulletBase>()) bullet->InitBullet(weapon, target, this);
    else engine::Log::Error("Tower: the projectile \"" + weapon->Bullet->name() + "\" has no TowerBulletBase", go);
    PlaySound(SfxShoot);
    EmitFXShoot();
}

void Tower::CreateBullet(const engine::Vector3& vTarget) {
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (!weapon || !weapon->Bullet) return;
    engine::GameObject* go = TowerBulletBase::Take(weapon->Bullet, m_COTransform->position(), m_COTransform);
    if (!go) return;
    if (TowerBulletBase* bullet = go->GetComponent<TowerBulletBase>()) bullet->InitBullet(weapon, vTarget, this);
    else engine::Log::Error("Tower: the projectile \"" + weapon->Bullet->name() + "\" has no TowerBulletBase", go);
    PlaySound(SfxShoot);
    EmitFXShoot();
}

// Counts a kill for the tower and lets kills earn a level. With 3 kills left, the third brings the
// counter to 0 and calls UpgradeTower, where GainLevel sets the counter for the next level. At the
// top level the counter is left alone, and only the totals grow.
void Tower::EvKillMonster(Monster* /*monster*/) {
    ++m_PrivateData.m_nMonstersKilled;
    ++m_nCounterMonsterKilled;
    if (m_PrivateData.m_nTowerUpgrade <= m_nMaxTowerUpgrade - 1) {
        --m_PrivateData.m_nMonstersKillToUpgrade;
        if (m_PrivateData.m_nMonstersKillToUpgrade == 0) UpgradeTower(true);
    }
    EventTowerKilledMonster.Invoke(this);
}

void Tower::BuyUpgrade() {
    if (!IsUpgradeable()) return;
    if (GameStatus* status = GameStatus::instance.Get()) status->EvBuyUpgradeTower(this);
    m_PrivateData.m_eTowerState = TOWER_UPGRADING;
    // Kills already made shorten the wait. If the level needs 20 kills and 5 are left,
    // MonstersPercentToUpgrade gives 0.25 and the timer starts at 0.75 of _UpgradeTime; with an
    // upgrade time of 4 seconds it starts at 3, and 1 second remains.
    m_PrivateData.m_fTimeToUpgrade = (1.0f - MonstersPercentToUpgrade()) * _UpgradeTime;
    // Remembered until UpgradeTower runs, which tells the achievements about bought levels and not
    // about those earned by kills.
    m_bUpgradeWasBought = true;
}

// Raises the tower one level, whether bought or earned by kills, and returns false when it cannot
// rise now. After GainLevel the generals' factors are applied to the new weapon, then the bars of
// the new body are set up, and only then are the listeners of EventTowerUpgrade told, so they see
// the finished tower.
bool Tower::UpgradeTower(bool bEmitFx) {
    if (!m_bDataValid || !IsActive() || !IsUpgradeable() || IsUpgrading()) return false;
    GainLevel(bEmitFx);
    for (size_t i = m_vMetGenerals.size(); i-- > 0;) {
        if (i >= m_vMetGenerals.size()) continue;
        TowerGeneral* general = m_vMetGenerals[i].Get();
        if (general && !general->IsDestroying()) {
            // EvMetGeneral adds 1 to the general's count again, so taking 1 off first leaves it as
            // it was: 3 becomes 2 and then 3. The call is made for its other work, the factors and
            // the medals.
            general->SetNumTowersInfluence(general->NumTowersInfluence() - 1);
            EvMetGeneral(general);
        } else {
            m_vMetGenerals.erase(m_vMetGenerals.begin() + static_cast<long>(i));
        }
    }
    if (_DelegateTowerUpgrade.HasListeners()) _DelegateTowerUpgrade.Invoke();
    InitFiringBars();
    SetActiveFiringBar(true);
    if (m_bUpgradeWasBought) {
        if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTowerUpgrade(this);
        m_bUpgradeWasBought = false;
    }
    EventTowerUpgrade.Invoke(this);
    return true;
}

void Tower::GainLevel(bool bEmitFx) {
    // Back to 0 because UpgradeTower sends each living general through EvMetGeneral again, which
    // counts them anew and sees the first as the first.
    m_nNumMetGenerals = 0;
    m_PrivateData.m_nTowerUpgrade = std::min(m_PrivateData.m_nTowerUpgrade + 1, m_nMaxTowerUpgrade);
    const int level = m_PrivateData.m_nTowerUpgrade;
    MakeLevelObjects();
    // The range comes from the weapon just made, so this must follow MakeLevelObjects.
    if (TowerRange* disc = m_COTowerRange.Get()) disc->SetSrednica(WeaponRange());
    if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->onUpgrade();
    if (bEmitFx) EmitFXUpgrade();
    m_PrivateData.m_nTotalCost += CostAt(level);
    m_PrivateData.m_nMonstersKillToUpgrade = m_tMonstersKillToupgrade[static_cast<size_t>(level)];
}

TowerWeapon* Tower::GeneralWeapon(TowerGeneral* coGeneral) {
    return coGeneral ? coGeneral->COCurrentWeapon() : nullptr;
}

// Applies a general's factors to the tower's weapon. The list takes a general only once, yet the
// count and the factors are applied at each call; UpgradeTower depends on this when it passes
// known generals to a fresh weapon. Another caller must not pass the same general twice without
// EvRemoveGeneral in between, or its factors are multiplied in twice.
void Tower::EvMetGeneral(TowerGeneral* coGeneral) {
    if (!coGeneral) return;
    const auto it = std::find(m_vMetGenerals.begin(), m_vMetGenerals.end(), engine::Handle<TowerGeneral>(coGeneral));
    if (it == m_vMetGenerals.end()) m_vMetGenerals.emplace_back(coGeneral);
    coGeneral->SetNumTowersInfluence(coGeneral->NumTowersInfluence() + 1);
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (const TowerWeapon* factors = GeneralWeapon(coGeneral); weapon && factors) {
        weapon->WeaponRange *= Factor(factors->_GeneralScaleRange);
        weapon->WeaponFiringSpeed *= Factor(factors->WeaponFiringSpeed);
        weapon->WeaponMaxPower *= Factor(factors->WeaponMaxPower);
        weapon->SlowTime *= Factor(factors->SlowTime);
        if (TowerRange* disc = m_COTowerRange.Get()) {
            disc->SetSrednica(weapon->WeaponRange);
            disc->FadeInOut();
        }
    }
    // The medals are shared by all generals, so only the first one sets them up.
    if (m_nNumMetGenerals++ > 0) return;
    engine::World& world = engine::World::Current();
    if (!m_GOMedals && _Order)
        m_GOMedals = world.Instantiate(_Order->name(), engine::Vector3(), engine::Quaternion::Identity());
    engine::GameObject* medals = m_GOMedals.Get();
    if (!medals) return;
    const int level = std::clamp(m_PrivateData.m_nTowerUpgrade, 0, m_nMaxTowerUpgrade);
    // _OrderLocalPos is measured from the tower, so the medals are placed under it first and only
    // then hung on the parent of the body's eye, to move along with that part.
    medals->transform()->SetParent(m_COTransform, false);
    if (static_cast<size_t>(level) < _OrderLocalPos.size())
        medals->transform()->SetLocalPosition(_OrderLocalPos[static_cast<size_t>(level)]);
    const TowerAnimation* anim = m_COTowerAnim.Get();
    if (engine::Transform* eye = anim ? anim->COEyeTransform() : nullptr; eye && eye->parent())
        medals->transform()->SetParent(eye->parent(), true);
    ShowMedals(IsActive());
}

// Undoes EvMetGeneral by dividing by the same factors: a range of 10 raised by 1.5 to 15 comes
// back to 10. This holds only while the general's weapon has the numbers it had when they were
// multiplied in.
void Tower::EvRemoveGeneral(TowerGeneral* coGeneral) {
    if (!coGeneral) return;
    // Only a general this tower met takes its buff back (and lowers its count).
    const auto it = std::find(m_vMetGenerals.begin(), m_vMetGenerals.end(), engine::Handle<TowerGeneral>(coGeneral));
    if (it == m_vMetGenerals.end()) return;
    coGeneral->SetNumTowersInfluence(std::max(0, coGeneral->NumTowersInfluence() - 1));
    m_vMetGenerals.erase(it);
    if (m_nNumMetGenerals < 1) return;
    TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (const TowerWeapon* factors = GeneralWeapon(coGeneral); weapon && factors) {
        weapon->WeaponRange /= Factor(factors->_GeneralScaleRange);
        weapon->WeaponFiringSpeed /= Factor(factors->WeaponFiringSpeed);
        weapon->WeaponMaxPower /= Factor(factors->WeaponMaxPower);
        weapon->SlowTime /= Factor(factors->SlowTime);
        if (TowerRange* disc = m_COTowerRange.Get()) {
            disc->SetSrednica(weapon->WeaponRange);
            disc->FadeInOut();
        }
    }
    // The medals go when the last general leaves: with two generals the count falls from 2 to 1
    // and they stay, with one it falls to 0 and they are hidden.
    if (m_nNumMetGenerals-- == 1) ShowMedals(false);
}

void Tower::ShowMedals(bool bShow) {
    if (engine::GameObject* medals = m_GOMedals.Get()) medals->SetActive(bShow);
}

// ---- sleep, sale, end ----

void Tower::GameStatusTowerSleep() {
    if (!IsActive()) return;
    const GameStatus* status = GameStatus::instance.Get();
    if (!status) return;
    const int red = status->GetNumMonsters(Monster::MONSTER_RED);
    const int blue = status->GetNumMonsters(Monster::MONSTER_BLUE);
    bool sleep = false;
    switch (m_eTowerType) {
    case TOWER_RED: sleep = red == 0; break;
    case TOWER_BLUE: sleep = blue == 0; break;
    case TOWER_RED_BLUE: sleep = red == 0 && blue == 0; break;
    default: engine::Log::Error(kTypeError, gameObject()); return;
    }
    if (!sleep) return;
    if (TowerAnimation* anim = m_COTowerAnim.Get()) anim->onSleep();
    SetActiveFiringBar(false);
}

void Tower::GameStatusTowerWakeUp() {
    TowerAnimation* anim = m_COTowerAnim.Get();
    // Only a sleeping tower goes on, so a call at each new monster does not throw a busy tower
    // back to its idle animation.
    if (!IsActive() || !anim || !anim->isSleeping()) return;
    const GameStatus* status = GameStatus::instance.Get();
    if (!status) return;
    const int red = status->GetNumMonsters(Monster::MONSTER_RED);
    const int blue = status->GetNumMonsters(Monster::MONSTER_BLUE);
    bool wake = false;
    switch (m_eTowerType) {
    case TOWER_RED: wake = red > 0; break;
    case TOWER_BLUE: wake = blue > 0; break;
    case TOWER_RED_BLUE: wake = red > 0 || blue > 0; break;
    default: engine::Log::Error(kTypeError, gameObject()); return;
    }
    if (!wake) return;
    anim->onIdle();
    SetActiveFiringBar(true);
}

// The menu, the manager and the game status are told while the tower is still whole; KillYourself
// comes last because it lets go of the generals and destroys the object.
void Tower::SellTower() {
    if (IsDestroying()) return;
    if (TowerPlace* place = m_COClosestTowerPlace.Get()) place->SetVisible(true);
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->onSellTower(this);
    if (TowerManager* manager = TowerManager::instance.Get()) manager->EvSellTower(this);
    if (GameStatus* status = GameStatus::instance.Get()) status->EvSellTower(this);
    KillYourself();
}

void Tower::KillYourself() {
    if (IsDestroying()) return;
    // The generals outlive the tower, so each has its count of influenced towers lowered here,
    // never below 0.
    for (const engine::Handle<TowerGeneral>& h : m_vMetGenerals)
        if (TowerGeneral* general = h.Get())
            general->SetNumTowersInfluence(std::max(0, general->NumTowersInfluence() - 1));
    m_vMetGenerals.clear();
    // Unsubscribing now, and not first in OnDestroy, keeps the logic event from reaching a tower
    // whose bars and material have been released.
    EvDestroyed();
    engine::World::Current().Destroy(gameObject());
}

void Tower::EvDestroyed() {
    UnsubscribeLogic();
    if (TowerAnimation* anim = m_COTowerAnim.Get())
        for (FiringBar& bar : anim->_FiringBar) bar.Release();
    m_COMaterialBorn.reset();
}

void Tower::EmitFXUpgrade() { EmitFx(FxManager::TOWER_UPGRADE, m_COTransform->position()); }

void Tower::EvEndGame() {
    TowerRange* disc = m_COTowerRange.Get();
    // The selection is undone first, while the disc still tells whether this tower is the selected
    // one; then the disc is switched off.
    if (disc && disc->IsSelected())
        if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->onUnselectTower();
    if (disc) disc->SetEnabled(false);
}

void Tower::SetEnableShoot(bool /*bEnable*/) {
    if (TowerRange* disc = m_COTowerRange.Get()) disc->SetEnabled(false);
}

// ---- taps, discs, queries ----

void Tower::StartDraging(int nTowerID) {
    m_PrivateData.m_bIsDraging = true;
    m_PrivateData.m_nTowerID = nTowerID;
}

bool Tower::CheckTarget(const engine::GameObject* target) const {
    const Monster* monster = target ? target->GetComponent<Monster>() : nullptr;
    return monster && CheckTarget(*monster);
}

void Tower::OnClick() {
    if (!IsActive()) return;
    if (TowerRange* disc = m_COTowerRange.Get()) disc->SetVisible(true);
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->onClickTower(this);
    PlaySound(SoundManager::STAGE_MENU_TOWER_ACTIVE);
}

void Tower::UnselectTower() {
    TowerRange* disc = m_COTowerRange.Get();
    if (disc && disc->IsSelected()) disc->SetVisible(false);
}

void Tower::SetReadyToShoot(bool status) {
    if (TowerRange* disc = m_COTowerRange.Get()) disc->SetReadyToShoot(status);
}

void Tower::GetMonstersInRange(std::vector<MonsterManager::CMonsterDistPair>& array) const {
    if (const TowerRange* disc = m_COTowerRange.Get()) disc->GetMonstersInRange(array);
    else array.clear();
}

// Empty while the tower is dragged or has no place: a place it merely hovers over is not where it
// stands.
std::string Tower::TowerPlaceName() const {
    const TowerPlace* place = m_COClosestTowerPlace.Get();
    if (IsDraging() || !place) return {};
    return place->gameObject()->name();
}

// The share of kills still missing, not the share done: with 20 needed and 15 left it gives 0.75,
// and it falls as monsters die. BuyUpgrade therefore subtracts it from 1.
float Tower::MonstersPercentToUpgrade() const {
    const int level = m_PrivateData.m_nTowerUpgrade;
    if (level < 0 || level > m_nMaxTowerUpgrade) return 0.0f;
    return static_cast<float>(m_PrivateData.m_nMonstersKillToUpgrade) /
           static_cast<float>(m_tMonstersKillToupgrade[static_cast<size_t>(level)]);
}

float Tower::PercentToUpgrade() const {
    // An upgrade time of 0 counts as complete, which also avoids dividing by zero.
    return _UpgradeTime > 0.0f ? m_PrivateData.m_fTimeToUpgrade / _UpgradeTime : 1.0f;
}

// The price of the next level, or 0 at the top level, where there is none.
int Tower::UpgradeCost() const {
    return m_PrivateData.m_nTowerUpgrade <= m_nMaxTowerUpgrade - 1 ? CostAt(m_PrivateData.m_nTowerUpgrade + 1) : 0;
}

TowerWeapon* Tower::COCurrentWeapon() const { return m_COCurrentWeapon.Get(); }
TowerRange* Tower::COTowerRange() const { return m_COTowerRange.Get(); }
TowerRange* Tower::COTowerRangeRed() const { return m_COTowerRangeRed.Get(); }
TowerAnimation* Tower::COTowerAnim() const { return m_COTowerAnim.Get(); }
TowerPlace* Tower::COClosestTowerPlace() const { return m_COClosestTowerPlace.Get(); }

float Tower::Range() const {
    const TowerRange* disc = m_COTowerRange.Get();
    return disc ? disc->Range() : 0.0f;
}

float Tower::WeaponRange() const {
    const TowerWeapon* weapon = m_COCurrentWeapon.Get();
    return weapon ? weapon->WeaponRange : 0.0f;
}

engine::Vector3 Tower::WeaponOffset() const {
    const TowerWeapon* weapon = m_COCurrentWeapon.Get();
    return weapon ? weapon->ShootOffset : engine::Vector3();
}

void Tower::CreateTutorial(const std::shared_ptr<engine::Template>& goAnimPressTower) {
    if (!goAnimPressTower) return;
    // An earlier hint is removed first, so the tower carries one at most.
    DeleteTutorial();
    engine::GameObject* hint = engine::World::Current().Instantiate(goAnimPressTower->name(), m_COTransform);
    if (!hint) return;
    // Set in world terms, so the hint appears upright whichever way the tower is turned.
    hint->transform()->SetRotation(engine::Quaternion::Identity());
    m_GOTutorial = hint;
}

void Tower::DeleteTutorial() {
    if (engine::GameObject* hint = m_GOTutorial.Get()) engine::World::Current().Destroy(hint);
    m_GOTutorial.Reset();
}

// ---- firing bars and shoot effects ----

void Tower::SetActiveFiringBar(bool bActive) {
    if (TowerAnimation* anim = m_COTowerAnim.Get())
        for (FiringBar& bar : anim->_FiringBar) bar.SetActive(bActive, m_COCurrentWeapon.Get());
}

void Tower::EmitFXShoot() {
    const TowerWeapon* weapon = m_COCurrentWeapon.Get();
    if (!weapon) return;
    EmitFXShoot(m_COTransform->position() + weapon->_FxOffset);
}

void Tower::EmitFXShoot(const engine::Vector3& vPosition) {
    const TowerWeapon* weapon = m_COCurrentWeapon.Get();
    const TowerRange* disc = m_COTowerRange.Get();
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (!weapon || weapon->_FxShootID == FxManager::NONE || !disc || !monsters) return;
    // The effect is shown only while a monster is in range, so a delayed call stays quiet if they
    // have all gone by then.
    if (monsters->IstMonsterInRange(disc->Position(), disc->Range(), this)) EmitFx(weapon->_FxShootID, vPosition);
}

void Tower::EmitFXShootWithWait() { StartCoroutine(WaitAndEmitFXShoot(engine::Vector3(), true)); }

void Tower::EmitFXShootWithWait(const engine::Vector3& vPosition) {
    StartCoroutine(WaitAndEmitFXShoot(vPosition, false));
}

// The position is taken by value because the coroutine runs on after its caller has returned, when
// a reference could point at a vector that is gone. With bAtTower the position is worked out only
// after the wait, from the weapon the tower has then.
engine::Routine Tower::WaitAndEmitFXShoot(engine::Vector3 vPosition, bool bAtTower) {
    co_await engine::WaitForSeconds(_WaitTimeToCreateShootFx);
    if (IsDestroying()) co_return;
    if (bAtTower) EmitFXShoot();
    else EmitFXShoot(vPosition);
}

// ---- placement ----

void Tower::OnTriggerEnter(engine::Collider* other) { TrackPlace(other, true); }

void Tower::OnTriggerStay(engine::Collider* other) { TrackPlace(other, false); }

// Keeps the nearest place touched during the drag. Both distances are measured afresh at each
// contact, since the tower moves: with the kept place at 3, one at 2 replaces it and one at 4 does
// not. Stay contacts are needed for this, as the nearer place may have been entered long before.
void Tower::TrackPlace(engine::Collider* other, bool bEnter) {
    if (!IsDraging() || !other || !other->gameObject()->CompareTag(kTowerPlaceTag)) return;
    engine::GameObject* go = other->gameObject();
    engine::GameObject* closest = m_GOClosestTowerPlace.Get();
    bool changed = false;
    if (!closest) {
        changed = true;
    } else if (go != closest && Distance(*go, *gameObject()) < Distance(*closest, *gameObject())) {
        changed = true;
    }
    if (changed) {
        m_GOClosestTowerPlace = go;
        m_COClosestTowerPlace = go->GetComponentInParent<TowerPlace>();
    }
    // An entry refreshes the discs even when the nearest place stays the same; a stay contact does
    // so only on a change, to spare the work at each step.
    if (changed || bEnter) UpdateVisibleRange();
}

void Tower::OnTriggerExit(engine::Collider* other) {
    // Leaving any other place does not matter. When the kept one is left, both handles are
    // emptied, and a place still touched is taken up by its next stay contact.
    if (!IsDraging() || !other || other->gameObject() != m_GOClosestTowerPlace.Get()) return;
    m_GOClosestTowerPlace.Reset();
    m_COClosestTowerPlace.Reset();
    if (TowerRange* active = m_COTowerRange.Get()) active->SetVisible(false);
    if (TowerRange* red = m_COTowerRangeRed.Get()) red->SetVisible(true);
}

void Tower::UpdateVisibleRange() {
    const TowerPlace* place = m_COClosestTowerPlace.Get();
    // Exactly one disc is meant to show: the active one over a free place, the red one over a
    // taken place or none.
    const bool free = place && place->IsFree();
    if (TowerRange* active = m_COTowerRange.Get()) active->SetVisible(free);
    if (TowerRange* red = m_COTowerRangeRed.Get()) red->SetVisible(!free);
}

// Puts the tower on a given place without trigger contacts, by setting what TrackPlace would have
// found. The cost is taken as after a drag.
void Tower::DropTowerOnTowerPlace(TowerPlace* coTowerPlace) {
    m_COClosestTowerPlace = coTowerPlace;
    m_GOClosestTowerPlace = coTowerPlace ? coTowerPlace->gameObject() : nullptr;
    OnDropTower(true);
}

// Ends the drag. A tower without a free place, or one that can no longer be paid for, is
// destroyed; otherwise it moves to the place, marks it as used and starts its construction. Load
// passes false, so a restored tower is neither checked against the money nor paid for again.
void Tower::OnDropTower(bool bTakeTowerCost) {
    if (!m_bDataValid || IsDestroying()) return;
    m_PrivateData.m_bIsDraging = false;
    if (TowerRange* red = m_COTowerRangeRed.Get()) red->gameObject()->SetActive(false);
    TowerPlace* place = m_COClosestTowerPlace.Get();
    bool canStand = place && !place->IsDestroying() && place->IsFree();
    // The money may have fallen during the drag: a tower it no longer covers is abandoned.
    GameStatus* status = GameStatus::instance.Get();
    if (canStand && bTakeTowerCost && status && status->CurrentMoney() < static_cast<float>(TowerValue()))
        canStand = false;
    if (!canStand) {
        KillYourself();
        m_GOClosestTowerPlace.Reset();
        m_COClosestTowerPlace.Reset();
        return;
    }
    PlaySound(SfxDrop);
    m_COTransform->SetPosition(place->transform()->position());
    place->OnDropTower();
    if (status) status->EvDropTower(this);
    TowerRange* active = m_COTowerRange.Get();
    if (active) active->OnClick();
    // The height is worked out after the move, as it depends on where the tower now stands.
    StageHeight::CalcPosY(*m_COTransform);
    if (bTakeTowerCost) {
        // The trigger sphere is added only if the disc has none, so it never gets a second one
        // here.
        if (active && !active->GetComponent<engine::SphereCollider>())
            active->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        if (status) status->EvBuyTower(this);
    }
    if (active) active->EvOnDropTower();
    // An active tower, such as a finished one from a save, gets no construction site.
    if (!IsActive()) InitAnimUnderConstraction(true);
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTowerDropped(this);
    if (TowerManager* manager = TowerManager::instance.Get()) manager->EvBuyTower(this);
}

// ---- the mid-stage save ----

void Tower::Save(const std::string& strSaveName) {
    // Position, place name and time to shoot live elsewhere during play, so they are copied into
    // the record just before it is written.
    m_PrivateData.m_vPosition = m_COTransform->position();
    m_PrivateData.m_strClosestPlaceName = TowerPlaceName();
    if (const TowerWeapon* weapon = m_COCurrentWeapon.Get()) m_PrivateData.m_fTimeToShoot = weapon->TimeToShoot();
    GubboPrefs::SaveObject(strSaveName, &m_PrivateData);
}

// Restores a tower from its record and settles it on its place through OnDropTower. The steps
// depend on each other: the weapon must exist before its range and time to shoot are set, and the
// place must be known before the drop, which destroys a tower without one.
void Tower::Load(const PrivateData& coPrivateData) {
    m_PrivateData = coPrivateData;
    // The level indexes the template lists and the kill table, so a value out of range in the
    // record is brought back into it before use.
    m_PrivateData.m_nTowerUpgrade = std::clamp(m_PrivateData.m_nTowerUpgrade, 0, m_nMaxTowerUpgrade);
    m_bTowerLoaded = true;
    // A tower saved in the middle of a drag had not been placed or paid for, so it is not
    // restored.
    if (m_PrivateData.m_bIsDraging) {
        KillYourself();
        return;
    }
    m_COTransform->SetPosition(m_PrivateData.m_vPosition);
    const bool built = IsActive();
    if (built) {
        MakeLevelObjects();
        InitFiringBars();
        if (TowerRange* active = m_COTowerRange.Get()) active->InitRange(WeaponRange());
    }
    const TowerPlaceManager* places = TowerPlaceManager::instance.Get();
    TowerPlace* place = places ? places->GetTowerPlace(m_PrivateData.m_strClosestPlaceName) : nullptr;
    if (!place) {
        engine::Log::Error("Tower: the saved tower \"" + m_PrivateData.m_strPrefabName + "\" stood on \"" +
                               m_PrivateData.m_strClosestPlaceName +
                               "\", which this stage does not have; it is left out",
                           gameObject());
        KillYourself();
        return;
    }
    m_COClosestTowerPlace = place;
    m_GOClosestTowerPlace = place->gameObject();
    if (TowerWeapon* weapon = m_COCurrentWeapon.Get()) weapon->SetTimeToShoot(m_PrivateData.m_fTimeToShoot);
    OnDropTower(false);
    if (built) {
        // OnDropTower gives the finished tower no construction, so FinishConstruction does not run
        // for it, and its disc and firing bars are switched on here.
        if (TowerRange* active = m_COTowerRange.Get()) active->SetVisible(true);
        SetActiveFiringBar(true);
    }
    if (IsUpgrading())
        if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->PlaceOverTower(this);
}
