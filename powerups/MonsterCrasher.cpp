/*
 * Walks a creature backwards along linked paths, trading its health against the monsters it meets,
 * until it dies and destroys itself. Awake() caches the components and subscribes to the logic
 * clock, and SetSpline() puts the creature on a path. From then on LogicUpdate() drives it,
 * through Walk() and Crush() while MOVING and through UpdateDying() afterwards. The position on a
 * path is a fraction, 1 at its end and 0 at its start. StartDying() is the one way into DYING, and
 * nothing leads back.
 */
#include "powerups/MonsterCrasher.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "monsters/GoToRandPath.h"
#include "monsters/Monster.h"
#include "monsters/RNS.h"
#include "monsters/ReturnToRandPath.h"
#include "powerups/PowerUpManager.h"
#include "services/KWAchievements.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {

constexpr float kEditorSpeedScale = 100.0f;

bool InNormalPlay() {
    const Level* level = Level::instance.Get();
    return !level || level->StageState() == Level::MODE_NORMAL;
}

} // namespace

void MonsterCrasher::Describe(engine::TypeBuilder& b) {
    b.Field("_SplineSpeed", &MonsterCrasher::_SplineSpeed);
    b.Field("_BSRange", &MonsterCrasher::_BSRange);
    b.Field("_Health", &MonsterCrasher::_Health);
    b.Message("KillYourself", &MonsterCrasher::KillYourself);
}

void MonsterCrasher::Awake() {
    // The default of 5 becomes 0.05 units a second. The field is changed in place, so a second
    // Awake() would scale it again.
    _SplineSpeed /= kEditorSpeedScale;
    m_vPosition = transform()->position();
    m_COAudio = GetComponentInChildren<engine::AudioSource>(true);
    m_COAnimation = GetComponentInChildren<engine::Animation>(true);
    GameStatus::EventGamePaused += engine::Callback<bool>(this, &MonsterCrasher::EvGamePaused);
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &MonsterCrasher::LogicUpdate);
    m_bSubscribed = true;
}

void MonsterCrasher::OnDestroy() {
    if (!m_bSubscribed) return;
    GameStatus::EventGamePaused -= engine::Callback<bool>(this, &MonsterCrasher::EvGamePaused);
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &MonsterCrasher::LogicUpdate);
    m_bSubscribed = false;
}

void MonsterCrasher::SetSpline(RNS* spline) {
    int hops = 0;
    while (spline) {
        const GoToRandPath* fork = spline->GetComponentInChildren<GoToRandPath>(true);
        if (!fork) break;
        // The 65th fork ends the loop with spline still on the last path reached, so looping data
        // costs a log line and not a hang.
        if (++hops > kMaxForkHops) {
            engine::Log::Error("MonsterCrasher: the forks from path \"" + spline->gameObject()->Path() +
                                   "\" go on beyond " + std::to_string(kMaxForkHops) +
                                   " paths (they loop); the crasher starts there",
                               gameObject());
            break;
        }
        RNS* next = fork->RandPath();
        if (!next) {
            engine::Log::Error("MonsterCrasher: the fork on path \"" + spline->gameObject()->Path() +
                                   "\" gives no further path; the crasher starts there",
                               gameObject());
            break;
        }
        spline = next;
    }
    // Both error exits above leave spline set, so only a null argument leads to the dying branch
    // below.
    m_COSpline = spline;
    if (!spline) {
        engine::Log::Error("MonsterCrasher: no path to walk; the crasher dies", gameObject());
        StartDying();
        return;
    }
    m_fSplinePos = 1.0f;
    m_vPosition = StageHeight::WithPosY(spline->GetPosition(m_fSplinePos));
    Place();
}

RNS* MonsterCrasher::Spline() const { return m_COSpline.Get(); }

void MonsterCrasher::Place() { transform()->SetPosition(m_vPosition); }

void MonsterCrasher::KillYourself() {
    if (m_eBukkaState != DYING) StartDying();
}

void MonsterCrasher::StartDying() {
    m_eBukkaState = DYING;
    // Without an Animation nothing is played, and UpdateDying() finishes at its next step.
    if (engine::Animation* anim = m_COAnimation.Get()) {
        anim->Stop();
        anim->Play(kDeadClip);
    }
}

void MonsterCrasher::EvGamePaused(bool bPause) {
    engine::AudioSource* audio = m_COAudio.Get();
    if (!audio) return;
    if (bPause) audio->Pause();
    else audio->Play();
}

void MonsterCrasher::LogicUpdate() {
    // The first test stops a crasher that has already asked for its own removal from ending the
    // power-up a second time.
    if (gameObject()->IsDestroying() || !InNormalPlay()) return;
    if (m_eBukkaState == MOVING) Walk(LogicManager::deltaTime());
    else UpdateDying();
}

void MonsterCrasher::Walk(float dt) {
    RNS* spline = m_COSpline.Get();
    if (!spline) {
        StartDying();
        return;
    }
    const float length = spline->MaxDistance();
    // The step is divided by the length to turn units into a fraction: 0.05 units a second on a
    // path of length 10 takes off 0.005 each second. A path without length counts as finished
    // instead of dividing by zero.
    m_fSplinePos = length > 0.0f ? m_fSplinePos - _SplineSpeed * dt / length : 0.0f;
    if (m_fSplinePos > kPathStartMargin) {
        m_vPosition = StageHeight::WithPosY(spline->GetPosition(m_fSplinePos));
        Place();
        Crush();
        return;
    }
    if (const ReturnToRandPath* back = spline->GetComponent<ReturnToRandPath>()) {
        if (RNS* next = back->RandPath()) {
            m_COSpline = next;
            // Adding 1 carries the remainder over, so 0.03 left on the old path becomes 1.03 on
            // the next. The creature is not moved and hits nothing in this step.
            m_fSplinePos += 1.0f;
            return;
        }
        engine::Log::Error("MonsterCrasher: the way back from path \"" + spline->gameObject()->Path() +
                               "\" gives no further path; the crasher dies",
                           gameObject());
    }
    StartDying();
}

void MonsterCrasher::Crush() {
    MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    monsters->GetMonstersInRange(m_vMonstersInCloud, m_vPosition, _BSRange);
    for (const MonsterManager::CMonsterDistPair& pair : m_vMonstersInCloud) {
        Monster* monster = pair.m_COObj;
        if (!monster) continue;
        const float armor = monster->DestArmor();
        if (armor <= 0.0f) continue;
        // The armor is read before the hit, which may lower it. With health 10 against monsters
        // that have 4, 3 and 5 left, the hits are 10, 6 and 3, and the crasher ends at -2 and
        // dies.
        if (monster->Hit(_Health))
            if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvBukaKilledMonster();
        _Health -= armor;
        if (_Health <= 0.0f) {
            m_vMonstersInCloud.clear();
            StartDying();
            return;
        }
    }
    m_vMonstersInCloud.clear();
}

void MonsterCrasher::UpdateDying() {
    engine::Animation* anim = m_COAnimation.Get();
    const engine::AnimationState* state = anim ? anim->GetState(kDeadClip) : nullptr;
    // A clip that stopped by itself (a Once clip rewinds when it ends) has played through.
    const bool done = !state || !state->enabled() || state->normalizedTime() >= 1.0f;
    if (!done) return;
    m_fSplinePos = 0.0f;
    // This drops the template from the manager's record, so SavePowerUps() does not write the name
    // of a crasher that is gone.
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->EndPowerMonsterCrasher();
    engine::World::Current().Destroy(gameObject());
}
