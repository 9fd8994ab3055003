#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/SoundManager.h"
#include "monsters/CMonsterFlyData.h"
#include "monsters/CObjSlowData.h"
#include "stage/GemTaken.h"

namespace engine {
class Mesh;
class MeshFilter;
class Renderer;
class Transform;
} // namespace engine

class GemsPool;
class MonsterHealthbar;
class RNS;
class ScaleObjFromZero;
class Wave;

// One enemy walking a path of the stage. The wave places it at its emit point and gives it its
// path, money, armour and parent wave; the monster then blends onto its path spline, walks it at
// its own speed, takes a gem when it passes the gem ring, and at the path's end jumps into the
// hole, costing the player a life per gem it carries. Towers, projectiles and power-ups damage,
// slow, stun and throw it; when its shown health runs out it dies: it reports the kill to the game
// status, drops its gems, plays its death effect and sound and goes back to the monster manager's
// pool.
//
// Health: a full health `Armor`, a target health that every hit lowers at once, and a shown health
// that runs down to it over `TimeScaleMonsterHit` seconds; a hit returns true when it leaves the
// target at 0 (the caller counts it as its kill), and the monster dies when the shown health
// reaches 0. Slows combine by product: one slow-cloud slow and every projectile slow still running.
//
// Everything runs on the logic clock: the monster manager calls MyLogicUpdate once per logic
// sub-step and Draw once per frame. The ground is the x-z plane; heights of jumps and flights are
// added to z, and y follows from z by the stage height rule (HelperClass::CalcPosY).
class Monster : public engine::Component {
public:
    // The monster's colour; a red tower hits red monsters, a blue tower blue ones.
    enum EMonsterType : int { MONSTER_RED = 0, MONSTER_BLUE = 1 };
    ENGINE_ENUM_NAMES(friend, EMonsterType, MONSTER_RED, MONSTER_BLUE)

    enum EMonsterState {
        ENTERING = 0,        // jumping out of the wave's carrier and blending onto the path
        MOVING = 1,          // walking the path
        FLYING = 2,          // thrown by a launcher onto another path
        END_GAME = 3,        // the stage has ended; hopping in place
        FLYING_END_GAME = 4, // landed after a flight that did not end in MOVING
        PAUSE = 5,           // no behaviour of its own
        TAKING_GEM = 6,      // a boss eating a ring's gems
        HIT_BY_TORNADO = 7,  // thrown by a tornado, spinning; dies on landing
        LEAVING_STAGE = 8,   // at the path's end, jumping into the hole and shrinking
        HIT_BY_TESLA = 9,    // stunned; frozen
        ANIM_DIE = 10,       // a boss playing its death animation
    };
    ENGINE_ENUM_NAMES(friend, EMonsterState, ENTERING, MOVING, FLYING, END_GAME, FLYING_END_GAME, PAUSE, TAKING_GEM,
                      HIT_BY_TORNADO, LEAVING_STAGE, HIT_BY_TESLA, ANIM_DIE)

    // The monster's state record; the whole record is what a stage snapshot saves for it, in the
    // field order DescribeRecord gives. The members are declared with what every sub-step and
    // range query reads first, so that it shares a cache line.
    struct PrivateData {
        engine::Vector3 m_vPosition;          // ground position
        float m_fSplinePos = 0.0f;            // position along the path, normalised to 0..1
        size_t m_nSplineSegment = 0;          // where on the path it was last (RNS::GetPosition)
        float m_fScale = 1.0f;                // drawing scale
        float m_fCurrentArmor = 0.0f;         // shown health
        float m_fDestArmor = 0.0f;            // target health
        float m_fDeltaScaleMonsterHit = 1.0f; // run-down rate of the shown health, per second
        EMonsterState m_eMonsterState = MOVING;
        bool m_bVisible = true;
        bool m_bIsKilled = false;
        bool m_bInitStart = true;
        bool m_bJumpUp = true;
        bool m_bIsBoss = false;
        bool m_bPassedHealthPool = false;
        int m_nWaveID = 0;
        int m_nCurrentFrame = 0;
        float m_fAnimTimer = 0.0f;
        engine::Vector3 m_vDrawPos;
        float m_fMonsterDestroyMoney = 0.0f;
        float m_fMaxJump = 0.6f;
        float m_fV0 = 0.0f;
        float m_fJumpV = 0.0f;
        float m_fWaitToJump = 0.0f;
        float m_fRotate = 0.0f;
        float m_fBasicScale = 1.0f;
        float m_fTimer = 0.0f;
        float m_fTimeToEnter = 8.0f;
        float m_fHitTornadoSpinSpeed = 0.0f;
        float m_fTeslaHitTimer = 0.0f;
        EMonsterState m_eMonsterPrevState = MOVING;
        engine::Vector3 m_vBasicScale;
        engine::Vector3 m_vTmpVec; // next ground position, or the raised position in flight
        engine::Vector3 m_vEndGameJumpStartPos;
        engine::Vector3 m_vForce{1.0f, 0.0f, 0.0f};
        std::string m_strPathName;
        std::string m_strParentName;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // ---- constants ----
    static constexpr float _TIME_LEAVE_STAGE = 0.5f; // seconds to jump into the hole
    static constexpr float kGravity = 9.81f;
    static constexpr float kEditorSpeedScale = 100.0f; // editor speeds are in hundredths of a unit
    static constexpr float kEnterForceStep = 0.5f;     // share of the entering push per step
    static constexpr float kTornadoDistance = 1.5f;
    static constexpr float kTornadoArcHeight = 1.5f;
    static constexpr float kTornadoFlyTime = 1.0f;
    static constexpr float kTornadoSpread = 45.0f;     // degrees either way
    static constexpr float kTornadoSpinSpeed = 800.0f; // degrees per second
    static constexpr int kTornadoSpinChance = 50;      // of 100: spins the negative way
    static constexpr int kTornadoSpinRange = 100;
    static constexpr int kNumSlowColors = 4;
    static constexpr const char* kNoPathError = "Monster doesn't have m_GOSpline";
    static constexpr const char* kFlyingAtEndWarning = "Musze to uzupelnic, co sie dzieje gdy podczas lotu ";

    // ---- designer-set ----
    // (These, the state after them and the head of the record are declared first: the walk and
    // the range queries read them for every monster, so they share as few cache lines as can be.)
    EMonsterType MonsterType = MONSTER_RED;
    float m_fRadius = 1.0f;

protected:
    // The reach shrinks with the drawing scale (a boss's does not).
    bool m_bRadiusScales = true;
    bool m_bCanUpdate = false;
    // Where the monster manager keeps the monster.
    enum class EManagerList { NONE, ACTIVE, POOL, DYING };
    EManagerList m_eManagerList = EManagerList::NONE;
    // The object's hit serial: taken when it is made, given back when it is gone.
    struct Serial {
        Serial();
        ~Serial();
        Serial(const Serial&) : Serial() {}
        Serial& operator=(const Serial&) { return *this; }
        uint32_t value = 0;
        static inline uint32_t s_nMade = 0;
        static inline std::vector<uint32_t> s_vFree;
    };
    // The serial and the life stamp sit with the colour and the radius: the grid copies them
    // with those for every monster it files.
    Serial m_Serial;
    static uint32_t NextLifeStamp();
    uint32_t m_nLifeStamp = NextLifeStamp();

public:
    engine::Vector3 _DrawOffset;
    // Walking speed; the editor value is in hundredths of a unit per second, divided at wake.
    float splineSpeed = 0.01f;
    // Lowest speed while slowed; divided at wake like splineSpeed.
    float _MinSpeed = 0.0f;
    int _NumFrames = 1;
    float _TimeBtwFrames = 1.0f;

protected:
    float m_fCurrentSpeed = 0.0f;
    engine::Transform* m_COTransform = nullptr;
    engine::Handle<RNS> m_COSpline;
    engine::Handle<ScaleObjFromZero> m_COScaleFromZero;
    std::vector<CObjSlowData> m_vSlowData;
    CObjSlowData m_vSpeedModyficator{1.0f, 0.0f};
    PrivateData m_PrivateData;

public:
    float TIME_HIT_BY_TESLA = 0.2f;
    float Armor = 10.0f;
    float TimeScaleMonsterHit = 1.0f;
    float MinScale = 0.5f;
    int _SpriteId = 0;
    int _SpiteSlowId = 0;
    engine::Vector3 _SpeedJumpIntoHole{0.0f, 0.0f, -0.5f};
    SoundManager::ESoundID SfxDie = SoundManager::DADDY_NORMAL_ENTER_STAGE;
    SoundManager::ESoundID SfxHit = SoundManager::DADDY_NORMAL_ENTER_STAGE;
    bool _PlaySfxCreate = false;
    FxManager::EFxId _FxDie = FxManager::EFxId::NONE;
    engine::Handle<MonsterHealthbar> _GOHealthBar;
    engine::Handle<engine::GameObject> _GOSlowCloud;
    engine::Handle<engine::MeshFilter> _COSlowMeshFilter;
    engine::Handle<engine::GameObject> _GOMonster;
    // Set on 3D monsters (bosses): the quad mesh, sprite cells and scaling are then not used.
    engine::Handle<engine::Renderer> _SkinnedMeshBody;

    static void Describe(engine::TypeBuilder& b);

    // ---- virtual operations ----
    // The sound a projectile plays when it first hits this monster.
    virtual SoundManager::ESoundID sfxHit() { return SfxHit; }
    // The hit radius times the current drawing scale (a boss's reach does not scale). Range
    // queries read it for every monster, so it is not virtual: the boss sets m_bRadiusScales.
    float Radius() const { return m_bRadiusScales ? m_fRadius * m_PrivateData.m_fScale : m_fRadius; }
    // Sets the radius at scale 1.
    void SetRadius(float f) { m_fRadius = f; }
    // The wake-up, run again on every reuse: health full, basic scale and ground position taken,
    // speeds divided by 100, the creation counted by the game status.
    void Awake() override;
    // The start-up, run again on every reuse.
    void Start() override;
    void OnDestroy() override;
    // One logic sub-step of the state machine; then the object is placed at the draw position.
    virtual void MyLogicUpdate();
    // A boss eating a ring's gems; nothing for a plain monster.
    virtual void UpdateTakingGems() {}
    // A boss's death animation; nothing for a plain monster.
    virtual void UpdateAnimDie() {}
    // Target health back to Armor (shown health runs up to it); the health bar hidden.
    virtual void RestoreHealth();
    // Takes the gem unless killed, hidden, already carrying one or not walking; true if taken.
    virtual bool TakeGem(engine::GameObject* goGem, GemsPool* pool);
    // A boss sets its walk-clip phase; nothing for a plain monster.
    virtual void SetAnimWalkNormalizedTime(float fNormalizedTime) { (void)fNormalizedTime; }
    // Once per frame: the health bar.
    virtual void Draw();
    // The quad's texture cell and the slow cloud's cell from the sprite drawer's table.
    virtual void InitUV(int nSpriteID);
    virtual void SetVisible(bool bVisible);
    // The death effect at the draw position plus the effect offset, unless it is NONE.
    virtual void EmitFxDie();
    // Every carried gem falls free: first the ring takes it back as a free gem, then the gem drops.
    virtual void DropGems();
    virtual void EnableTextureSlow(bool bEnable);
    virtual void EnableTextureTesla(bool bEnable);
    // A boss shows the gems it carries; nothing for a plain monster.
    virtual void EnableTextureGems(bool bEnable) { (void)bEnable; }
    // The stage has ended: hopping in place (a flying, leaving or tornado-thrown monster goes on).
    virtual void EvEndGame();
    // Death: the game status is told (money, item), the effect plays, the gems drop, the wave is
    // told, the death sound plays and the monster leaves play.
    virtual void EvKilled();

    // ---- properties ----
    RNS* Spline() const;
    // Sets the path (also its object and name in the record) and the path position to 0.
    void SetSpline(RNS* spline);
    float MonsterScale() const { return m_PrivateData.m_fScale; }
    // Scales the quad (and the slow cloud while shown) to v; nothing for a 3D monster. The
    // monster's own scale value is not changed.
    void SetMonsterScale(float v);
    // The ground position plus the draw offset: where towers aim and range tests measure.
    engine::Vector3 Position() const { return m_PrivateData.m_vPosition + _DrawOffset; }
    // Sets the ground position only.
    void SetPosition(const engine::Vector3& v) { m_PrivateData.m_vPosition = v; }
    bool IsBoss() const { return m_PrivateData.m_bIsBoss; }
    void SetIsBoss(bool b) { m_PrivateData.m_bIsBoss = b; }
    const std::string& ParentName() const { return m_PrivateData.m_strParentName; }
    void SetParentName(std::string s) { m_PrivateData.m_strParentName = std::move(s); }
    int WaveID() const { return m_PrivateData.m_nWaveID; }
    void SetWaveID(int n) { m_PrivateData.m_nWaveID = n; }
    // Health left after all hits so far.
    float DestArmor() const { return m_PrivateData.m_fDestArmor; }
    void SetDestArmor(float f) { m_PrivateData.m_fDestArmor = f; }
    // The shown health.
    float CurrentArmor() const { return m_PrivateData.m_fCurrentArmor; }
    // Money its kill pays (negative for a fool-money sub-wave).
    float MonsterDestroyMoney() const { return m_PrivateData.m_fMonsterDestroyMoney; }
    void SetMonsterDestroyMoney(float f) { m_PrivateData.m_fMonsterDestroyMoney = f; }
    // The monster has walked past the gem ring (set by the ring).
    bool HasPassedPool() const { return m_PrivateData.m_bPassedHealthPool; }
    void SetHasPassedPool(bool b) { m_PrivateData.m_bPassedHealthPool = b; }
    Wave* ParentWave() const;
    // Also records the wave object's name as ParentName.
    void SetParentWave(Wave* wave);
    engine::Vector3 DrawPos() const { return m_PrivateData.m_vDrawPos; }
    // The power-up item template it carries, or none.
    const std::shared_ptr<engine::Template>& GOPowerUp() const { return m_GOPowerUp; }
    void SetGOPowerUp(std::shared_ptr<engine::Template> t) { m_GOPowerUp = std::move(t); }
    // Its normalised position on its path, 0..1.
    float SplinePos() const { return m_PrivateData.m_fSplinePos; }
    void SetSplinePos(float f) { m_PrivateData.m_fSplinePos = f; }
    // Multiplies Armor by the value; shown and target health become the new Armor.
    void SetExtraArmor(float f);
    // Adds the value to Armor; shown and target health become the new Armor.
    void SetExtraArmorAdditive(float f);
    int NumHoldingGems() const { return static_cast<int>(m_vGemsTaken.size()) + m_nStandInGems; }
    bool HasGems() const { return NumHoldingGems() > 0; }
    // A carried-gem count without gem objects, for code that checks the game status's rules on
    // its own; real carried gems add to it.
    void SetNumHoldingGems(int n) { m_nStandInGems = n < 0 ? 0 : n; }
    const std::vector<GemTaken>& GemsTaken() const { return m_vGemsTaken; }
    ScaleObjFromZero* COScaleFromZero() const;
    // A timed slow is in the list or the cloud slow has time left.
    bool IsSlowActive() const { return !m_vSlowData.empty() || m_vSpeedModyficator.m_fSlowTime > 0.0f; }
    EMonsterState MonsterState() const { return m_PrivateData.m_eMonsterState; }
    bool IsKilled() const { return m_PrivateData.m_bIsKilled; }
    bool IsVisible() const { return m_PrivateData.m_bVisible; }
    const PrivateData& Record() const { return m_PrivateData; }
    const std::vector<CObjSlowData>& SlowData() const { return m_vSlowData; }
    const CObjSlowData& CloudSlow() const { return m_vSpeedModyficator; }
    const CMonsterFlyData& FlyData() const { return m_MonsterFlyData; }
    // The speed of the last entering or walking step, units per second.
    float CurrentSpeed() const { return m_fCurrentSpeed; }
    // Which life of this object the monster is: it changes each time the monster manager's pool
    // hands the object out again as a new monster, so whoever holds a monster across ticks can
    // tell it from a later one on the same object.
    unsigned Life() const { return m_nLife; }
    // A number no other monster object now alive holds, kept for the object's lifetime; numbers of
    // objects gone are handed out again, so they stay below HitSerialsInUse() and a table indexed
    // by them stays as small as the monsters alive.
    uint32_t HitSerial() const { return m_Serial.value; }
    static uint32_t HitSerialsInUse() { return Serial::s_nMade; }
    // A number no other life of any monster object has held (0 is never one): it changes with
    // Life() and differs between objects, so a hit record can tell this monster from any other.
    uint32_t LifeStamp() const { return m_nLifeStamp; }
    // The last life stamp handed out, and how many have been.
    static uint64_t LifeStampsMade() { return s_nLifeStampsMade; }
    static uint32_t LastLifeStamp() { return s_nLifeStamps; }

    // ---- operations ----
    // One entering step: the blend from the emit point onto the path.
    void UpdateEntering(float deltaTime);
    // Starts the jump out of the carrier: x the angle in degrees, y the force.
    void InitEnterData(const engine::Vector2& vData);
    // Places the object and sets the ground position.
    void BugFixSetPosition(const engine::Vector3& v);
    // Takes the spline of the path object (or of its first descendant that has one) as the path,
    // at position 0; with bInitPos the ground position becomes the path's first point.
    void SetPath(engine::GameObject* goPath, bool bInitPos);
    // The same, keeping the path position (snapshot load).
    void SetPath(engine::GameObject* goPath);
    // Throws the monster from its path's end onto another path near fSplinePos (spread by up to
    // fSpread either way) in an arc fMaxZ high lasting fFlyTime seconds.
    void ShootMonster(engine::GameObject* goPath, float fSplinePos, float fSpread, float fMaxZ, float fFlyTime);
    // Damage without a slow; true when this hit leaves the target health at 0.
    bool Hit(float fPower);
    bool EvHitByBullet(float fPower);
    // Damage, plus a timed slow (factor fSlow for fSlowTime seconds) when the monster survives.
    // A killed monster, or one at 0 target health, ignores the hit: false.
    bool EvHitByBullet(float fPower, float fSlowTime, float fSlow);
    // Stuns (or restarts the stun), then EvHitByBullet(fPower); its result.
    bool EvHitByTesla(float fPower);
    // The stun without damage.
    void EvHitByLaser();
    // Throws a walking or entering monster 1.5 away from the point (turned by up to 45 degrees),
    // spinning; it dies on landing. False for a boss, a killed monster and any other state.
    bool EvHitByTornado(const engine::Vector3& vPosition);
    // The cloud slow: factor fSlowValue for fSlowTime seconds, replacing an earlier cloud slow.
    void EvStayInSlowCloud(float fSlowTime, float fSlowValue);
    // Every carried gem is destroyed.
    void RemoveGems();
    // At the path end: the game status and the wave are told, and the monster starts leaving.
    void EvMonsterReachEndPath();
    // The monster leaves play (the manager pools it) and is flagged killed.
    void DestroyAndRemoveFromManager();
    void DestroyMonster() { m_PrivateData.m_bIsKilled = true; }
    // Pause on and off: the grow-from-zero animator stops and goes on.
    void EvPauseEnabled();
    void EvPauseDisabled();
    // Makes a pooled monster new again from a template's monster (its editor values) and the
    // template's grow-from-zero animator, if it has one; then wakes and starts it again.
    void ResetData(const Monster& coTemplate, const ScaleObjFromZero* templateScale);
    // The snapshot: the record and the further keys under `key`.
    void Save(const std::string& key) const;
    void Load(const std::string& key, const PrivateData& record);
    // Alpha of the four slow-cloud vertex colours, given to the slow-cloud mesh.
    void SetSlowBlend(float fBlend);
    // The health bar shown (only with the console's health-bar switch on) or hidden.
    void UpdateHealthBarUV();

protected:
    friend class MonsterManager;

    // The stage state in force (MODE_NORMAL when the scene has no stage root).
    static int StageState();

    // The health run-down of the walking step; true when it killed the monster.
    bool UpdateHealthWalking(float dt);
    bool UpdateHealthEntering(float dt);
    void ApplyHealthScale();
    // Speed and slows, then the path position advances; the path (null without one).
    const RNS* UpdateSpeed(float dt);
    void UpdateWalkAnimation(float dt);
    void UpdateMoving(float dt);
    void UpdateFlying(float dt);
    void UpdateEndGame(float dt);
    void UpdateLeaving(float dt);
    void UpdateStun(float dt);
    void Stun();
    // The grow-from-zero animator is done with: retired (kept for a later life from the pool), and
    // no longer the monster's.
    void DropScaleFromZero();
    // The quad's and the slow cloud's own meshes, from their mesh filters.
    void TakeQuadMeshes();

    std::shared_ptr<engine::Template> m_GOPowerUp;
    // Room a slowed monster's list starts with: the slows of a crowd of towers firing at it.
    static constexpr size_t kSlowRoom = 64;
    // The most slows any monster's list has had room for.
    static inline size_t s_nSlowRoom = kSlowRoom;
    CMonsterFlyData m_MonsterFlyData;
    engine::Handle<engine::GameObject> m_GOSpline;
    engine::Handle<Wave> m_COParentWave;
    std::vector<GemTaken> m_vGemsTaken;
    engine::Handle<engine::Transform> m_COMonsterTransform;
    engine::Handle<engine::MeshFilter> m_COMeshFilter;
    std::array<std::shared_ptr<engine::Mesh>, 2> m_Meshes;
    std::array<engine::Color, kNumSlowColors> m_vSlowColor;
    engine::Vector3 m_vOffsetForFX{0.0f, 0.001f, 0.0f};
    int m_nStandInGems = 0;
    unsigned m_nLife = 0;
    static inline uint32_t s_nLifeStamps = 0;
    static inline uint64_t s_nLifeStampsMade = 0;
};
