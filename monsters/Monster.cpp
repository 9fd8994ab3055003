/*
 * Takes one monster through its life: it enters, walks a path, may be stunned, thrown or blown
 * away, and ends by dying, leaving or jumping when the game is over. MyLogicUpdate runs the
 * current state's update, picks the point to draw and writes it to the transform. Hits lower
 * m_fDestArmor at once, while the entering and walking updates bring m_fCurrentArmor to it and
 * call EvKilled at 0. Awake and Start come before the first step, and ResetData runs both again to
 * reuse the object. Save and Load carry the state through a snapshot.
 */
#include "monsters/Monster.h"

#include <algorithm>
#include <cmath>

#include "effects/ScaleObjFromZero.h"
#include "effects/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "foundation/ConsoleSwitches.h"
#include "foundation/GubboPrefs.h"
#include "foundation/HelperClass.h"
#include "monsters/GoToRandPath.h"
#include "monsters/MonsterHealthbar.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "monsters/RandPathSet.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {

constexpr int kQuadCorners = 4;
// A snapshot never holds more carried gems or timed slows than this for one monster.
constexpr int kMaxSavedEntries = 256;

const char* const kKeyNumGems = "NumGemsTaken";
const char* const kKeyFlyData = "FlyData";
const char* const kKeySpinSpeed = "SpinSpeed";
const char* const kKeySlowNum = "SlowNum";
const char* const kKeySlow = "SDSlow";
const char* const kKeySlowTime = "SDSlowTime";
const char* const kKeyScaleObj = "ScaleObj";
const char* const kKeyCloudSlow = "SDSpeedModiSlow";
const char* const kKeyCloudSlowTime = "SDSpeedModiSlowTime";

void PlaySound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

// Writes a sprite cell's corners into a quad mesh (meshes of another vertex count are left alone).
void SetQuadUV(engine::Mesh* mesh, const std::array<engine::Vector2, kQuadCorners>& uv) {
    if (!mesh || mesh->vertexCount() != kQuadCorners) return;
    std::vector<engine::Vector2>& dst = mesh->MutableUV();
    // The UV list may hold another number of entries than the mesh has vertices, so it is sized
    // before the copy writes into it.
    dst.resize(kQuadCorners);
    std::copy(uv.begin(), uv.end(), dst.begin());
    mesh->MarkChanged();
}

// A count read from a snapshot, bounded; out of range is logged and read as 0.
int BoundedCount(int n, const std::string& key, const engine::GameObject* ctx) {
    if (n >= 0 && n <= kMaxSavedEntries) return n;
    engine::Log::Error("Monster snapshot: \"" + key + "\" holds " + std::to_string(n) + ", expected 0.." +
                           std::to_string(kMaxSavedEntries) + "; read as 0",
                       ctx);
    return 0;
}

} // namespace

// m_nSplineSegment, which the path lookups take beside m_fSplinePos, is not described here. A new
// member that has to survive Save and Load must be added to this list.
void Monster::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    b.Field("m_bVisible", &PrivateData::m_bVisible);
    b.Field("m_bIsKilled", &PrivateData::m_bIsKilled);
    b.Field("m_bInitStart", &PrivateData::m_bInitStart);
    b.Field("m_bJumpUp", &PrivateData::m_bJumpUp);
    b.Field("m_bIsBoss", &PrivateData::m_bIsBoss);
    b.Field("m_bPassedHealthPool", &PrivateData::m_bPassedHealthPool);
    b.Field("m_nWaveID", &PrivateData::m_nWaveID);
    b.Field("m_nCurrentFrame", &PrivateData::m_nCurrentFrame);
    b.Field("m_fDeltaScaleMonsterHit", &PrivateData::m_fDeltaScaleMonsterHit);
    b.Field("m_fSplinePos", &PrivateData::m_fSplinePos);
    b.Field("m_fCurrentArmor", &PrivateData::m_fCurrentArmor);
    b.Field("m_fDestArmor", &PrivateData::m_fDestArmor);
    b.Field("m_fMonsterDestroyMoney", &PrivateData::m_fMonsterDestroyMoney);
    b.Field("m_fMaxJump", &PrivateData::m_fMaxJump);
    b.Field("m_fV0", &PrivateData::m_fV0);
    b.Field("m_fJumpV", &PrivateData::m_fJumpV);
    b.Field("m_fWaitToJump", &PrivateData::m_fWaitToJump);
    b.Field("m_fScale", &PrivateData::m_fScale);
    b.Field("m_fRotate", &PrivateData::m_fRotate);
    b.Field("m_fBasicScale", &PrivateData::m_fBasicScale);
    b.Field("m_fTimer", &PrivateData::m_fTimer);
    b.Field("m_fAnimTimer", &PrivateData::m_fAnimTimer);
    b.Field("m_fTimeToEnter", &PrivateData::m_fTimeToEnter);
    b.Field("m_fHitTornadoSpinSpeed", &PrivateData::m_fHitTornadoSpinSpeed);
    b.Field("m_fTeslaHitTimer", &PrivateData::m_fTeslaHitTimer);
    b.Field("m_strPathName", &PrivateData::m_strPathName);
    b.Field("m_strParentName", &PrivateData::m_strParentName);
    b.Field("m_eMonsterState", &PrivateData::m_eMonsterState);
    b.Field("m_eMonsterPrevState", &PrivateData::m_eMonsterPrevState);
    b.Field("m_vBasicScale", &PrivateData::m_vBasicScale);
    b.Field("m_vTmpVec", &PrivateData::m_vTmpVec);
    b.Field("m_vEndGameJumpStartPos", &PrivateData::m_vEndGameJumpStartPos);
    b.Field("m_vPosition", &PrivateData::m_vPosition);
    b.Field("m_vDrawPos", &PrivateData::m_vDrawPos);
    b.Field("m_vForce", &PrivateData::m_vForce);
}

void Monster::Describe(engine::TypeBuilder& b) {
    b.Field("TIME_HIT_BY_TESLA", &Monster::TIME_HIT_BY_TESLA);
    b.Field("splineSpeed", &Monster::splineSpeed);
    b.Field("_MinSpeed", &Monster::_MinSpeed);
    b.Field("Armor", &Monster::Armor);
    b.Field("MonsterType", &Monster::MonsterType);
    b.Field("TimeScaleMonsterHit", &Monster::TimeScaleMonsterHit);
    b.Field("MinScale", &Monster::MinScale);
    b.Field("m_fRadius", &Monster::m_fRadius);
    b.Field("_SpriteId", &Monster::_SpriteId);
    b.Field("_SpiteSlowId", &Monster::_SpiteSlowId);
    b.Field("_NumFrames", &Monster::_NumFrames);
    b.Field("_TimeBtwFrames", &Monster::_TimeBtwFrames);
    b.Field("_DrawOffset", &Monster::_DrawOffset);
    b.Field("_SpeedJumpIntoHole", &Monster::_SpeedJumpIntoHole);
    b.Field("SfxDie", &Monster::SfxDie);
    b.Field("SfxHit", &Monster::SfxHit);
    b.Field("_PlaySfxCreate", &Monster::_PlaySfxCreate);
    b.Field("_FxDie", &Monster::_FxDie);
    b.Field("_GOHealthBar", &Monster::_GOHealthBar);
    b.Field("_GOSlowCloud", &Monster::_GOSlowCloud);
    b.Field("_COSlowMeshFilter", &Monster::_COSlowMeshFilter);
    b.Field("_GOMonster", &Monster::_GOMonster);
    b.Field("_SkinnedMeshBody", &Monster::_SkinnedMeshBody);
}

// ---- lifecycle ----

ScaleObjFromZero* Monster::COScaleFromZero() const {
    // An animator that is retired or being destroyed counts as none. The updates rely on this:
    // after DropScaleFromZero they get null here and let health set the size.
    ScaleObjFromZero* s = m_COScaleFromZero.Get();
    return s && !s->IsDestroying() && !s->Retired() ? s : nullptr;
}

void Monster::Awake() {
    PrivateData& d = m_PrivateData;
    m_vSlowColor.fill(engine::Color::White());
    m_COTransform = transform();
    m_COScaleFromZero.Reset();
    // Goes through all components because a reused monster can hold an animator that is on its way
    // out, and that one must not be picked.
    for (const auto& c : gameObject()->components()) {
        auto* scale = dynamic_cast<ScaleObjFromZero*>(c.get());
        if (scale && !scale->IsDestroying() && !scale->Retired()) {
            m_COScaleFromZero = scale;
            d.m_fBasicScale = scale->BasicSpriteScale;
            break;
        }
    }
    d.m_fCurrentArmor = d.m_fDestArmor = Armor;
    // Room for the slows from the start, made with the monster rather than at its first slow.
    if (m_vSlowData.capacity() < s_nSlowRoom) m_vSlowData.reserve(s_nSlowRoom);
    d.m_vBasicScale = m_COTransform->localScale();
    // Launch speed that just reaches m_fMaxJump, from v = sqrt(2gh): a height of 5 under a gravity
    // of 10 would give 10. UpdateEndGame starts each jump with it and lands when the falling speed
    // is back at it.
    d.m_fV0 = std::sqrt(d.m_fMaxJump * 2.0f * kGravity);
    d.m_fJumpV = d.m_fV0;
    d.m_vPosition = m_COTransform->position();
    // These divisions change the fields in place, so a second Awake on the same values would
    // divide twice. ResetData copies the template's speeds back before it calls Awake.
    splineSpeed /= kEditorSpeedScale;
    _MinSpeed /= kEditorSpeedScale;
    if (GameStatus* status = GameStatus::instance.Get()) status->EvCreateMonster(this);
    if (!_SkinnedMeshBody) {
        if (engine::GameObject* body = _GOMonster.Get()) {
            m_COMonsterTransform = body->transform();
            m_COMeshFilter = body->GetComponent<engine::MeshFilter>();
        }
        // The first walk cell from the start: a new monster is drawn before it starts.
        TakeQuadMeshes();
        InitUV(_SpriteId);
    }
}

void Monster::TakeQuadMeshes() {
    // InitUV and SetSlowBlend write to the meshes kept here, so this has to run before them. A
    // missing filter gives a null entry, which they skip.
    engine::MeshFilter* quad = m_COMeshFilter.Get();
    engine::MeshFilter* cloud = _COSlowMeshFilter.Get();
    m_Meshes[0] = quad ? quad->mesh() : nullptr;
    m_Meshes[1] = cloud ? cloud->mesh() : nullptr;
}

void Monster::Start() {
    // A missing path is only logged. The monster still runs, but UpdateSpeed then returns null and
    // the entering and walking updates leave its position alone.
    if (!m_COSpline) engine::Log::Error(kNoPathError, gameObject());
    m_bCanUpdate = true;
    if (!_SkinnedMeshBody) {
        TakeQuadMeshes();
        InitUV(_SpriteId);
        if (engine::GameObject* go = _GOSlowCloud.Get()) go->SetActive(false);
    }
    if (_PlaySfxCreate) PlaySound(SoundManager::MONSTER_CREATE);
}

void Monster::OnDestroy() {
    if (MonsterManager* manager = MonsterManager::instance.Get()) manager->ForgetMonster(this);
}

int Monster::StageState() {
    // Without a Level the stage counts as normal, so monsters still move.
    if (const Level* level = Level::instance.Get()) return level->StageState();
    return Level::MODE_NORMAL;
}

// ---- properties ----

RNS* Monster::Spline() const { return m_COSpline.Get(); }

Wave* Monster::ParentWave() const { return m_COParentWave.Get(); }

void Monster::SetSpline(RNS* spline) {
    m_COSpline = spline;
    m_GOSpline = spline ? spline->gameObject() : nullptr;
    m_PrivateData.m_strPathName = spline ? spline->gameObject()->name() : std::string();
    // A new path starts at its beginning. Callers that need another place set m_fSplinePos after
    // this call, as ShootMonster and the one-argument SetPath do.
    m_PrivateData.m_fSplinePos = 0.0f;
}

void Monster::SetMonsterScale(float v) {
    if (_SkinnedMeshBody) return;
    const engine::Vector3 s(v, v, v);
    if (engine::Transform* body = m_COMonsterTransform.Get()) body->SetLocalScale(s);
    // An inactive cloud keeps its old size; EnableTextureSlow gives it m_fScale when it switches
    // it on.
    if (engine::GameObject* cloud = _GOSlowCloud.Get())
        if (cloud->activeSelf()) cloud->transform()->SetLocalScale(s);
}

void Monster::SetParentWave(Wave* wave) {
    m_COParentWave = wave;
    m_PrivateData.m_strParentName = wave ? wave->gameObject()->name() : std::string();
}

// Changes the full health and fills it up: with Armor 100 and f 1.5 all three values become 150,
// so earlier damage is gone.
void Monster::SetExtraArmor(float f) {
    Armor *= f;
    m_PrivateData.m_fCurrentArmor = m_PrivateData.m_fDestArmor = Armor;
}

void Monster::SetExtraArmorAdditive(float f) {
    Armor += f;
    m_PrivateData.m_fCurrentArmor = m_PrivateData.m_fDestArmor = Armor;
}

// ---- the state machine ----

void Monster::MyLogicUpdate() {
    // Until Start has run nothing happens. In a paused stage no state advances, but the last
    // m_vDrawPos is still written to the transform. Entering, walking, flying, gem taking and the
    // tornado flight advance only in a normal stage; the end-game, leaving, stun and dying updates
    // also run in other modes except PAUSE.
    if (!m_bCanUpdate) return;
    PrivateData& d = m_PrivateData;
    const int stage = StageState();
    if (stage != Level::PAUSE) {
        const float dt = LogicManager::deltaTime();
        const bool normal = stage == Level::MODE_NORMAL;
        switch (d.m_eMonsterState) {
        case ENTERING:
            if (normal) UpdateEntering(dt);
            d.m_vDrawPos = d.m_vPosition;
            break;
        case MOVING:
            if (normal) UpdateMoving(dt);
            d.m_vDrawPos = d.m_vPosition;
            break;
        case FLYING:
            if (normal) UpdateFlying(dt);
            // In flight m_vPosition moves along the straight line to the goal and m_vTmpVec is the
            // same point lifted by the arc, so the lifted one is drawn.
            d.m_vDrawPos = d.m_vTmpVec;
            break;
        case END_GAME:
            UpdateEndGame(dt);
            d.m_vDrawPos = d.m_vPosition;
            break;
        case FLYING_END_GAME:
            UpdateFlying(dt);
            d.m_vDrawPos = d.m_vTmpVec;
            break;
        case PAUSE: d.m_vDrawPos = d.m_vPosition; break;
        case TAKING_GEM:
            if (normal) UpdateTakingGems();
            d.m_vDrawPos = d.m_vPosition;
            break;
        case HIT_BY_TORNADO:
            if (normal) {
                UpdateFlying(dt);
                d.m_fRotate += d.m_fHitTornadoSpinSpeed * dt;
                m_COTransform->SetRotation(engine::Quaternion::Euler(0.0f, d.m_fRotate, 0.0f));
                // UpdateFlying ends the flight by setting the fly time to 0 and the state to
                // FLYING_END_GAME. This test then kills the monster in the same step.
                if (m_MonsterFlyData.m_fFlyTime <= 0.0f) {
                    d.m_fDestArmor = 0.0f;
                    EvKilled();
                }
            }
            d.m_vDrawPos = d.m_vTmpVec;
            break;
        case LEAVING_STAGE:
            UpdateLeaving(dt);
            d.m_vDrawPos = d.m_vPosition;
            break;
        // No draw position is set, so a stunned monster stays where it was last drawn, even in the
        // middle of a flight.
        case HIT_BY_TESLA: UpdateStun(dt); break;
        case ANIM_DIE: UpdateAnimDie(); break;
        }
    }
    m_COTransform->SetPosition(d.m_vDrawPos);
}

void Monster::UpdateWalkAnimation(float dt) {
    PrivateData& d = m_PrivateData;
    if (_NumFrames < 2 || d.m_eMonsterState == HIT_BY_TESLA) return;
    d.m_fAnimTimer += dt;
    if (d.m_fAnimTimer < _TimeBtwFrames) return;
    // Time beyond _TimeBtwFrames is dropped, so a cell lasts a whole number of steps: with 0.1 and
    // steps of 0.04 it changes after 0.12.
    d.m_fAnimTimer = 0.0f;
    // A stun leaves the frame at _NumFrames (the stunned cell), so wrap on reaching the count.
    if (++d.m_nCurrentFrame >= _NumFrames) d.m_nCurrentFrame = 0;
    InitUV(_SpriteId + d.m_nCurrentFrame);
}

// Size follows health: a basic scale of 2 with 50 of 100 armor gives 1, unless MinScale is larger.
// With no full health to divide by, the share is taken as 1.
void Monster::ApplyHealthScale() {
    PrivateData& d = m_PrivateData;
    const float health = Armor > 0.0f ? d.m_fCurrentArmor / Armor : 1.0f;
    d.m_fScale = std::max(d.m_fBasicScale * health, MinScale);
    SetMonsterScale(d.m_fScale);
}

// Moves m_fCurrentArmor to m_fDestArmor at the rate set by EvHitByBullet or RestoreHealth. The
// rate is positive for damage and negative for healing, hence the two tests below. From 100 to 70
// at 60 per second takes half a second. True means the monster died, and the caller must stop
// working on it.
bool Monster::UpdateHealthWalking(float dt) {
    PrivateData& d = m_PrivateData;
    if (d.m_fCurrentArmor == d.m_fDestArmor) return false;
    const float rate = d.m_fDeltaScaleMonsterHit;
    d.m_fCurrentArmor -= rate * dt;
    if ((rate >= 0.0f && d.m_fCurrentArmor <= d.m_fDestArmor) || (rate < 0.0f && d.m_fCurrentArmor >= d.m_fDestArmor))
        d.m_fCurrentArmor = d.m_fDestArmor;
    // The comparison with exactly 0 works because EvHitByBullet sets the goal to 0 for a lethal
    // hit and the clamp above copies that value.
    if (d.m_fCurrentArmor == 0.0f) {
        EvKilled();
        return true;
    }
    ApplyHealthScale();
    return false;
}

bool Monster::UpdateHealthEntering(float dt) {
    PrivateData& d = m_PrivateData;
    if (d.m_fCurrentArmor == d.m_fDestArmor) return false;
    d.m_fCurrentArmor -= d.m_fDeltaScaleMonsterHit * dt;
    // Damage drains gradually here too, but health that rises reaches the goal in one step,
    // because this test already holds below it.
    if (d.m_fCurrentArmor <= d.m_fDestArmor) d.m_fCurrentArmor = d.m_fDestArmor;
    if (d.m_fCurrentArmor == 0.0f) {
        EvKilled();
        return true;
    }
    ApplyHealthScale();
    return false;
}

// Runs the slows down, works out the speed of this step and moves m_fSplinePos on. Active factors
// multiply: a cloud of 0.5 and a timed slow of 0.8 give 0.4 of splineSpeed, with _MinSpeed as the
// floor. Without a path it returns null, though the slows have run down and m_fCurrentSpeed is
// set.
const RNS* Monster::UpdateSpeed(float dt) {
    PrivateData& d = m_PrivateData;
    float speed = splineSpeed;
    if (IsSlowActive()) {
        float factor = 1.0f;
        if (m_vSpeedModyficator.m_fSlowTime > 0.0f) {
            m_vSpeedModyficator.m_fSlowTime -= dt;
            factor = m_vSpeedModyficator.m_fSlow;
        }
        // Goes from the back so that erasing entry i does not shift the entries still to be
        // visited.
        for (size_t i = m_vSlowData.size(); i-- > 0;) {
            CObjSlowData& slow = m_vSlowData[i];
            slow.m_fSlowTime -= dt;
            if (slow.m_fSlowTime > 0.0f) factor *= slow.m_fSlow;
            else m_vSlowData.erase(m_vSlowData.begin() + static_cast<std::ptrdiff_t>(i));
        }
        speed = std::max(factor * splineSpeed, _MinSpeed);
        if (m_vSlowData.empty() && m_vSpeedModyficator.m_fSlowTime <= 0.0f) EnableTextureSlow(false);
    }
    m_fCurrentSpeed = speed;
    const RNS* spline = m_COSpline.Get();
    if (!spline) return nullptr;
    // A path of no length is its own end.
    const float length = spline->MaxDistance();
    // m_fSplinePos is a share of the path, so the distance is divided by the length: speed 2 for
    // 0.1 s on a path of 20 adds 0.01. The result may pass 1; UpdateMoving limits it.
    d.m_fSplinePos = length > 0.0f ? d.m_fSplinePos + speed * dt / length : 1.0f;
    return spline;
}

void Monster::DropScaleFromZero() {
    // Kept, retired, for the monster's next life from the pool.
    if (ScaleObjFromZero* scale = COScaleFromZero()) scale->Retire();
    m_COScaleFromZero.Reset();
}

void Monster::UpdateEntering(float deltaTime) {
    PrivateData& d = m_PrivateData;
    if (!d.m_bVisible || d.m_bIsKilled) return;
    UpdateWalkAnimation(deltaTime);
    // While the grow-in animator is there it sets the size and health does not drain; damage taken
    // meanwhile waits in m_fDestArmor. Once the animator is found disabled it is dropped, and from
    // the next step on health sets the size.
    if (ScaleObjFromZero* scale = COScaleFromZero()) {
        d.m_fScale = scale->Scale();
        SetMonsterScale(d.m_fScale);
        if (!scale->enabled()) DropScaleFromZero();
    } else if (UpdateHealthEntering(deltaTime)) {
        return;
    }
    const RNS* spline = UpdateSpeed(LogicManager::deltaTime());
    d.m_fTimer -= deltaTime;
    if (!spline) return;
    if (d.m_fTimer > 0.0f) {
        d.m_vPosition += d.m_vForce * kEnterForceStep;
        const engine::Vector3 toPath = spline->GetPosition(d.m_fSplinePos, d.m_nSplineSegment) - d.m_vPosition;
        // Closes a growing share of the gap to the path point, which itself moves on. With
        // m_fTimeToEnter 1 and 0.25 left on the timer, this step covers three quarters of it, so
        // little is left to jump when the timer ends and the position is read from the path.
        d.m_vPosition += toPath * (1.0f - d.m_fTimer / d.m_fTimeToEnter);
        StageHeight::CalcPosY(d.m_vPosition);
        return;
    }
    d.m_vPosition = spline->GetPosition(d.m_fSplinePos, d.m_nSplineSegment);
    StageHeight::CalcPosY(d.m_vPosition);
    d.m_eMonsterState = MOVING;
    // The animator may still be growing when the entry time is over. It is dropped so that walking
    // begins with the size that the health gives.
    DropScaleFromZero();
    ApplyHealthScale();
}

void Monster::UpdateMoving(float dt) {
    PrivateData& d = m_PrivateData;
    if (!d.m_bVisible || d.m_bIsKilled) return;
    UpdateWalkAnimation(dt);
    if (ScaleObjFromZero* scale = COScaleFromZero()) {
        if (scale->enabled()) {
            d.m_fScale = scale->Scale();
            SetMonsterScale(d.m_fScale);
        } else {
            DropScaleFromZero();
        }
    } else if (UpdateHealthWalking(dt)) {
        // Dead: it left play this step and walks no further.
        return;
    }
    const RNS* spline = UpdateSpeed(dt);
    if (!spline) return;
    engine::Vector3 next;
    if (d.m_fSplinePos >= 1.0f) {
        // Set to exactly 1 before the fork is asked, so any other value afterwards shows that the
        // monster was put on a new path; SetSpline, for one, sets 0. The walk along it starts with
        // the next step. If the value is still 1, the path ends here.
        d.m_fSplinePos = 1.0f;
        if (engine::GameObject* path = m_GOSpline.Get()) {
            if (const GoToRandPath* fork = path->GetComponent<GoToRandPath>()) {
                fork->onMonsterReachEndPath(this);
                if (d.m_fSplinePos != 1.0f) return;
            }
        }
        EvMonsterReachEndPath();
        next = spline->GetPosition(1.0f);
    } else {
        next = spline->GetPosition(d.m_fSplinePos, d.m_nSplineSegment);
    }
    StageHeight::CalcPosY(next);
    d.m_vPosition = next;
}

void Monster::UpdateFlying(float dt) {
    PrivateData& d = m_PrivateData;
    CMonsterFlyData& fly = m_MonsterFlyData;
    if (!d.m_bVisible) return;
    engine::Transform* bodyParent = nullptr;
    // A skinned body is carried along the arc through its parent object. On landing that parent
    // goes back to local zero, so it sits at its own parent's origin again.
    if (engine::Renderer* body = _SkinnedMeshBody.Get()) bodyParent = body->transform()->parent();
    fly.m_fFlyTime -= dt;
    if (fly.m_fFlyTime > 0.0f) {
        d.m_vPosition += fly.m_vDir * (fly.m_fSpeed * dt);
        // The share done runs from 0 to 1 and the sine makes the arc: with m_fMaxZ 2 the lift is 1
        // after a sixth of the flight, 2 at half and 0 at both ends.
        const float done = fly.m_fInitFlyTime > 0.0f ? 1.0f - fly.m_fFlyTime / fly.m_fInitFlyTime : 1.0f;
        d.m_vTmpVec = d.m_vPosition + engine::Vector3(0.0f, 0.0f, fly.m_fMaxZ * std::sin(engine::Mathf::PI * done));
        StageHeight::CalcPosY(d.m_vTmpVec);
        if (bodyParent) bodyParent->SetPosition(d.m_vTmpVec);
        return;
    }
    fly.m_fFlyTime = 0.0f;
    // The stored goal is taken as it is, so rounding in the many small moves does not shift the
    // landing point.
    d.m_vPosition = StageHeight::WithPosY(fly.m_vDestPos);
    d.m_vTmpVec = d.m_vPosition;
    if (bodyParent) bodyParent->SetLocalPosition(engine::Vector3::Zero());
    // A thrown monster walks on from m_fSplinePos, which ShootMonster has already set to the
    // landing place. Other flights end in FLYING_END_GAME, where each further step lands on the
    // same point again.
    d.m_eMonsterState = d.m_eMonsterState == FLYING ? MOVING : FLYING_END_GAME;
}

void Monster::UpdateEndGame(float dt) {
    PrivateData& d = m_PrivateData;
    if (d.m_fWaitToJump > 0.0f) {
        d.m_fWaitToJump -= dt;
        return;
    }
    // The way gravity takes off in one step, half of g times dt squared. m_fJumpV holds a size
    // without direction: it shrinks from m_fV0 to 0 on the way up and grows back on the way down,
    // and m_bJumpUp tells the halves apart.
    const float fall = kGravity * dt * dt * 0.5f;
    if (d.m_bJumpUp) {
        d.m_vPosition.z += d.m_fJumpV * dt - fall;
        d.m_fJumpV -= kGravity * dt;
        if (d.m_fJumpV <= 0.0f) {
            // The top and the landing are both set from m_vEndGameJumpStartPos, so step errors
            // cannot add up over many jumps.
            d.m_vPosition = d.m_vEndGameJumpStartPos + engine::Vector3(0.0f, 0.0f, d.m_fMaxJump);
            d.m_fJumpV = 0.0f;
            d.m_bJumpUp = false;
        }
        return;
    }
    d.m_vPosition.z -= d.m_fJumpV * dt + fall;
    d.m_fJumpV += kGravity * dt;
    if (d.m_fJumpV >= d.m_fV0) {
        d.m_vPosition = d.m_vEndGameJumpStartPos;
        d.m_fJumpV = d.m_fV0;
        d.m_bJumpUp = true;
        d.m_fWaitToJump = engine::Random::Range(0.0f, 1.0f);
    }
}

void Monster::UpdateLeaving(float dt) {
    PrivateData& d = m_PrivateData;
    d.m_fTimer -= dt;
    if (d.m_fTimer <= 0.0f) {
        // Removal skips EvKilled: GameStatus and the wave already heard from
        // EvMonsterReachEndPath, and no death effect or sound is played.
        DestroyAndRemoveFromManager();
        return;
    }
    // The jump into the hole takes the same real time at any speed factor.
    const float timeScale = engine::Time::timeScale();
    if (timeScale > 0.0f) d.m_vPosition += _SpeedJumpIntoHole * (dt / timeScale);
    // The size shrinks with the time left: full basic scale at 0.5 on the timer, half of it at
    // 0.25. The carried gem shrinks by the same factor below.
    d.m_fScale = d.m_fBasicScale * 2.0f * d.m_fTimer;
    SetMonsterScale(d.m_fScale);
    if (!d.m_bIsBoss && !m_vGemsTaken.empty())
        if (Gem* gem = m_vGemsTaken.front().COGemTaken()) gem->SetScale(2.0f * d.m_fTimer * gem->BasicScale());
}

void Monster::UpdateStun(float dt) {
    PrivateData& d = m_PrivateData;
    d.m_fTeslaHitTimer -= dt;
    if (d.m_fTeslaHitTimer > 0.0f) return;
    // Health does not drain during a stun, since only the entering and walking updates do that. A
    // monster given a lethal hit therefore dies once it is back in one of those states.
    d.m_eMonsterState = d.m_eMonsterPrevState;
    EnableTextureTesla(false);
}

// ---- entering, paths, flights ----

void Monster::InitEnterData(const engine::Vector2& vData) {
    PrivateData& d = m_PrivateData;
    d.m_eMonsterState = d.m_eMonsterPrevState = ENTERING;
    d.m_fTimer = d.m_fTimeToEnter;
    // Turns the stored force about the up axis by vData.x and multiplies it by vData.y. The result
    // replaces m_vForce, so a second call would start from the turned vector; ResetData brings
    // back the initial one.
    d.m_vForce = engine::Quaternion::AngleAxis(vData.x, engine::Vector3::Up()) * d.m_vForce * vData.y;
}

// Writes m_vPosition too, because a walking monster's transform is set from it at each logic step
// and a change to the transform alone would be lost.
void Monster::BugFixSetPosition(const engine::Vector3& v) {
    transform()->SetPosition(v);
    m_PrivateData.m_vPosition = v;
}

void Monster::SetPath(engine::GameObject* goPath, bool bInitPos) {
    // If no spline is found the monster keeps the path it had. With bInitPos only m_vPosition
    // moves to the start; the transform follows in MyLogicUpdate.
    RNS* spline = RandPathSet::FindSpline(goPath);
    if (!spline) {
        engine::Log::Error("Monster " + gameObject()->Path() + ": the path " +
                               (goPath ? "\"" + goPath->Path() + "\" has no spline" : std::string("is missing")),
                           gameObject());
        return;
    }
    SetSpline(spline);
    if (bInitPos) m_PrivateData.m_vPosition = spline->GetPosition(0.0f);
}

// Changes the path but keeps the progress, which SetSpline sets to 0. Load depends on this to put
// a monster back at its saved share of the path.
void Monster::SetPath(engine::GameObject* goPath) {
    const float pos = m_PrivateData.m_fSplinePos;
    SetPath(goPath, false);
    m_PrivateData.m_fSplinePos = pos;
}

// Throws the monster from the end of its present path to a random spot around fSplinePos on the
// next one. The start point is read before SetPath replaces the spline. If SetPath finds no
// spline, the old path stays and the flight aims at a point on it.
void Monster::ShootMonster(engine::GameObject* goPath, float fSplinePos, float fSpread, float fMaxZ, float fFlyTime) {
    PrivateData& d = m_PrivateData;
    CMonsterFlyData& fly = m_MonsterFlyData;
    d.m_fSplinePos = 1.0f;
    if (const RNS* current = m_COSpline.Get()) d.m_vPosition = current->GetPosition(1.0f);
    SetPath(goPath, false);
    // With a position of 0.9 and a spread of 0.2 the draw lies between 0.7 and 1.1, and the clamp
    // keeps it on the path.
    d.m_fSplinePos = std::clamp(fSplinePos + engine::Random::Range(-fSpread, fSpread), 0.0f, 1.0f);
    const RNS* target = m_COSpline.Get();
    fly.m_vDestPos = target ? target->GetPosition(d.m_fSplinePos) : d.m_vPosition;
    const engine::Vector3 dir = fly.m_vDestPos - d.m_vPosition;
    fly.m_fDistance = dir.magnitude();
    fly.m_vDir = fly.m_fDistance > 0.0f ? dir / fly.m_fDistance : engine::Vector3::Zero();
    fly.m_fInitFlyTime = fly.m_fFlyTime = fFlyTime;
    // A fly time of 0 gives speed 0, and the next UpdateFlying puts the monster straight down at
    // the goal.
    fly.m_fSpeed = fFlyTime > 0.0f ? fly.m_fDistance / fFlyTime : 0.0f;
    fly.m_fMaxZ = fMaxZ;
    d.m_eMonsterState = FLYING;
}

// ---- hits ----

bool Monster::Hit(float fPower) { return EvHitByBullet(fPower, 0.0f, 0.0f); }

bool Monster::EvHitByBullet(float fPower) { return EvHitByBullet(fPower, 0.0f, 0.0f); }

// Takes the power off the goal m_fDestArmor and leaves the visible drain and the kill to the
// updates. True means this hit used up the last health; further hits are refused while the goal
// stays at 0. A lethal hit returns before its slow is stored.
bool Monster::EvHitByBullet(float fPower, float fSlowTime, float fSlow) {
    PrivateData& d = m_PrivateData;
    if (d.m_bIsKilled || d.m_fDestArmor <= 0.0f) return false;
    d.m_fDestArmor -= fPower;
    // The rate is worked out before the goal is limited to 0, so excess power kills faster: health
    // at 100, a goal of 20 and a hit of 50 give 130 per second with TimeScaleMonsterHit 1, which
    // empties it in about 0.77 s.
    d.m_fDeltaScaleMonsterHit = (d.m_fCurrentArmor - d.m_fDestArmor) / TimeScaleMonsterHit;
    if (d.m_fDestArmor <= 0.0f) {
        d.m_fDestArmor = 0.0f;
        return true;
    }
    if (fSlowTime > 0.0f) {
        // Every monster keeps room for as many slows as any has had, so busy fights stop allocating.
        if (m_vSlowData.capacity() < s_nSlowRoom) m_vSlowData.reserve(s_nSlowRoom);
        m_vSlowData.emplace_back(fSlow, fSlowTime);
        s_nSlowRoom = std::max(s_nSlowRoom, m_vSlowData.capacity());
        // The first slow switches the cloud on; UpdateSpeed switches it off when no slow of either
        // kind is left.
        if (m_vSlowData.size() == 1) EnableTextureSlow(true);
    }
    return false;
}

void Monster::Stun() {
    PrivateData& d = m_PrivateData;
    // The earlier state is stored only when the stun is new. Storing it again would make
    // HIT_BY_TESLA the state to return to, and the monster would never leave it. A repeated stun
    // just restarts the timer.
    if (d.m_eMonsterState != HIT_BY_TESLA) {
        d.m_eMonsterPrevState = d.m_eMonsterState;
        d.m_eMonsterState = HIT_BY_TESLA;
        // Picks the cell after the walk cells: with _SpriteId 40 and 4 frames the walk uses 40 to
        // 43 and the stun shows 44.
        d.m_nCurrentFrame = _NumFrames;
        EnableTextureTesla(true);
    }
    d.m_fTeslaHitTimer = TIME_HIT_BY_TESLA;
}

bool Monster::EvHitByTesla(float fPower) {
    Stun();
    return EvHitByBullet(fPower, 0.0f, 0.0f);
}

void Monster::EvHitByLaser() { Stun(); }

// Accepts only a living monster that is entering or walking and is no boss, and tells the caller
// so by its result. It sets up the flight but takes no health; MyLogicUpdate kills the monster
// when the flight ends.
bool Monster::EvHitByTornado(const engine::Vector3& vPosition) {
    PrivateData& d = m_PrivateData;
    if (d.m_bIsBoss || d.m_bIsKilled || (d.m_eMonsterState != ENTERING && d.m_eMonsterState != MOVING)) return false;
    DropGems();
    CMonsterFlyData& fly = m_MonsterFlyData;
    fly.m_fMaxZ = kTornadoArcHeight;
    fly.m_fDistance = kTornadoDistance;
    engine::Vector3 away = d.m_vPosition - vPosition;
    // The height difference is left out so that the flight direction is level. A monster exactly
    // at the centre gets no direction and spins on the spot.
    away.y = 0.0f;
    away =
        engine::Quaternion::AngleAxis(engine::Random::Range(-kTornadoSpread, kTornadoSpread), engine::Vector3::Up()) *
        away;
    const float len = away.magnitude();
    fly.m_vDir = len > 0.0f ? away / len : engine::Vector3::Zero();
    fly.m_vDestPos = d.m_vPosition + fly.m_vDir * kTornadoDistance;
    fly.m_fInitFlyTime = fly.m_fFlyTime = kTornadoFlyTime;
    fly.m_fSpeed = kTornadoDistance / kTornadoFlyTime;
    d.m_eMonsterState = HIT_BY_TORNADO;
    d.m_fHitTornadoSpinSpeed =
        engine::Random::Range(0, kTornadoSpinRange) < kTornadoSpinChance ? -kTornadoSpinSpeed : kTornadoSpinSpeed;
    return true;
}

void Monster::EvStayInSlowCloud(float fSlowTime, float fSlowValue) {
    // Replaces the previous cloud slow instead of adding one, so repeated calls renew the time and
    // do not stack.
    m_vSpeedModyficator = CObjSlowData(fSlowValue, fSlowTime);
    EnableTextureSlow(true);
}

void Monster::RestoreHealth() {
    PrivateData& d = m_PrivateData;
    d.m_fDestArmor = Armor;
    if (MonsterHealthbar* bar = _GOHealthBar.Get()) bar->gameObject()->SetActive(false);
    // The rate comes out negative: from 40 to 100 with TimeScaleMonsterHit 0.5 it is -120 per
    // second, so UpdateHealthWalking refills the health in half a second.
    d.m_fDeltaScaleMonsterHit = (d.m_fCurrentArmor - d.m_fDestArmor) / TimeScaleMonsterHit;
}

// ---- gems ----

bool Monster::TakeGem(engine::GameObject* goGem, GemsPool* pool) {
    const PrivateData& d = m_PrivateData;
    // One gem at a time, and only while walking. The caller must check the result before it treats
    // the gem as taken.
    if (!goGem || d.m_bIsKilled || !d.m_bVisible || !m_vGemsTaken.empty() || d.m_eMonsterState != MOVING) return false;
    m_vGemsTaken.emplace_back(this, goGem, pool);
    return true;
}

// Lets the gems go but leaves their objects in the world, telling the pool before the gem itself.
// RemoveGems destroys the objects instead.
void Monster::DropGems() {
    for (GemTaken& taken : m_vGemsTaken) {
        engine::GameObject* go = taken.GOGemTaken();
        Gem* gem = taken.COGemTaken();
        if (GemsPool* pool = taken.COPool(); pool && go) pool->onMonsterDropGem(go, gem);
        if (gem) gem->EvMonsterDrop();
    }
    m_vGemsTaken.clear();
    m_nStandInGems = 0;
}

void Monster::RemoveGems() {
    for (size_t i = m_vGemsTaken.size(); i-- > 0;) {
        if (Gem* gem = m_vGemsTaken[i].COGemTaken()) gem->EvDestroyed();
        if (engine::GameObject* go = m_vGemsTaken[i].GOGemTaken()) engine::World::Current().Destroy(go);
    }
    m_vGemsTaken.clear();
    m_nStandInGems = 0;
}

// ---- leaving play ----

void Monster::EvMonsterReachEndPath() {
    if (GameStatus* status = GameStatus::instance.Get()) status->EvMonsterReachEndPath(this);
    if (Wave* wave = m_COParentWave.Get()) wave->EvMonsterReachEndPath(this);
    // Set after the two calls, so the monster leaves the stage whatever state those calls may have
    // put it in.
    m_PrivateData.m_eMonsterState = LEAVING_STAGE;
    m_PrivateData.m_fTimer = _TIME_LEAVE_STAGE;
}

// The effect, the gems and the wave are dealt with while the monster is still in play; its removal
// comes last. The health updates return true after this call so that their callers stop at once.
void Monster::EvKilled() {
    if (GameStatus* status = GameStatus::instance.Get()) status->EvKillMonster(this);
    EmitFxDie();
    DropGems();
    if (Wave* wave = m_COParentWave.Get()) wave->EvMonsterKilled(this);
    PlaySound(SfxDie);
    DestroyAndRemoveFromManager();
}

void Monster::DestroyAndRemoveFromManager() {
    if (MonsterManager* manager = MonsterManager::instance.Get()) manager->EvKillMonster(this);
    // Written after the manager was told, so EvKillMonster must keep this object alive until it
    // returns. The flag then stops further hits, walking and gem taking.
    m_PrivateData.m_bIsKilled = true;
}

void Monster::EvEndGame() {
    PrivateData& d = m_PrivateData;
    d.m_fWaitToJump = engine::Random::Range(0.0f, 1.0f);
    if (d.m_eMonsterState != HIT_BY_TORNADO && d.m_eMonsterState != LEAVING_STAGE) {
        // A thrown monster stays in FLYING. A stunned one does go to END_GAME, and its stored
        // earlier state is not returned to.
        if (d.m_eMonsterState == FLYING) {
            engine::Log::Warning(kFlyingAtEndWarning, gameObject());
        } else {
            d.m_eMonsterState = END_GAME;
            d.m_nCurrentFrame = 0;
            InitUV(_SpriteId);
        }
    }
    // UpdateEndGame comes back to this point after each jump, so it has to be the position at the
    // moment the game ends.
    d.m_vEndGameJumpStartPos = d.m_vPosition;
}

void Monster::EvPauseEnabled() {
    // The entering and walking updates take a disabled animator for a finished one and drop it, so
    // they must not run between this call and EvPauseDisabled.
    if (ScaleObjFromZero* scale = COScaleFromZero()) scale->SetEnabled(false);
}

void Monster::EvPauseDisabled() {
    if (ScaleObjFromZero* scale = COScaleFromZero()) scale->SetEnabled(true);
}

// ---- looks ----

void Monster::Draw() { UpdateHealthBarUV(); }

// Points the body quad at the given cell and the cloud quad at its own. A skinned monster keeps no
// meshes, so calls from the walk and stun code change nothing for it.
void Monster::InitUV(int nSpriteID) {
    const SpriteManager* sprites = SpriteManager::instance.Get();
    if (!sprites) return;
    SetQuadUV(m_Meshes[0].get(), sprites->GetUV(nSpriteID));
    SetQuadUV(m_Meshes[1].get(), sprites->GetUV(_SpiteSlowId));
}

// The flag does more than hide: while it is false the entering, walking and flying updates return
// at once and TakeGem refuses. The renderer is switched for a skinned body only.
void Monster::SetVisible(bool bVisible) {
    m_PrivateData.m_bVisible = bVisible;
    if (engine::Renderer* body = _SkinnedMeshBody.Get()) body->SetEnabled(bVisible);
}

void Monster::EmitFxDie() {
    if (_FxDie == FxManager::EFxId::NONE) return;
    // The last drawn point is used, so a monster that dies in the air shows the effect there.
    if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(_FxDie, m_PrivateData.m_vDrawPos + m_vOffsetForFX);
}

void Monster::EnableTextureSlow(bool bEnable) {
    engine::GameObject* cloud = _GOSlowCloud.Get();
    if (!cloud) return;
    if (bEnable) {
        if (cloud->activeSelf()) return;
        cloud->SetActive(true);
        const float s = m_PrivateData.m_fScale;
        cloud->transform()->SetLocalScale(engine::Vector3(s, s, s));
    } else if (cloud->activeSelf()) {
        cloud->SetActive(false);
    }
}

void Monster::EnableTextureTesla(bool bEnable) {
    // Off does nothing: the next walk frame shows a walk cell again.
    if (bEnable) InitUV(_SpriteId + m_PrivateData.m_nCurrentFrame);
}

void Monster::SetSlowBlend(float fBlend) {
    // The kept colours take the new alpha even when the cloud has no mesh that fits them.
    for (engine::Color& c : m_vSlowColor) c.a = fBlend;
    engine::Mesh* mesh = m_Meshes[1].get();
    if (!mesh || mesh->vertexCount() != kNumSlowColors) return;
    mesh->SetColors(std::vector<engine::Color>(m_vSlowColor.begin(), m_vSlowColor.end()));
}

void Monster::UpdateHealthBarUV() {
    MonsterHealthbar* bar = _GOHealthBar.Get();
    if (!bar) return;
    const PrivateData& d = m_PrivateData;
    // The bar reads the goal, not the draining value, so it drops at once while the body still
    // shrinks: 25 of 100 shows a quarter. It is hidden at full health, after a lethal hit and when
    // the console switch is off.
    const bool show = d.m_fDestArmor > 0.0f && d.m_fDestArmor != Armor && ConsoleSwitches::current._ShowHelathBar;
    engine::GameObject* go = bar->gameObject();
    if (show) {
        if (!go->activeSelf()) go->SetActive(true);
        bar->SetHealthUV(d.m_fDestArmor / Armor);
    } else if (go->activeSelf()) {
        go->SetActive(false);
    }
}

// ---- reuse ----

Monster::Serial::Serial() {
    // Freed numbers are handed out again, the last freed first. After 0, 1 and 2, destroying the
    // holder of 1 makes the next one 1 again, so a number is unique only among those that exist.
    if (s_vFree.empty()) {
        value = s_nMade++;
        return;
    }
    value = s_vFree.back();
    s_vFree.pop_back();
}

Monster::Serial::~Serial() { s_vFree.push_back(value); }

uint32_t Monster::NextLifeStamp() {
    // When the counter wraps round to 0 it is raised once more, so no life gets the stamp 0.
    if (++s_nLifeStamps == 0) ++s_nLifeStamps;
    ++s_nLifeStampsMade;
    return s_nLifeStamps;
}

// Makes a used monster new again from t: settings first, then the run-time state, the grow-in
// animator, and last Awake and Start. The speeds in t must not have been divided by an Awake yet,
// since the Awake below divides them. The path and wave handles are not touched here.
void Monster::ResetData(const Monster& t, const ScaleObjFromZero* templateScale) {
    ++m_nLife;
    m_nLifeStamp = NextLifeStamp();
    m_GOPowerUp.reset();
    MonsterType = t.MonsterType;
    splineSpeed = t.splineSpeed;
    _MinSpeed = t._MinSpeed;
    Armor = t.Armor;
    TimeScaleMonsterHit = t.TimeScaleMonsterHit;
    MinScale = t.MinScale;
    m_fRadius = t.m_fRadius;
    _SpriteId = t._SpriteId;
    _SpiteSlowId = t._SpiteSlowId;
    _NumFrames = t._NumFrames;
    _TimeBtwFrames = t._TimeBtwFrames;
    _DrawOffset = t._DrawOffset;
    _SpeedJumpIntoHole = t._SpeedJumpIntoHole;
    SfxDie = t.SfxDie;
    SfxHit = t.SfxHit;
    _FxDie = t._FxDie;

    m_PrivateData = PrivateData{};
    m_vSlowData.clear();
    m_MonsterFlyData = CMonsterFlyData{};
    m_vSpeedModyficator = CObjSlowData(1.0f, 0.0f);
    m_vGemsTaken.clear();
    m_nStandInGems = 0;
    m_bCanUpdate = false;
    m_vSlowColor.fill(engine::Color::White());
    if (engine::Transform* body = m_COMonsterTransform.Get()) body->SetLocalScale(engine::Vector3::One());

    // The grow-in animator follows the template: the one it has (retired in its last life or not)
    // made again as a new one from the template's, or none.
    ScaleObjFromZero* scale = COScaleFromZero();
    // COScaleFromZero hides a retired animator, so the components are searched for one to renew.
    // This has to come before Awake, which looks for a live animator and takes m_fBasicScale from
    // it.
    if (!scale) {
        for (const auto& c : gameObject()->components()) {
            auto* s = dynamic_cast<ScaleObjFromZero*>(c.get());
            if (s && !s->IsDestroying()) scale = s;
        }
    }
    if (templateScale) {
        if (!scale) scale = gameObject()->AddComponent<ScaleObjFromZero>();
        scale->Renew(*templateScale);
    } else if (scale) {
        engine::World::Current().Destroy(scale);
    }
    Awake();
    Start();
}

// ---- snapshot ----

void Monster::Save(const std::string& key) const {
    // The main record goes under the bare key, the rest under the key plus a suffix, with an index
    // for lists: two slows give SlowNum 2, then SDSlow0, SDSlowTime0, SDSlow1 and SDSlowTime1.
    // Load reads the same names, so both must change together.
    GubboPrefs::SaveObject(key, &m_PrivateData);
    HelperClass::SaveIntToPrefs(static_cast<int>(m_vGemsTaken.size()), key + kKeyNumGems);
    for (size_t i = 0; i < m_vGemsTaken.size(); ++i) m_vGemsTaken[i].Save(key, static_cast<int>(i));
    GubboPrefs::SaveObject(key + kKeyFlyData, &m_MonsterFlyData);
    HelperClass::SaveFloatToPrefs(m_PrivateData.m_fHitTornadoSpinSpeed, key + kKeySpinSpeed);
    HelperClass::SaveIntToPrefs(static_cast<int>(m_vSlowData.size()), key + kKeySlowNum);
    for (size_t i = 0; i < m_vSlowData.size(); ++i) {
        HelperClass::SaveFloatToPrefs(m_vSlowData[i].m_fSlow, key + kKeySlow + std::to_string(i));
        HelperClass::SaveFloatToPrefs(m_vSlowData[i].m_fSlowTime, key + kKeySlowTime + std::to_string(i));
    }
    if (const ScaleObjFromZero* scale = COScaleFromZero(); scale && scale->enabled()) {
        HelperClass::SaveIntToPrefs(1, key + kKeyScaleObj);
        scale->Save(key);
    }
    HelperClass::SaveFloatToPrefs(m_vSpeedModyficator.m_fSlow, key + kKeyCloudSlow);
    HelperClass::SaveFloatToPrefs(m_vSpeedModyficator.m_fSlowTime, key + kKeyCloudSlowTime);
}

void Monster::Load(const std::string& key, const PrivateData& record) {
    m_PrivateData = record;
    PrivateData& d = m_PrivateData;
    engine::GameObject* path = d.m_strPathName.empty() ? nullptr : engine::World::Current().Find(d.m_strPathName);
    // The record is copied before this, so the one-argument SetPath keeps the saved m_fSplinePos.
    // If the path object is not found, the error is logged and the rest is still loaded.
    if (path) SetPath(path);
    else
        engine::Log::Error("Monster snapshot \"" + key + "\": no path object \"" + d.m_strPathName + "\"",
                           gameObject());
    transform()->SetPosition(d.m_vPosition);

    m_vGemsTaken.clear();
    const int gems = BoundedCount(HelperClass::LoadIntFromPrefs(key + kKeyNumGems), key + kKeyNumGems, gameObject());
    for (int i = 0; i < gems; ++i) {
        GemTaken taken;
        // A gem that cannot be loaded is left out, so the monster may carry fewer than the stored
        // count.
        if (taken.Load(this, key, i)) m_vGemsTaken.push_back(taken);
    }
    m_MonsterFlyData = GubboPrefs::LoadObject<CMonsterFlyData>(key + kKeyFlyData).value_or(CMonsterFlyData{});
    d.m_fHitTornadoSpinSpeed = HelperClass::LoadFloatFromPrefs(key + kKeySpinSpeed);

    m_vSlowData.clear();
    const int slows = BoundedCount(HelperClass::LoadIntFromPrefs(key + kKeySlowNum), key + kKeySlowNum, gameObject());
    for (int i = 0; i < slows; ++i) {
        const float slow = HelperClass::LoadFloatFromPrefs(key + kKeySlow + std::to_string(i));
        const float time = HelperClass::LoadFloatFromPrefs(key + kKeySlowTime + std::to_string(i));
        m_vSlowData.emplace_back(slow, time);
    }
    m_vSpeedModyficator.m_fSlow = HelperClass::LoadFloatFromPrefs(key + kKeyCloudSlow);
    m_vSpeedModyficator.m_fSlowTime = HelperClass::LoadFloatFromPrefs(key + kKeyCloudSlowTime);

    // The animator either goes on from its saved state or is dropped, so a monster that had
    // finished growing does not grow in again.
    if (ScaleObjFromZero* scale = COScaleFromZero()) {
        bool growing = false;
        HelperClass::LoadBooleanFrom(growing, key + kKeyScaleObj);
        scale->SetEnabled(growing);
        if (growing) scale->Load(key);
        else DropScaleFromZero();
    }
    SetMonsterScale(d.m_fScale);
}
