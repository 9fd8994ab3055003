#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "monsters/Monster.h"
#include "foundation/Delegate.h"

namespace engine {
class MeshRenderer;
}
class BigDaddyAnimation;
class BigDaddyData;
class MonsterOutAngle;
class RNS;

// One wave of a stage, on a child of the wave manager's object (the children's order is the
// waves' order). Activated, it waits, then its carrier (a model instantiated from MonstersDaddy
// under the wave object) walks in along the enter spline to an emit point and emits the wave's
// monsters there one at a time, in sub-waves; when the wave names extra enter paths it walks on to
// further emit points and emits the following sub-waves there. After the last sub-wave it either
// releases its boss where it stands (and vanishes) or cheers for a while and walks out along the
// leave spline. Every monster it emits is told its path, money, armour and wave; the wave counts
// them back as they die or get through, and reports itself destroyed to the game status once its
// last monster (the boss included) has gone.
//
// Sub-wave 0 is the wave's own (MonstersPath, NumMonstersToSpawn, _FoolMoney,
// _MonsterExtraArmor), followed by _ExtraWaves. Each sub-wave's count is scaled by the wave
// manager's extra-monster factor f: n + trunc(n * f).
//
// Everything runs on the logic clock (the logic step time), and only while the stage state is
// MODE_NORMAL or END_GAME. Waves start before the wave manager (execution order), so their
// totals are counted when it reads them.
class Wave : public engine::Component {
public:
    using delegateEvWave = Delegate<Wave*>;

    enum eWaveState {
        WAVE_NOT_ACTIVE = 0,
        WAVE_WAITING = 1,
        WAVE_ENTERING = 2,
        WAVE_EMITING = 3,
        WAVE_LEAVING = 4,
        WAVE_LEFT = 5,
        WAVE_EMIT_HAPPY = 6,
        WAVE_END_GAME = 7
    };
    ENGINE_ENUM_NAMES(friend, eWaveState, WAVE_NOT_ACTIVE, WAVE_WAITING, WAVE_ENTERING, WAVE_EMITING, WAVE_LEAVING,
                      WAVE_LEFT, WAVE_EMIT_HAPPY, WAVE_END_GAME)

    // One sub-wave: its designer values and, once counted, its path, jump settings and the
    // monsters it still has to emit.
    struct WaveData {
        WaveData() = default;
        WaveData(engine::GameObject* goMonsterPath, int nNumMonsters, bool bFoolMoney, float fMonsterExtraArmor);

        // ---- designer-set ----
        // The sub-wave's monster path; none means the wave's resolved path.
        engine::Handle<engine::GameObject> _MonstersPath;
        int _NumMonsters = 1;
        bool _FoolMoney = false;
        // Armour added to each of its monsters (endless waves only).
        float _MonsterExtraArmor = 0.0f;

        // ---- counted ----
        engine::Handle<MonsterOutAngle> m_COMonsterOutAngle;
        engine::Handle<RNS> m_COPath;
        int m_nNumMonstersToSpawn = 0;
        // The factor used at the last count.
        float m_fExtraMonstersInWave = 0.0f;

        RNS* COPath() const;
        void SetCOPath(RNS* path);
        MonsterOutAngle* COMonsterOutAngle() const;
        int NumMonstersToSpawn() const { return m_nNumMonstersToSpawn; }
        void SetNumMonstersToSpawn(int n) { m_nNumMonstersToSpawn = n; }

        static void DescribeRecord(engine::RecordBuilder<WaveData>& b);
    };

    // The wave's state; the whole record is what a stage snapshot saves for the wave.
    struct PrivateData {
        // A monster of the wave was killed while it emitted (cleared at every sub-wave end).
        bool m_bMonsterChildKilled = false;
        // Emission is held (tutorials).
        bool m_bWaitToEmitMonsters = false;
        // The extra enter path being walked; -1 on the first enter spline.
        int m_nCurrEnterpath = -1;
        int m_nWaveID = 0;
        int m_nCurrtentAddWave = 0;
        // Regular monsters of all sub-waves (the boss not counted).
        int m_nTotalMonstersToSpawn = 0;
        // Monsters emitted so far (the boss included).
        int m_nTotalMonstersSpawned = 0;
        // Which emitted monster (0-based, in emission order) carries PowerUp.
        int m_nNumMonsterHavePowerUp = 0;
        // Monsters of the wave not yet dead or through (the boss included).
        int m_nNumActiveMonsters = 0;
        int m_nNumMonstersReachEnd = 0;
        // Carrier speed, spline lengths per second.
        float m_fSpeed = 0.0f;
        float m_fTimer = 0.0f;
        float m_fMonsterDestroyMoney = 0.0f;
        float m_fHappyTime = 0.0f;
        // Carrier position along the spline being walked, 0..1.
        float m_fWaveSplinePos = 0.0f;
        // Where the next monster is placed.
        engine::Vector3 m_vStartPosSpline = engine::Vector3::Zero();
        eWaveState m_ePortalState = WAVE_NOT_ACTIVE;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // The factor by which a hurried carrier walks faster.
    static constexpr float SPEED_UP = 10.0f;
    // The editor gives TimeBtwEmitMonsters in tenths of a second.
    static constexpr float kEmitIntervalScale = 10.0f;
    // Happy time of the carriers of a lost stage: they cheer for good.
    static constexpr float kLostStageHappyTime = 10000000.0f;
    // Waves start before the wave manager.
    static constexpr int kExecutionOrder = -20;
    // The shortest walk of the carrier along one spline; a TimeToReachPortal of 0 or below (or
    // not a number) is set to it with an error, since the carrier would never arrive.
    static constexpr float kMinTimeToReachPortal = 0.1f;

    // The carrier arrives at an emit point (raised before its first monster, also while held).
    static inline delegateEvWave EventWaveStartedEmiting;
    // A wave without a boss has emitted its last sub-wave and starts cheering.
    static inline delegateEvWave EventWaveEndedEmiting;
    // The player hurries the entering carrier.
    static inline delegateEvWave EventForcedToEmitt;
    // Drops every listener of the three events (tests).
    static void ClearEvents();

    // ---- designer-set ----
    float WaitTimeToMove = 1.0f;
    float TimeToReachPortal = 1.0f;
    // Tenths of a second in the data; seconds once the object has woken.
    float TimeBtwEmitMonsters = 1.0f;
    engine::Handle<engine::GameObject> MonstersPath;
    std::shared_ptr<engine::Template> MonstersToSpawn;
    int NumMonstersToSpawn = 1;
    int WaveDestroyMoney = 100;
    bool _FoolMoney = false;
    float _MonsterExtraArmor = 0.0f;
    engine::Handle<engine::GameObject> WavePathEnter;
    engine::Handle<engine::GameObject> WavePathLeave;
    std::shared_ptr<engine::Template> MonstersDaddy;
    std::vector<WaveData> _ExtraWaves;
    std::shared_ptr<engine::Template> MonstersBoss;
    float BossArmorScaleParam = 1.0f;
    std::vector<engine::Handle<engine::GameObject>> AddWaveEnterPath;
    float HappyTime = 2.0f;
    std::shared_ptr<engine::Template> PowerUp;
    bool _SwitchEmitting = false;

    // ---- run-time ----
    PrivateData m_PrivateData;
    engine::Handle<RNS> m_PortalEnterSpline;
    engine::Handle<RNS> m_PortalLeaveSpline;
    engine::Handle<RNS> m_CODefaultMonsterSpline;
    engine::Handle<RNS> m_CODefaultEnterSpline;
    engine::Handle<BigDaddyAnimation> m_COBigDaddyAnim;
    engine::Handle<BigDaddyData> m_COBigDaddyData;
    bool m_bStartFinished = false;
    float m_fAnimEnteringNormalized = 0.0f;

    static void Describe(engine::TypeBuilder& b);

    // The emit interval to seconds, the carrier instantiated, renderers collected and hidden, the
    // sub-wave list built.
    void Awake() override;
    // Splines resolved (stage defaults for the missing ones), monsters counted, clips disabled,
    // the logic step subscribed.
    void Start() override;
    void OnDestroy() override;

    // ---- virtual operations ----
    // Counts every sub-wave with the wave manager's factor; sets the totals, the money per
    // monster and the power-up carrier.
    virtual void InitNumMonsterInWaves();
    // One entering step of the carrier.
    virtual void UpdateEntering();
    // One leaving step of the carrier.
    virtual void UpdateLeaving();
    // Back to WAVE_NOT_ACTIVE for a stage restart; totals and money per monster are kept.
    virtual void Restart();
    // The carrier sets off along the enter spline.
    virtual void InitPortal();
    // Emits one monster (or the boss) at the carrier; fDeltaTime is the time by which this step
    // overshot the emission moment, by which the new monster is advanced.
    virtual void SpawnMonster(bool bIsBoss, float fDeltaTime);
    // The carrier is put at the start of the leave spline.
    virtual void InitLeavingPortal();
    // The boss's armour beyond the level factor: times 1 + the wave manager's extra-monster
    // factor. Applied to an emitted boss and to one restored from a snapshot alike.
    virtual void ArmBoss(Monster* boss);

    // ---- operations ----
    // timer = WaitTimeToMove, state WAVE_WAITING.
    void ActivateWave();
    // A waiting wave sets off at the next logic step; nothing in any other state.
    void StartMovingNow();
    // A waiting wave sets off at once; an entering carrier then walks SPEED_UP times faster and
    // EventForcedToEmitt is raised.
    void StartEmittingNow();
    // Cuts the happy phase short; a leaving carrier then walks SPEED_UP times faster.
    void FinishLeavingNow();
    // A monster of the wave died.
    void EvMonsterKilled(Monster* monster);
    // A monster of the wave reached its path's end.
    void EvMonsterReachEndPath(Monster* monster);
    // The stage ended: carriers of a lost stage cheer where they stand, those of a won stage stop
    // their clips. Nothing for a wave not yet activated or already gone.
    void EvEndGame();
    // Freeze and resume the carrier's clip.
    void EvPauseEnabled();
    void EvPauseDisabled();
    // The next wave starts entering: the happy phase ends at the next step.
    void EvNextWaveEntering();
    // Shows or hides every renderer collected under the wave (the carrier included).
    void SetVisible(bool bVisible);
    // The snapshot of the wave's state under the wave object's name.
    void Save() const;
    void Load();
    // Recreates one saved monster (or boss) of this wave for a snapshot load.
    Monster* CreateMonsterAndLoadData(const Monster::PrivateData& data, const std::string& key);

    // ---- properties ----
    bool IsActive() const { return m_PrivateData.m_ePortalState != WAVE_NOT_ACTIVE; }
    eWaveState WaveState() const { return m_PrivateData.m_ePortalState; }
    int WaveID() const { return m_PrivateData.m_nWaveID; }
    void SetWaveID(int n) { m_PrivateData.m_nWaveID = n; }
    int TotalMonstersToSpawn() const { return m_PrivateData.m_nTotalMonstersToSpawn; }
    int TotalMonstersReachEnd() const { return m_PrivateData.m_nNumMonstersReachEnd; }
    int NumActiveMonsters() const { return m_PrivateData.m_nNumActiveMonsters; }
    bool EnableWaitingBeforeEmitMonsters() const { return m_PrivateData.m_bWaitToEmitMonsters; }
    void SetEnableWaitingBeforeEmitMonsters(bool b) { m_PrivateData.m_bWaitToEmitMonsters = b; }
    bool StartFinished() const { return m_bStartFinished; }
    // No monster active and none through.
    bool AllMonstersAreKilled() const;
    // The share of the wave's monsters (the boss included) that did not get through, 0..1; with
    // none, 1 unless one got through.
    virtual float PercentKilled() const;
    // While entering: TimeToReachPortal x (1 - spline position); else 0.
    virtual float EnteringTimeToReachEndPath() const;

    const std::vector<WaveData>& SubWaves() const { return m_vWaves; }
    engine::GameObject* GODaddy() const { return m_GODaddy.Get(); }
    // The carrier's position (where it would stand without a carrier model).
    engine::Vector3 DaddyPosition() const;

protected:
    // Monsters the wave counts back before it is destroyed: the regular ones and the boss.
    int NumMonstersToCountOut() const;
    // Sub-wave count for n monsters at factor f: n + trunc(n * f).
    static int ScaledCount(int n, float f);
    // The wave manager's extra-monster factor (0 without a manager).
    static float ExtraMonstersInWave();
    // Counts every sub-wave with the given factor (the Wave and WaveEndless counts).
    void CountMonsters(float fFactor);
    // The shared part of SpawnMonster: steps before and after the armour, which the two forms
    // set differently. Null when the monster could not be made.
    Monster* MakeMonster(bool bIsBoss);
    void FinishSpawn(Monster* monster, float fDeltaTime);
    // The monster could not be made: it is counted out so the wave still ends.
    void SkipMonster();

    WaveData& CurrentSubWave();
    void LogicUpdate();
    void UpdateWaiting(float dt);
    void UpdateEmitting(float dt);
    void UpdateHappy(float dt);
    void EndSubWave();
    void MoveToNextEmitPoint();
    void SwitchSubWave();
    void StartHappyDaddy(float fTime);
    void EndHappyDaddy();
    // Counts a monster out; reports the wave destroyed once the count reaches 0.
    void CountOut();
    // Places the carrier at a point of a spline and sets its height from its depth.
    void PlaceDaddy(const RNS* spline, float t);
    void PlayDaddySound(bool bEnter);
    void StopWalkSound();
    static RNS* SplineOf(engine::GameObject* go);
    static float LogicDeltaTime();
    static bool StageAllowsSteps();

    std::vector<WaveData> m_vWaves;
    engine::Handle<engine::GameObject> m_GODaddy;
    engine::Vector3 m_vDaddyPos = engine::Vector3::Zero();
    std::vector<engine::Handle<engine::MeshRenderer>> m_vRenderers;
};
