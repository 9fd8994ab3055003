/*
 * Runs one wave of monsters as a state machine: it waits, walks a carrier object in along a
 * spline, emits monsters from the carrier's position, lets it cheer for a while and walks it out.
 * LogicUpdate advances the current state, while outside calls shorten or end it. State, timers and
 * counters sit in m_PrivateData, the record that Save stores and Load restores. Awake builds the
 * sub-wave list, Start resolves the splines and counts the monsters, and ActivateWave begins the
 * run. Monsters report back when killed or at the path's end, and CountOut tells GameStatus when
 * none are left.
 */
#include "monsters/Wave.h"

#include <cmath>

#include "effects/ScaleObjFromZero.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/GubboPrefs.h"
#include "foundation/SoundManager.h"
#include "monsters/BigDaddyAnimation.h"
#include "monsters/BigDaddyData.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonsterOutAngle.h"
#include "monsters/RandPathSet.h"
#include "monsters/RNS.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

// ---------------------------------------------------------------------------------------------
// Records

Wave::WaveData::WaveData(engine::GameObject* goMonsterPath, int nNumMonsters, bool bFoolMoney, float fMonsterExtraArmor)
    : _MonstersPath(goMonsterPath),
      _NumMonsters(nNumMonsters),
      _FoolMoney(bFoolMoney),
      _MonsterExtraArmor(fMonsterExtraArmor) {}

RNS* Wave::WaveData::COPath() const { return m_COPath.Get(); }

void Wave::WaveData::SetCOPath(RNS* path) { m_COPath = path; }

MonsterOutAngle* Wave::WaveData::COMonsterOutAngle() const { return m_COMonsterOutAngle.Get(); }

void Wave::WaveData::DescribeRecord(engine::RecordBuilder<WaveData>& b) {
    b.Field("_MonstersPath", &WaveData::_MonstersPath);
    b.Field("_NumMonsters", &WaveData::_NumMonsters);
    b.Field("_FoolMoney", &WaveData::_FoolMoney);
    b.Field("_MonsterExtraArmor", &WaveData::_MonsterExtraArmor);
}

// These fields are what Save writes and Load brings back. Handles, renderers and the sub-wave list
// are not among them; Awake and Start set those up.
void Wave::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    b.Field("m_bMonsterChildKilled", &PrivateData::m_bMonsterChildKilled);
    b.Field("m_bWaitToEmitMonsters", &PrivateData::m_bWaitToEmitMonsters);
    b.Field("m_nCurrEnterpath", &PrivateData::m_nCurrEnterpath);
    b.Field("m_nWaveID", &PrivateData::m_nWaveID);
    b.Field("m_nCurrtentAddWave", &PrivateData::m_nCurrtentAddWave);
    b.Field("m_nTotalMonstersToSpawn", &PrivateData::m_nTotalMonstersToSpawn);
    b.Field("m_nTotalMonstersSpawned", &PrivateData::m_nTotalMonstersSpawned);
    b.Field("m_nNumMonsterHavePowerUp", &PrivateData::m_nNumMonsterHavePowerUp);
    b.Field("m_nNumActiveMonsters", &PrivateData::m_nNumActiveMonsters);
    b.Field("m_nNumMonstersReachEnd", &PrivateData::m_nNumMonstersReachEnd);
    b.Field("m_fSpeed", &PrivateData::m_fSpeed);
    b.Field("m_fTimer", &PrivateData::m_fTimer);
    b.Field("m_fMonsterDestroyMoney", &PrivateData::m_fMonsterDestroyMoney);
    b.Field("m_fHappyTime", &PrivateData::m_fHappyTime);
    b.Field("m_fWaveSplinePos", &PrivateData::m_fWaveSplinePos);
    b.Field("m_vStartPosSpline", &PrivateData::m_vStartPosSpline);
    b.Field("m_ePortalState", &PrivateData::m_ePortalState);
}

void Wave::ClearEvents() {
    EventWaveStartedEmiting.Clear();
    EventWaveEndedEmiting.Clear();
    EventForcedToEmitt.Clear();
}

void Wave::Describe(engine::TypeBuilder& b) {
    b.ExecutionOrder(kExecutionOrder);
    b.Field("WaitTimeToMove", &Wave::WaitTimeToMove);
    b.Field("TimeToReachPortal", &Wave::TimeToReachPortal);
    b.Field("TimeBtwEmitMonsters", &Wave::TimeBtwEmitMonsters);
    b.Field("MonstersPath", &Wave::MonstersPath);
    b.Field("MonstersToSpawn", &Wave::MonstersToSpawn);
    b.Field("NumMonstersToSpawn", &Wave::NumMonstersToSpawn);
    b.Field("WaveDestroyMoney", &Wave::WaveDestroyMoney);
    b.Field("_FoolMoney", &Wave::_FoolMoney);
    b.Field("_MonsterExtraArmor", &Wave::_MonsterExtraArmor);
    b.Field("WavePathEnter", &Wave::WavePathEnter);
    b.Field("WavePathLeave", &Wave::WavePathLeave);
    b.Field("MonstersDaddy", &Wave::MonstersDaddy);
    b.Field("_ExtraWaves", &Wave::_ExtraWaves);
    b.Field("MonstersBoss", &Wave::MonstersBoss);
    b.Field("BossArmorScaleParam", &Wave::BossArmorScaleParam);
    b.Field("AddWaveEnterPath", &Wave::AddWaveEnterPath);
    b.Field("HappyTime", &Wave::HappyTime);
    b.Field("PowerUp", &Wave::PowerUp);
    b.Field("_SwitchEmitting", &Wave::_SwitchEmitting);
}

// ---------------------------------------------------------------------------------------------
// Helpers

RNS* Wave::SplineOf(engine::GameObject* go) {
    // A null object gives a null spline, so callers can try a fallback path without testing the
    // object first.
    if (!go) return nullptr;
    if (RNS* spline = go->GetComponent<RNS>()) return spline;
    return go->GetComponentInChildren<RNS>(true);
}

float Wave::LogicDeltaTime() { return LogicManager::deltaTime(); }

// Without a level the wave still runs. With one, a stage state other than these two freezes the
// wave, its timers included.
bool Wave::StageAllowsSteps() {
    const Level* level = Level::instance.Get();
    if (!level) return true;
    const Level::EGameState state = level->StageState();
    return state == Level::MODE_NORMAL || state == Level::END_GAME;
}

// Without a manager the factor is 0, which leaves the designer's counts as they are.
float Wave::ExtraMonstersInWave() {
    const WaveManager* manager = WaveManager::instance.Get();
    return manager ? manager->ExtraMonstersInWave() : 0.0f;
}

int Wave::ScaledCount(int n, float f) {
    // The extra part is cut down to a whole number: 10 monsters with a factor of 0.25 give 2.5, so
    // 2 more and 12 in all.
    const float extra = static_cast<float>(n) * f;
    return n + engine::Mathf::TruncToInt(extra);
}

// The boss is added here and not in m_nTotalMonstersToSpawn, so the money shares and the power-up
// draw are based on the ordinary monsters alone.
int Wave::NumMonstersToCountOut() const { return m_PrivateData.m_nTotalMonstersToSpawn + (MonstersBoss ? 1 : 0); }

Wave::WaveData& Wave::CurrentSubWave() {
    // The list always holds the wave's own sub-wave; a bad index (a damaged snapshot) is put back
    // in range when the snapshot is loaded.
    return m_vWaves[static_cast<size_t>(m_PrivateData.m_nCurrtentAddWave)];
}

// Falls back to the last placed position, so a wave without a carrier object still has a point to
// emit from.
engine::Vector3 Wave::DaddyPosition() const {
    if (const engine::GameObject* daddy = m_GODaddy.Get()) return daddy->transform()->position();
    return m_vDaddyPos;
}

// A null spline keeps the current position but still passes it through StageHeight. The position
// is remembered even when there is no carrier object, which is what DaddyPosition falls back on.
void Wave::PlaceDaddy(const RNS* spline, float t) {
    engine::Vector3 p = spline ? spline->GetPosition(t) : DaddyPosition();
    StageHeight::CalcPosY(p);
    m_vDaddyPos = p;
    if (engine::GameObject* daddy = m_GODaddy.Get()) daddy->transform()->SetPosition(p);
}

// True plays the stage-enter sound, false the walk sound. Without carrier data or a sound manager
// the wave is silent.
void Wave::PlayDaddySound(bool bEnter) {
    const BigDaddyData* data = m_COBigDaddyData.Get();
    SoundManager* sound = SoundManager::instance.Get();
    if (!data || !sound) return;
    sound->PlaySound(bEnter ? data->SfxStageEnter : data->_SfxStageWalk);
    // A carrier that starts walking enters at the walk's end: its sound is made ready now.
    if (!bEnter) sound->PrepareSound(data->SfxStageEnter);
}

void Wave::StopWalkSound() {
    const BigDaddyData* data = m_COBigDaddyData.Get();
    SoundManager* sound = SoundManager::instance.Get();
    if (!data || !sound) return;
    sound->StopSound(data->_SfxStageWalk);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Wave::Awake() {
    // The field is scaled in place and from here on holds the interval UpdateEmitting uses;
    // running Awake twice would scale it twice.
    TimeBtwEmitMonsters /= kEmitIntervalScale;

    engine::GameObject* daddy = nullptr;
    if (MonstersDaddy) daddy = engine::World::Current().Instantiate(MonstersDaddy->name(), transform());
    if (daddy) {
        // The template's own rotation, in the world, at the wave's position.
        const engine::Quaternion rotation = daddy->transform()->localRotation();
        daddy->transform()->SetPosition(transform()->position());
        daddy->transform()->SetRotation(rotation);
        m_GODaddy = daddy;
        m_COBigDaddyData = daddy->GetComponent<BigDaddyData>();
    } else if (!MonstersDaddy) {
        engine::Log::Warning("Wave nie ma big dadiego - " + name(), gameObject());
    }
    // The starting value for a wave with no carrier, until PlaceDaddy first moves it.
    m_vDaddyPos = transform()->position();

    // The carrier was created under this transform, so this search and the renderer search below
    // must come after it to find its components.
    m_COBigDaddyAnim = GetComponentInChildren<BigDaddyAnimation>(true);
    if (!m_COBigDaddyAnim)
        engine::Log::Error(name() + " - Big Daddy nie ma przydzielonego skryptu BigDaddyAnims", gameObject());

    m_vRenderers.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) m_vRenderers.emplace_back(r);
    // The wave stays hidden until InitPortal shows it.
    SetVisible(false);

    m_vWaves.clear();
    // The wave's own settings become sub-wave 0 and the extra ones follow in order. The list is
    // therefore never empty, which Load counts on when it falls back to the last index.
    m_vWaves.emplace_back(MonstersPath.Get(), NumMonstersToSpawn, _FoolMoney, _MonsterExtraArmor);
    m_vWaves.insert(m_vWaves.end(), _ExtraWaves.begin(), _ExtraWaves.end());
}

void Wave::Start() {
    const Level* level = Level::instance.Get();

    // The wave's own path comes first and the level's default second. If both are missing the wave
    // still runs, since PlaceDaddy accepts a null spline.
    RNS* enter = SplineOf(WavePathEnter.Get());
    if (!enter && level) enter = SplineOf(level->defaultWavePathIn.Get());
    if (!enter)
        engine::Log::Error(
            "Wave - " + name() +
                "Nie ma przypisanej sciezki wejscia ani nie ma domyslnej sciezki wejscie w obiekcie Level",
            gameObject());
    // Two handles are kept because MoveToNextEmitPoint replaces the first one; Restart brings it
    // back from the second.
    m_PortalEnterSpline = enter;
    m_CODefaultEnterSpline = enter;

    RNS* leave = SplineOf(WavePathLeave.Get());
    if (!leave && level) leave = SplineOf(level->defaultWavePathOut.Get());
    if (!leave)
        engine::Log::Error(
            "Wave - " + name() +
                "Nie ma przypisanej sciezki wyjscia ani nie ma domyslnej sciezki wyjscia w obiekcie Level",
            gameObject());
    m_PortalLeaveSpline = leave;

    RNS* path = SplineOf(MonstersPath.Get());
    if (!path && level) path = SplineOf(level->defaultMonstersPath.Get());
    if (!path) engine::Log::Error("Wave - " + name() + " nie ma przypisanej sciezki dla ", gameObject());
    m_CODefaultMonsterSpline = path;
    // A first value for the point where restored monsters are created; MakeMonster overwrites it
    // with the carrier's position at each spawn.
    if (path) m_PrivateData.m_vStartPosSpline = path->GetPosition(0.0f);

    // Must follow the default monster spline, which CountMonsters hands to sub-waves that have no
    // path of their own.
    InitNumMonsterInWaves();
    if (!MonstersToSpawn) engine::Log::Error("Wave " + name() + " Nie ma przypisanych potworkow", gameObject());

    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->EnableAnimation(false);
    m_bStartFinished = true;
    // Subscribing comes last, so the first step finds the splines and counts in place.
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &Wave::LogicUpdate);
}

// The callback holds a pointer to this wave, so it has to be removed before the wave is gone.
void Wave::OnDestroy() { LogicManager::EventLogicUpdate -= engine::Callback<>(this, &Wave::LogicUpdate); }

// ---------------------------------------------------------------------------------------------
// Counting

void Wave::CountMonsters(float fFactor) {
    int total = 0;
    for (WaveData& sub : m_vWaves) {
        // The factor is kept with the sub-wave so that Restart can work out the same count without
        // asking the manager again.
        sub.m_fExtraMonstersInWave = fFactor;
        sub.m_nNumMonstersToSpawn = ScaledCount(sub._NumMonsters, fFactor);
        RNS* path = SplineOf(sub._MonstersPath.Get());
        if (!path) path = m_CODefaultMonsterSpline.Get();
        sub.m_COPath = path;
        // Searched from the spline's object downwards; null means the monsters of this sub-wave
        // get no enter data in SpawnMonster.
        sub.m_COMonsterOutAngle = path ? path->GetComponentInChildren<MonsterOutAngle>(true) : nullptr;
        total += sub.m_nNumMonstersToSpawn;
    }
    m_PrivateData.m_nTotalMonstersToSpawn = total;
    m_PrivateData.m_nNumActiveMonsters = NumMonstersToCountOut();
    // The wave's money is shared evenly: 100 over 8 monsters gives 12.5 each. With no ordinary
    // monsters there is nothing to divide by, so the full sum stays as one share, which a boss
    // then receives.
    m_PrivateData.m_fMonsterDestroyMoney = total >= 1 ? static_cast<float>(WaveDestroyMoney) / static_cast<float>(total)
                                                      : static_cast<float>(WaveDestroyMoney);
    // The number drawn is a place in the spawn order; FinishSpawn compares it with the count of
    // monsters spawned so far.
    if (PowerUp) m_PrivateData.m_nNumMonsterHavePowerUp = total > 0 ? engine::Random::Range(0, total) : 0;
}

void Wave::InitNumMonsterInWaves() { CountMonsters(ExtraMonstersInWave()); }

// ---------------------------------------------------------------------------------------------
// Operations from outside

void Wave::ActivateWave() {
    m_PrivateData.m_fTimer = WaitTimeToMove;
    m_PrivateData.m_ePortalState = WAVE_WAITING;
}

void Wave::StartMovingNow() {
    // Only the timer is cleared: the wave starts moving in its next step, through UpdateWaiting.
    if (m_PrivateData.m_ePortalState == WAVE_WAITING) m_PrivateData.m_fTimer = 0.0f;
}

void Wave::StartEmittingNow() {
    // These are two separate tests on purpose: InitPortal changes the state to entering, so a
    // waiting wave also takes the second branch and is sped up at once. Monsters still come only
    // after the carrier arrives. Each further call while entering multiplies the speed again.
    if (m_PrivateData.m_ePortalState == WAVE_WAITING) {
        m_PrivateData.m_fTimer = 0.0f;
        InitPortal();
    }
    if (m_PrivateData.m_ePortalState == WAVE_ENTERING) {
        m_PrivateData.m_fSpeed *= SPEED_UP;
        EventForcedToEmitt.Invoke(this);
    }
}

void Wave::FinishLeavingNow() {
    // EndHappyDaddy switches to leaving, so a cheering carrier is sent off and sped up in the same
    // call.
    if (m_PrivateData.m_ePortalState == WAVE_EMIT_HAPPY) EndHappyDaddy();
    if (m_PrivateData.m_ePortalState == WAVE_LEAVING) m_PrivateData.m_fSpeed *= SPEED_UP;
}

void Wave::EvNextWaveEntering() {
    // The next UpdateHappy step finds the time used up and ends the cheering there.
    if (m_PrivateData.m_ePortalState == WAVE_EMIT_HAPPY) m_PrivateData.m_fHappyTime = 0.0f;
}

void Wave::EvPauseEnabled() {
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->PauseAnim(true);
}

void Wave::EvPauseDisabled() {
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->PauseAnim(false);
}

void Wave::SetVisible(bool bVisible) {
    for (const engine::Handle<engine::MeshRenderer>& h : m_vRenderers)
        if (engine::MeshRenderer* r = h.Get()) r->SetEnabled(bVisible);
}

// Takes one monster off the wave, whether killed, arrived, skipped at spawn or not restored from a
// snapshot. The count before is compared as well: going from 1 to 0 reports the wave, going from 0
// to -1 does not.
void Wave::CountOut() {
    const int before = m_PrivateData.m_nNumActiveMonsters;
    m_PrivateData.m_nNumActiveMonsters -= 1;
    // Reported once, when the last monster of the wave goes.
    if (before > 0 && m_PrivateData.m_nNumActiveMonsters <= 0)
        if (GameStatus* status = GameStatus::instance.Get()) status->EvWaveDestroid(this);
}

void Wave::EvMonsterKilled(Monster* monster) {
    (void)monster;
    // A kill cuts the cheering short. The state is then leaving, so the next test does not apply
    // to the same kill.
    if (m_PrivateData.m_ePortalState == WAVE_EMIT_HAPPY) EndHappyDaddy();
    if (m_PrivateData.m_ePortalState == WAVE_EMITING) m_PrivateData.m_bMonsterChildKilled = true;
    CountOut();
}

void Wave::EvMonsterReachEndPath(Monster* monster) {
    (void)monster;
    if (m_PrivateData.m_ePortalState == WAVE_EMIT_HAPPY) EndHappyDaddy();
    // Raised before CountOut, because GameStatus may be told there that the wave is over and
    // AllMonstersAreKilled and PercentKilled both read this count.
    m_PrivateData.m_nNumMonstersReachEnd += 1;
    CountOut();
}

void Wave::EvEndGame() {
    const eWaveState state = m_PrivateData.m_ePortalState;
    // A wave that has not started or has already left stays as it is.
    if (state == WAVE_NOT_ACTIVE || state == WAVE_LEFT) return;
    StopWalkSound();
    const GameStatus* status = GameStatus::instance.Get();
    // With no lives left the stage is lost and the carrier cheers; otherwise its animation is told
    // it is no longer active.
    if (status && status->CurrentLife() <= 0) {
        StartHappyDaddy(kLostStageHappyTime);
        PlayDaddySound(true);
    } else if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) {
        anim->onNotActive();
    }
    // Must be the last assignment: StartHappyDaddy has just set the happy state, which would let
    // the carrier walk out later.
    m_PrivateData.m_ePortalState = WAVE_END_GAME;
}

void Wave::Restart() {
    PrivateData& d = m_PrivateData;
    d.m_bWaitToEmitMonsters = false;
    d.m_bMonsterChildKilled = false;
    // The counts were used up by the last run and are worked out again from the stored factor.
    // Paths and money shares do not change between runs and are kept.
    for (WaveData& sub : m_vWaves)
        sub.m_nNumMonstersToSpawn = ScaledCount(sub._NumMonsters, sub.m_fExtraMonstersInWave);
    d.m_nCurrtentAddWave = 0;
    d.m_nTotalMonstersSpawned = 0;
    if (PowerUp)
        d.m_nNumMonsterHavePowerUp =
            d.m_nTotalMonstersToSpawn > 0 ? engine::Random::Range(0, d.m_nTotalMonstersToSpawn) : 0;
    // Zero until InitPortal fills in the full number again.
    d.m_nNumActiveMonsters = 0;
    d.m_nNumMonstersReachEnd = 0;
    d.m_fHappyTime = 0.0f;
    d.m_fTimer = 0.0f;
    d.m_fSpeed = 0.0f;
    // -1 stands for the default enter path; 0 and up index AddWaveEnterPath.
    d.m_nCurrEnterpath = -1;
    d.m_ePortalState = WAVE_NOT_ACTIVE;
    d.m_fWaveSplinePos = 0.0f;
    m_PortalEnterSpline = m_CODefaultEnterSpline.Get();
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) {
        anim->Restart();
        anim->EnableAnimation(false);
    }
    SetVisible(false);
}

// ---------------------------------------------------------------------------------------------
// The logic step

void Wave::LogicUpdate() {
    const eWaveState state = m_PrivateData.m_ePortalState;
    // A wave not started, gone or ended has no step, whatever the stage does.
    if (state == WAVE_NOT_ACTIVE || state == WAVE_LEFT || state == WAVE_END_GAME) return;
    if (!StageAllowsSteps()) return;
    const float dt = LogicDeltaTime();
    // One handler runs per step, chosen by the state at its start. A state set inside a handler is
    // acted on in the next step.
    switch (state) {
    case WAVE_WAITING: UpdateWaiting(dt); break;
    case WAVE_ENTERING: UpdateEntering(); break;
    case WAVE_EMITING: UpdateEmitting(dt); break;
    case WAVE_LEAVING: UpdateLeaving(); break;
    case WAVE_EMIT_HAPPY: UpdateHappy(dt); break;
    case WAVE_NOT_ACTIVE:
    case WAVE_LEFT:
    case WAVE_END_GAME: break;
    }
}

void Wave::UpdateWaiting(float dt) {
    m_PrivateData.m_fTimer -= dt;
    if (m_PrivateData.m_fTimer <= 0.0f) InitPortal();
}

void Wave::InitPortal() {
    // Written as a negation so that NaN is caught too. The replacement is stored in the field
    // because the speed here and in InitLeavingPortal divides by it.
    if (!(TimeToReachPortal > 0.0f)) {
        engine::Log::Error("Time to reach portal <= 0: wave " + name() + " has TimeToReachPortal " +
                               std::to_string(TimeToReachPortal) + "; " + std::to_string(kMinTimeToReachPortal) +
                               " s is used",
                           gameObject());
        TimeToReachPortal = kMinTimeToReachPortal;
    }
    PlaceDaddy(m_PortalEnterSpline.Get(), 0.0f);
    // Speed is in path fractions per second: a time of 4 s gives 0.25, so a step of 0.5 s moves
    // the carrier by 0.125.
    m_PrivateData.m_fSpeed = 1.0f / TimeToReachPortal;
    m_PrivateData.m_fTimer = TimeToReachPortal;
    m_PrivateData.m_nNumActiveMonsters = NumMonstersToCountOut();
    m_PrivateData.m_nNumMonstersReachEnd = 0;
    SetVisible(true);
    m_PrivateData.m_ePortalState = WAVE_ENTERING;
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) {
        // Start and Restart leave the animation switched off, so it is enabled before it is told
        // to enter.
        anim->EnableAnimation(true);
        anim->onEntering();
    }
    // Told last among the state changes, so GameStatus sees a visible, entering wave with its full
    // monster count.
    if (GameStatus* status = GameStatus::instance.Get()) status->EvWaveStartedEntering(this);
    PlayDaddySound(false);
}

void Wave::UpdateEntering() {
    PrivateData& d = m_PrivateData;
    d.m_fWaveSplinePos += d.m_fSpeed * LogicDeltaTime();
    if (d.m_fWaveSplinePos < 1.0f) {
        PlaceDaddy(m_PortalEnterSpline.Get(), d.m_fWaveSplinePos);
        return;
    }
    StopWalkSound();
    PlayDaddySound(true);
    d.m_ePortalState = WAVE_EMITING;
    BigDaddyAnimation* anim = m_COBigDaddyAnim.Get();
    // Only a wave without ordinary monsters keeps the walk phase, for the boss that MakeMonster
    // creates. It has to be read before onEmitting changes the animation.
    if (d.m_nTotalMonstersToSpawn == 0 && anim) m_fAnimEnteringNormalized = anim->AnimWalkNormalizedTime();
    if (anim) anim->onEmitting();
    // The step may overshoot the end, so the position is pinned to exactly 1 before the carrier is
    // placed.
    d.m_fWaveSplinePos = 1.0f;
    PlaceDaddy(m_PortalEnterSpline.Get(), 1.0f);
    // A timer of 0 lets the first monster out in the first emitting step.
    d.m_fTimer = 0.0f;
    EventWaveStartedEmiting.Invoke(this);
}

void Wave::UpdateEmitting(float dt) {
    PrivateData& d = m_PrivateData;
    // While this flag is set emission stands still, and the timer does not run down either.
    if (d.m_bWaitToEmitMonsters) return;
    // Moving on takes a step of its own, so no monster is emitted in the step that ends a
    // sub-wave.
    if (CurrentSubWave().m_nNumMonstersToSpawn <= 0) {
        EndSubWave();
        return;
    }
    d.m_fTimer -= dt;
    if (d.m_fTimer > 0.0f) return;
    // The timer's depth below zero is how late the monster is, and it is moved ahead by that much.
    // With 0.02 s left and a step of 0.05 s it is 0.03 s late.
    SpawnMonster(false, std::fabs(d.m_fTimer));
    // Adding the interval instead of setting it keeps the lateness: -0.03 plus 0.5 leaves 0.47, so
    // the spacing does not drift with the step length.
    d.m_fTimer += TimeBtwEmitMonsters;
    // Must follow the spawn, because FinishSpawn takes the monster off the current sub-wave.
    if (_SwitchEmitting) SwitchSubWave();
}

void Wave::SwitchSubWave() {
    const int n = static_cast<int>(m_vWaves.size());
    int& current = m_PrivateData.m_nCurrtentAddWave;
    // The search begins at the next sub-wave and tries the current one last. With 3, 0 and 2
    // monsters left and index 0 current, it skips the empty one and stops at index 2.
    for (int i = 0; i < n; ++i) {
        current = (current + 1) % n;
        if (m_vWaves[static_cast<size_t>(current)].m_nNumMonstersToSpawn >= 1) break;
    }
    // Every sub-wave is spent: the last one stands, so the next step ends the emission.
    if (m_vWaves[static_cast<size_t>(current)].m_nNumMonstersToSpawn == 0) current = n - 1;
}

void Wave::EndSubWave() {
    PrivateData& d = m_PrivateData;
    d.m_bMonsterChildKilled = false;
    // A further enter path goes first, then a further sub-wave from the same spot, then the boss,
    // and last the way out. With two extra enter paths and three sub-waves, the first two calls
    // each take a path and a sub-wave together, and the third ends the emission.
    if (d.m_nCurrEnterpath + 1 < static_cast<int>(AddWaveEnterPath.size())) {
        MoveToNextEmitPoint();
        return;
    }
    if (d.m_nCurrtentAddWave + 1 < static_cast<int>(m_vWaves.size())) {
        d.m_nCurrtentAddWave += 1;
        return;
    }
    if (MonstersBoss) {
        BigDaddyAnimation* anim = m_COBigDaddyAnim.Get();
        if (anim) anim->onNotActive();
        // The boss appears where the carrier stands, so it is spawned before the carrier is put at
        // the end of the leave path.
        SpawnMonster(true, 0.0f);
        if (WaveManager* manager = WaveManager::instance.Get()) manager->AdvanceWave(this);
        PlaceDaddy(m_PortalLeaveSpline.Get(), 1.0f);
        // A boss wave goes straight to the left state, without cheering or a walk out.
        d.m_ePortalState = WAVE_LEFT;
        if (anim) anim->onNotActive();
        d.m_fTimer = 0.0f;
        SetVisible(false);
        return;
    }
    // Puts the carrier at the start of the leave path first, so it cheers there and EndHappyDaddy
    // only has to change the state to set it walking.
    InitLeavingPortal();
    StartHappyDaddy(HappyTime);
    EventWaveEndedEmiting.Invoke(this);
}

void Wave::MoveToNextEmitPoint() {
    PrivateData& d = m_PrivateData;
    d.m_nCurrEnterpath += 1;
    // Each enter path normally brings the next sub-wave with it. If none is left the carrier still
    // walks the path, but the current sub-wave is spent, so EndSubWave runs again on arrival.
    if (d.m_nCurrtentAddWave + 1 < static_cast<int>(m_vWaves.size())) d.m_nCurrtentAddWave += 1;
    else engine::Log::Warning("nie ma dodatkowych sciezek i liczba emitowanych potworkow", gameObject());
    m_PortalEnterSpline = SplineOf(AddWaveEnterPath[static_cast<size_t>(d.m_nCurrEnterpath)].Get());
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->onEntering();
    d.m_fTimer = TimeToReachPortal;
    // The position still stands at 1 from the last arrival; without this reset the carrier would
    // arrive in its next step.
    d.m_fWaveSplinePos = 0.0f;
    d.m_ePortalState = WAVE_ENTERING;
}

void Wave::InitLeavingPortal() {
    m_PrivateData.m_fTimer = TimeToReachPortal;
    PlaceDaddy(m_PortalLeaveSpline.Get(), 0.0f);
    m_PrivateData.m_fWaveSplinePos = 0.0f;
    // Set afresh, so a speed-up from StartEmittingNow does not carry over to the way out.
    m_PrivateData.m_fSpeed = 1.0f / TimeToReachPortal;
}

// The state changes before the caller continues, so EvEndGame has to set its own state afterwards.
void Wave::StartHappyDaddy(float fTime) {
    m_PrivateData.m_ePortalState = WAVE_EMIT_HAPPY;
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->onHeappy();
    m_PrivateData.m_fHappyTime = fTime;
}

void Wave::UpdateHappy(float dt) {
    m_PrivateData.m_fHappyTime -= dt;
    if (m_PrivateData.m_fHappyTime <= 0.0f) {
        m_PrivateData.m_fHappyTime = 0.0f;
        EndHappyDaddy();
    }
}

// Reached when the time runs out, when a monster is killed or arrives during the cheering, and
// from FinishLeavingNow. It starts the walk sound again, which UpdateLeaving stops at the end.
void Wave::EndHappyDaddy() {
    if (m_PrivateData.m_ePortalState == WAVE_END_GAME) return;
    PlayDaddySound(false);
    m_PrivateData.m_ePortalState = WAVE_LEAVING;
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) anim->onLeaving();
    m_PrivateData.m_fHappyTime = 0.0f;
}

void Wave::UpdateLeaving() {
    PrivateData& d = m_PrivateData;
    d.m_fWaveSplinePos += d.m_fSpeed * LogicDeltaTime();
    if (d.m_fWaveSplinePos < 1.0f) {
        PlaceDaddy(m_PortalLeaveSpline.Get(), d.m_fWaveSplinePos);
        return;
    }
    d.m_fWaveSplinePos = 1.0f;
    StopWalkSound();
    d.m_ePortalState = WAVE_LEFT;
    if (BigDaddyAnimation* anim = m_COBigDaddyAnim.Get()) {
        // The animation is told first and switched off second, as it was switched on before its
        // first call in InitPortal.
        anim->onNotActive();
        anim->EnableAnimation(false);
    }
    d.m_fTimer = 0.0f;
    SetVisible(false);
    // A null spline leaves the carrier where it was last placed and only passes it through
    // StageHeight again.
    PlaceDaddy(nullptr, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Emitting a monster

Monster* Wave::MakeMonster(bool bIsBoss) {
    PrivateData& d = m_PrivateData;
    // Kept in the saved record, so monsters restored from a snapshot are created at the last
    // emission point.
    d.m_vStartPosSpline = DaddyPosition();
    const engine::Vector3 pos = d.m_vStartPosSpline;
    MonsterManager* manager = MonsterManager::instance.Get();
    if (!manager) {
        engine::Log::Error("Wave " + name() + ": no monster manager; the monster is skipped", gameObject());
        // A null result is not an error for the caller: SpawnMonster counts the monster as skipped
        // and the wave goes on.
        return nullptr;
    }
    Monster* monster = nullptr;
    float armorScale = 1.0f;
    if (bIsBoss) {
        engine::GameObject* go = engine::World::Current().Instantiate(
            MonstersBoss->name(), pos, engine::Quaternion::Identity(), manager->transform());
        monster = go ? go->GetComponent<Monster>() : nullptr;
        if (!monster) {
            engine::Log::Error("Wave " + name() + ": the boss template \"" + MonstersBoss->name() +
                                   "\" gives no Monster; the boss is skipped",
                               gameObject());
            // An object that turned out not to be a monster is removed, so nothing is left
            // standing under the manager.
            if (go) engine::World::Current().Destroy(go);
            return nullptr;
        }
        monster->BugFixSetPosition(pos);
        // In a wave with just a boss, the boss takes up the walk animation at the phase the
        // carrier had reached; otherwise it starts at 0.
        monster->SetAnimWalkNormalizedTime(d.m_nTotalMonstersToSpawn == 0 ? m_fAnimEnteringNormalized : 0.0f);
        armorScale = BossArmorScaleParam;
    } else {
        if (!MonstersToSpawn) return nullptr;
        monster = manager->CreateMonster(MonstersToSpawn, pos, engine::Quaternion::Identity());
        if (!monster) return nullptr;
    }
    const WaveData& sub = CurrentSubWave();
    monster->SetSpline(sub.COPath());
    // With _FoolMoney set the share is passed on as a negative amount.
    monster->SetMonsterDestroyMoney(sub._FoolMoney ? -d.m_fMonsterDestroyMoney : d.m_fMonsterDestroyMoney);
    monster->SetWaveID(d.m_nWaveID);
    const Level* level = Level::instance.Get();
    monster->SetExtraArmor(armorScale * (level ? level->GetMonstersExtraArmor() : 1.0f));
    monster->SetParentWave(this);
    monster->SetIsBoss(bIsBoss);
    return monster;
}

void Wave::FinishSpawn(Monster* monster, float fDeltaTime) {
    PrivateData& d = m_PrivateData;
    if (MonsterManager* manager = MonsterManager::instance.Get()) manager->EvCreateMonster(monster);
    // Uses up one place of the current sub-wave; UpdateEmitting ends the sub-wave when none is
    // left.
    CurrentSubWave().m_nNumMonstersToSpawn -= 1;
    // Compared before the count goes up, so it is the zero-based place of this monster: a draw of
    // 3 gives the power-up to the fourth one.
    if (PowerUp && d.m_nTotalMonstersSpawned == d.m_nNumMonsterHavePowerUp) monster->SetGOPowerUp(PowerUp);
    d.m_nTotalMonstersSpawned += 1;
    // Growth and movement are both advanced by the lateness, so the monster is as far along as if
    // it had been spawned on time.
    if (ScaleObjFromZero* grow = monster->COScaleFromZero()) grow->MyUpdate(fDeltaTime);
    monster->UpdateEntering(fDeltaTime);
}

// Books a monster that could not be made as spawned and gone. Without the first line emission
// would try for ever, and without CountOut the wave would wait for a monster that does not exist.
void Wave::SkipMonster() {
    CurrentSubWave().m_nNumMonstersToSpawn -= 1;
    m_PrivateData.m_nTotalMonstersSpawned += 1;
    CountOut();
}

// A manager factor of 0.5 gives the boss 1.5; without a manager it gets 1.
void Wave::ArmBoss(Monster* boss) { boss->SetExtraArmor(1.0f + ExtraMonstersInWave()); }

void Wave::SpawnMonster(bool bIsBoss, float fDeltaTime) {
    Monster* monster = MakeMonster(bIsBoss);
    if (!monster) {
        SkipMonster();
        return;
    }
    if (bIsBoss) {
        ArmBoss(monster);
    } else if (MonsterOutAngle* jump = CurrentSubWave().COMonsterOutAngle()) {
        // The enter data has to be set before FinishSpawn, which already runs the monster's first
        // entering update.
        monster->InitEnterData(jump->ForceAndAnge());
    }
    FinishSpawn(monster, fDeltaTime);
}

// ---------------------------------------------------------------------------------------------
// Properties

bool Wave::AllMonstersAreKilled() const {
    // A monster at the path's end rules this out for the rest of the run. The result is also true
    // after Restart until InitPortal sets the active count.
    return m_PrivateData.m_nNumActiveMonsters <= 0 && m_PrivateData.m_nNumMonstersReachEnd == 0;
}

float Wave::PercentKilled() const {
    // The share of the wave, boss included, that has not reached the end: 5 of 20 arrived gives
    // 0.75. Monsters still walking count as stopped, so the value starts at 1 and falls.
    const int total = NumMonstersToCountOut();
    const int reached = m_PrivateData.m_nNumMonstersReachEnd;
    if (total > 0) return 1.0f - static_cast<float>(reached) / static_cast<float>(total);
    return reached > 0 ? 0.0f : 1.0f;
}

float Wave::EnteringTimeToReachEndPath() const {
    if (m_PrivateData.m_ePortalState != WAVE_ENTERING) return 0.0f;
    // The remaining part of the path at normal speed: 4 s at position 0.25 gives 3 s. A speed-up
    // is not taken into account.
    return TimeToReachPortal * (1.0f - m_PrivateData.m_fWaveSplinePos);
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void Wave::Save() const { GubboPrefs::SaveObject(gameObject()->name(), &m_PrivateData); }

void Wave::Load() {
    std::optional<PrivateData> record = GubboPrefs::LoadObject<PrivateData>(gameObject()->name());
    if (!record) {
        engine::Log::Error("Wave " + name() + ": no stored state under \"" + gameObject()->name() +
                               "\"; the wave keeps its current state",
                           gameObject());
        return;
    }
    // The whole record is taken over first, and its two indexes are then brought into range before
    // anything uses them.
    m_PrivateData = *record;
    PrivateData& d = m_PrivateData;
    const int numSubWaves = static_cast<int>(m_vWaves.size());
    if (d.m_nCurrtentAddWave < 0 || d.m_nCurrtentAddWave >= numSubWaves) {
        engine::Log::Error("Wave " + name() + ": stored sub-wave " + std::to_string(d.m_nCurrtentAddWave) +
                               " is out of range; the last sub-wave is used",
                           gameObject());
        d.m_nCurrtentAddWave = numSubWaves - 1;
    }
    const int numEnterPaths = static_cast<int>(AddWaveEnterPath.size());
    if (d.m_nCurrEnterpath < -1 || d.m_nCurrEnterpath >= numEnterPaths) {
        engine::Log::Error("Wave " + name() + ": stored enter path " + std::to_string(d.m_nCurrEnterpath) +
                               " is out of range; the last one is used",
                           gameObject());
        // With no extra enter paths this gives -1, the default enter path.
        d.m_nCurrEnterpath = numEnterPaths - 1;
    }
    // The spline handle is not part of the record, so it is found again from the index. With -1
    // the handle keeps the spline it has.
    if (!AddWaveEnterPath.empty() && d.m_nCurrEnterpath >= 0)
        m_PortalEnterSpline = SplineOf(AddWaveEnterPath[static_cast<size_t>(d.m_nCurrEnterpath)].Get());

    BigDaddyAnimation* anim = m_COBigDaddyAnim.Get();
    const float pos = d.m_fWaveSplinePos;
    // Brings visibility, position and animation in line with the loaded state. It does not go
    // through the usual transitions, so no sounds are played and no wave events are raised.
    switch (d.m_ePortalState) {
    case WAVE_NOT_ACTIVE:
        SetVisible(false);
        if (anim) anim->onNotActive();
        PlaceDaddy(nullptr, 0.0f);
        break;
    // A waiting wave is only placed; InitPortal shows it when the timer runs out.
    case WAVE_WAITING: PlaceDaddy(m_PortalEnterSpline.Get(), pos); break;
    case WAVE_ENTERING:
    case WAVE_EMITING:
        SetVisible(true);
        PlaceDaddy(m_PortalEnterSpline.Get(), pos);
        if (anim) {
            anim->EnableAnimation(true);
            if (d.m_ePortalState == WAVE_ENTERING) anim->onEntering();
            else anim->onEmitting();
        }
        break;
    case WAVE_LEAVING:
    // A cheering carrier also stands on the leave path, where InitLeavingPortal put it, so both
    // states share the placing.
    case WAVE_EMIT_HAPPY:
        SetVisible(true);
        PlaceDaddy(m_PortalLeaveSpline.Get(), pos);
        if (anim) {
            anim->EnableAnimation(true);
            if (d.m_ePortalState == WAVE_LEAVING) anim->onLeaving();
            else anim->onHeappy();
        }
        break;
    case WAVE_LEFT:
        SetVisible(false);
        PlaceDaddy(m_PortalLeaveSpline.Get(), pos);
        if (anim) anim->onNotActive();
        break;
    case WAVE_END_GAME: PlaceDaddy(nullptr, 0.0f); break;
    }
}

Monster* Wave::CreateMonsterAndLoadData(const Monster::PrivateData& data, const std::string& key) {
    const std::shared_ptr<engine::Template>& tmpl = data.m_bIsBoss ? MonstersBoss : MonstersToSpawn;
    MonsterManager* manager = MonsterManager::instance.Get();
    if (!tmpl || !manager) {
        engine::Log::Error("Wave " + name() + ": the saved monster \"" + key + "\" has no template or monster manager",
                           gameObject());
        // The stored count still includes this monster, so it is taken off or the wave would never
        // be reported as finished.
        CountOut();
        return nullptr;
    }
    // A monster must walk a path of this stage; one whose path is unknown is not brought back (and
    // no longer counts as the wave's, so the wave can still end).
    engine::GameObject* path = data.m_strPathName.empty() ? nullptr : engine::World::Current().Find(data.m_strPathName);
    if (!RandPathSet::FindSpline(path)) {
        engine::Log::Error("Wave " + name() + ": the saved monster \"" + key + "\" walks the path \"" +
                               data.m_strPathName + "\", which the stage has not; it is skipped",
                           gameObject());
        CountOut();
        return nullptr;
    }
    // The stored emission point is only where the object is created; the monster's own record is
    // handed to it by Load below.
    engine::GameObject* go = engine::World::Current().Instantiate(tmpl->name(), m_PrivateData.m_vStartPosSpline,
                                                                  engine::Quaternion::Identity(), manager->transform());
    Monster* monster = go ? go->GetComponent<Monster>() : nullptr;
    if (!monster) {
        engine::Log::Error("Wave " + name() + ": the template \"" + tmpl->name() + "\" gives no Monster", gameObject());
        if (go) engine::World::Current().Destroy(go);
        return nullptr;
    }
    monster->SetParentWave(this);
    const Level* level = Level::instance.Get();
    monster->SetExtraArmor((data.m_bIsBoss ? BossArmorScaleParam : 1.0f) *
                           (level ? level->GetMonstersExtraArmor() : 1.0f));
    // A boss gets the same armour call as in SpawnMonster, after the general one and before its
    // record is loaded.
    if (data.m_bIsBoss) ArmBoss(monster);
    monster->Load(key, data);
    m_PrivateData.m_nTotalMonstersSpawned += 1;
    return monster;
}
