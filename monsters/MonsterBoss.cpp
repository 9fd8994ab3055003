/*
 * Specialises the plain monster for a wave's boss by overriding its steps for eating, dying,
 * sounds and looks. Control enters through MyLogicUpdate, which runs the base state machine around
 * the boss's own timer, event and health bar. A meal starts in TakeGem and is carried on by
 * UpdateTakingGems, the two sharing the record's timer and the current ring. Death has two routes:
 * straight through the base class, or split between EvKilled and UpdateAnimDie when a death
 * animation is set. The texture methods build on one another, so the look after a slow or stun
 * follows from the slows and gems still held.
 */
#include "monsters/MonsterBoss.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationState.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "gui/MyProgressBar.h"
#include "monsters/MonsterManager.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "stage/LogicManager.h"

namespace {
void PlaySound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}
} // namespace

// Registers only the designer-set fields on top of the base ones; run-time members such as the
// hit-sound timer and the current ring are left out.
void MonsterBoss::Describe(engine::TypeBuilder& b) {
    Monster::Describe(b);
    b.Field("SfxLaugh", &MonsterBoss::SfxLaugh);
    b.Field("TimeBtwEating", &MonsterBoss::TimeBtwEating);
    b.Field("_SfxHit1", &MonsterBoss::_SfxHit1);
    b.Field("_TimeToPlaySfx", &MonsterBoss::_TimeToPlaySfx);
    b.Field("_AnimDieing", &MonsterBoss::_AnimDieing);
    b.Field("_BossAnimation", &MonsterBoss::_BossAnimation);
    b.Field("_TextureBossNormal", &MonsterBoss::_TextureBossNormal);
    b.Field("_TextureBossSlow", &MonsterBoss::_TextureBossSlow);
    b.Field("_TextureBossGems", &MonsterBoss::_TextureBossGems);
    b.Field("_HitByLaser", &MonsterBoss::_HitByLaser);
    b.Field("_SkinnedMeshEye", &MonsterBoss::_SkinnedMeshEye);
}

void MonsterBoss::ClearEvents() {
    EventBossCreated.Clear();
    EventBossStartedDying.Clear();
    EventBossKilled.Clear();
}

GemsPool* MonsterBoss::CurrGemsPool() const { return m_COCurrGemsPool.Get(); }

MyProgressBar* MonsterBoss::HealthBar() const { return m_COHealthBar.Get(); }

// ---- lifecycle ----

void MonsterBoss::Awake() {
    // Awake overwrites whatever stun time the object had, so a value set in the editor has no
    // effect on a boss.
    TIME_HIT_BY_TESLA = kBossTeslaTime;
    m_bRadiusScales = false;
    Monster::Awake();
    m_COHealthBar = GetComponentInChildren<MyProgressBar>(true);
    PlaySound(SfxLaugh);
    m_vOffsetForFX.x = kBossFxOffset;
    m_vOffsetForFX.z = kBossFxOffset;
    // The material is kept for the later texture switches; without a body renderer those switches
    // do nothing.
    if (engine::Renderer* body = _SkinnedMeshBody.Get()) m_COMaterial = body->material();
    if (engine::GameObject* stunned = _HitByLaser.Get()) stunned->SetActive(false);
}

void MonsterBoss::Start() {
    Monster::Start();
    EventBossCreated.Invoke(this);
}

void MonsterBoss::MyLogicUpdate() {
    if (!m_bCanUpdate) return;
    // This is the boss's own hit-sound wait, separate from the timer in the record, which paces
    // the eating.
    if (m_fTimer > 0.0f) m_fTimer -= LogicManager::deltaTime();
    // The state is read before the base step because that step may end the leaving. A boss
    // finishing its death animation was in ANIM_DIE here, so its EventBossKilled is not sent a
    // second time below.
    const bool wasLeaving = m_PrivateData.m_eMonsterState == LEAVING_STAGE;
    Monster::MyLogicUpdate();
    // Through the hole at the path's end: gone like a dead boss for the music, but no kill.
    if (wasLeaving && m_PrivateData.m_bIsKilled) {
        EventBossKilled.Invoke(this);
        return;
    }
    // Uses target health, so the bar drops at once on a hit: 50 left of 200 Armor shows 0.25. Zero
    // Armor shows an empty bar instead of dividing by zero.
    if (MyProgressBar* bar = m_COHealthBar.Get()) bar->Value = Armor > 0.0f ? m_PrivateData.m_fDestArmor / Armor : 0.0f;
}

// ---- sound ----

SoundManager::ESoundID MonsterBoss::sfxHit() {
    if (m_fTimer > 0.0f) return SoundManager::SILENCE;
    m_fTimer = _TimeToPlaySfx;
    return engine::Random::Range(0, kHitSoundRange) >= kSecondHitSoundFrom ? _SfxHit1 : SfxHit;
}

// ---- eating gems ----

bool MonsterBoss::TakeGem(engine::GameObject* goGem, GemsPool* pool) {
    PrivateData& d = m_PrivateData;
    if (!goGem || d.m_bIsKilled || !d.m_bVisible) return false;
    // The exact comparison with 0 works because UpdateTakingGems sets the timer to 0 just before
    // it calls back here. During a wait the timer is above 0 and further gems are refused.
    const bool between = d.m_eMonsterState == TAKING_GEM && d.m_fTimer == 0.0f;
    if (d.m_eMonsterState != MOVING && !between) return false;
    m_vGemsTaken.emplace_back(this, goGem, pool);
    // Must follow the emplace, since EnableTextureGems shows the gems texture only when the list
    // is not empty.
    if (m_vGemsTaken.size() == 1) EnableTextureGems(true);
    // A free gem is picked up on the way; a gem lying in a ring starts the meal.
    if (m_vGemsTaken.back().m_ePrevGameState != Gem::IN_THE_POOL) return true;
    d.m_eMonsterState = TAKING_GEM;
    d.m_fTimer = TimeBtwEating;
    m_COCurrGemsPool = pool;
    return true;
}

// With a 1 s wait and two gems left after the first, they are eaten at about 1 s and 2 s, and the
// walk resumes at about 3 s.
void MonsterBoss::UpdateTakingGems() {
    PrivateData& d = m_PrivateData;
    d.m_fTimer -= LogicManager::deltaTime();
    if (d.m_fTimer <= 0.0f) {
        d.m_fTimer = 0.0f;
        GemsPool* ring = m_COCurrGemsPool.Get();
        engine::GameObject* next = ring && ring->NumGemsInThePool() > 0 ? ring->TakeGem() : nullptr;
        // An empty ring (or one another monster emptied first) ends the meal.
        if (!next || !TakeGem(next, ring)) {
            d.m_eMonsterState = MOVING;
            PlaySound(SfxLaugh);
            m_COCurrGemsPool.Reset();
        }
    }
    // Tested after the eating step, on target health, so death here does not wait for the shown
    // health to run down.
    if (d.m_fDestArmor == 0.0f) EvKilled();
}

void MonsterBoss::DropGems() {
    if (m_vGemsTaken.empty()) return;
    for (GemTaken& taken : m_vGemsTaken) {
        engine::GameObject* go = taken.GOGemTaken();
        Gem* gem = taken.COGemTaken();
        // The ring is told before the gem is thrown; a gem without a ring is just thrown.
        if (GemsPool* pool = taken.COPool(); pool && go) pool->onMonsterDropGem(go, gem);
        if (gem) gem->EvBossDrop(engine::Vector3::Zero(), this);
    }
    m_vGemsTaken.clear();
    m_nStandInGems = 0;
}

// ---- death ----

void MonsterBoss::EvKilled() {
    // Only the animated route returns early, leaving the kill report, gem drop and wave notice to
    // UpdateAnimDie.
    if (engine::GameObject* anim = _AnimDieing.Get()) {
        m_GOAnimDying = anim;
        anim->SetActive(true);
        if (engine::Animation* player = anim->GetComponent<engine::Animation>()) player->Play();
        m_PrivateData.m_eMonsterState = ANIM_DIE;
        if (MonsterManager* manager = MonsterManager::instance.Get()) manager->EvMonsterStartDying(this);
        if (engine::GameObject* body = _GOMonster.Get()) body->SetActive(false);
        if (MyProgressBar* bar = m_COHealthBar.Get()) bar->gameObject()->SetActive(false);
        EventBossStartedDying.Invoke(this);
        return;
    }
    Monster::EvKilled();
    EventBossKilled.Invoke(this);
}

void MonsterBoss::UpdateAnimDie() {
    engine::GameObject* anim = m_GOAnimDying.Get();
    const engine::Animation* player = anim ? anim->GetComponent<engine::Animation>() : nullptr;
    // A missing animation object or player counts as finished, so the boss cannot stay stuck in
    // ANIM_DIE.
    if (player && player->isPlaying()) return;
    if (MonsterManager* manager = MonsterManager::instance.Get()) manager->EvMonsterEndDying(this);
    EmitFxDie();
    // The kill is reported while the boss still holds its gems; they are thrown out next, before
    // it leaves play.
    if (GameStatus* status = GameStatus::instance.Get()) status->EvKillMonster(this);
    DropGems();
    if (Wave* wave = m_COParentWave.Get()) wave->EvMonsterKilled(this);
    DestroyAndRemoveFromManager();
    EventBossKilled.Invoke(this);
}

// ---- looks ----

void MonsterBoss::SetMainTexture(const std::shared_ptr<engine::Texture>& texture) {
    if (m_COMaterial) m_COMaterial->SetMainTexture(texture);
}

void MonsterBoss::EnableTextureGems(bool bEnable) {
    SetMainTexture(bEnable && !m_vGemsTaken.empty() ? _TextureBossGems : _TextureBossNormal);
}

void MonsterBoss::EnableTextureSlow(bool bEnable) {
    if (!bEnable) {
        // Passing true means "choose by gems carried", so the look returns to gems or normal as
        // fits.
        EnableTextureGems(true);
        return;
    }
    if (m_PrivateData.m_eMonsterState != HIT_BY_TESLA) SetMainTexture(_TextureBossSlow);
}

void MonsterBoss::EnableTextureTesla(bool bEnable) {
    if (engine::GameObject* stunned = _HitByLaser.Get()) stunned->SetActive(bEnable);
    if (engine::Renderer* body = _SkinnedMeshBody.Get()) body->SetEnabled(!bEnable);
    if (engine::Renderer* eyes = _SkinnedMeshEye.Get()) eyes->SetEnabled(!bEnable);
    if (bEnable) return;
    // The slow texture comes back only if the state has already left HIT_BY_TESLA, because
    // EnableTextureSlow ignores a stunned boss.
    if (IsSlowActive()) EnableTextureSlow(true);
    else EnableTextureGems(true);
}

void MonsterBoss::SetAnimWalkNormalizedTime(float fNormalizedTime) {
    engine::Animation* player = _BossAnimation.Get();
    if (!player || !player->clip) return;
    engine::AnimationState* walk = player->GetState(player->clip->name());
    if (!walk) return;
    const float length = walk->length();
    const float normalizedSpeed = length > 0.0f ? walk->speed() / length : 0.0f;
    // A 2 s clip at speed 1 with a 0.02 s step adds 0.01 to the given phase, so 0.25 becomes 0.26.
    walk->SetNormalizedTime(normalizedSpeed * LogicManager::deltaTime() + fNormalizedTime);
}
