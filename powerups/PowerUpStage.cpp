/*
 * Runs a power-up item from its throw to its hand-over. The maker sets the path direction first;
 * Start then takes the ground position from the transform and joins the static logic events. From
 * there on m_vPosition is what counts, and DrawLogic copies it to the transform. LogicUpdate moves
 * the item by state: one throw, then hop after hop until a tap or a loss. Both of those enable the
 * shrink animator, and UpdateFade waits for it to finish before it passes a caught item to
 * PowerUpManager and hides the object.
 */
#include "powerups/PowerUpStage.h"

#include <cmath>
#include <limits>

#include "effects/ScaleObjFromZero.h"
#include "effects/ScaleObjToZero.h"
#include "effects/SpriteManager.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/HelperClass.h"
#include "foundation/SoundManager.h"
#include "powerups/PowerUpManager.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {

// Without a stage root (a bare test world) the item acts.
bool InNormalPlay() {
    const Level* level = Level::instance.Get();
    return !level || level->StageState() == Level::MODE_NORMAL;
}

void PlayItemSound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

} // namespace

// The kinds call this from their own Describe, so a field or message added here reaches them too.
void PowerUpStage::Describe(engine::TypeBuilder& b) {
    b.Field("MinThrowDist", &PowerUpStage::MinThrowDist);
    b.Field("MaxThrowDist", &PowerUpStage::MaxThrowDist);
    b.Field("FlyTime", &PowerUpStage::FlyTime);
    b.Field("FlyAmplitude", &PowerUpStage::FlyAmplitude);
    b.Field("FallDist", &PowerUpStage::FallDist);
    b.Field("_SpriteId", &PowerUpStage::_SpriteId);
    b.Field("_ShadowSpriteId", &PowerUpStage::_ShadowSpriteId);
    b.Message("EvMouseLBClick", &PowerUpStage::EvMouseLBClick);
    b.Message("LoadPowerUp", &PowerUpStage::LoadPowerUp);
}

// ---------------------------------------------------------------------------------------------
// Set-up

engine::Vector3 PowerUpStage::ThrowDisplacement(const engine::Vector3& d, float side, float dist, float turn) {
    // Both branches are at right angles to d on the ground. For d (1, 0, 0), dist 0.3 and no turn,
    // a side draw of 0.7 gives (0, 0, 0.3) and one of 0.2 gives (0, 0, -0.3).
    engine::Vector3 v = side >= kSideThreshold ? engine::Vector3(-d.z, 0.0f, d.x) : engine::Vector3(d.z, 0.0f, -d.x);
    v = v.normalized() * dist;
    v = engine::Quaternion::Euler(0.0f, turn, 0.0f) * v;
    v.y = 0.0f;
    return v;
}

engine::Vector3 PowerUpStage::HopDirection(float draw) {
    // A hop of length 0.05 moves about 0.035 sideways and 0.035 towards smaller z. A draw of
    // exactly 0.5 goes left here, while in ThrowDisplacement it takes the first branch.
    return engine::Vector3(draw > kSideThreshold ? 1.0f : -1.0f, 0.0f, -1.0f).normalized();
}

void PowerUpStage::SetSplineDir(engine::Vector3 vSplineDir) {
    const float side = engine::Random::Range(0.0f, 1.0f);
    const float dist = engine::Random::Range(MinThrowDist, MaxThrowDist);
    const float turn = engine::Random::Range(-kMaxThrowTurnDeg, kMaxThrowTurnDeg);
    // Holds a displacement from the start point, not a point. Start leaves it alone, so this throw
    // is the first flight.
    m_vFIDestPos = ThrowDisplacement(vSplineDir, side, dist, turn);
}

void PowerUpStage::SetMonsterCarring(Monster* /*monster*/) {}

void PowerUpStage::Awake() { SetPictureCell(); }

void PowerUpStage::SetPictureCell() {
    engine::MeshFilter* filter = GetComponentInChildren<engine::MeshFilter>(true);
    if (!filter) return;
    m_Mesh = filter->mesh();
    const SpriteManager* sprites = SpriteManager::instance.Get();
    // The four UV corners fit only a quad; a mesh with another vertex count keeps its own
    // coordinates.
    if (m_Mesh && sprites && m_Mesh->vertexCount() == 4) {
        const auto& uv = sprites->GetUV(_SpriteId);
        m_Mesh->SetUV({uv[0], uv[1], uv[2], uv[3]});
    }
}

void PowerUpStage::Start() {
    // Again, for an item made before the stage's sprite drawer woke.
    SetPictureCell();

    m_vPosition = transform()->position();
    if (!m_COScaleObjFromZero) m_COScaleObjFromZero = GetComponentInChildren<ScaleObjFromZero>(true);
    if (!m_COScaleObjToZero) m_COScaleObjToZero = GetComponentInChildren<ScaleObjToZero>(true);
    // Must be off until a tap or a loss, since UpdateFade reads the enabled flag as a shrink still
    // running.
    if (ScaleObjToZero* shrink = m_COScaleObjToZero.Get()) shrink->SetEnabled(false);
    else
        engine::Log::Error("PowerUpStage: the item has no ScaleObjToZero; it vanishes without shrinking", gameObject());
    // Zero size until the first DrawLogic sets the real scale.
    transform()->SetLocalScale(engine::Vector3::Zero());

    m_fFlyTimer = FlyTime;
    m_vFIStartPos = m_vPosition;
    m_fCurrFallDist = FallDist;
    m_fCurrFlyAmplitude = FlyAmplitude;

    const float minY = StageHeight::MinY();
    const float maxY = StageHeight::MaxY();
    // With heights of 1 and 3 the picture is raised by 4 and the shadow by 3 + 0.5 * 1 = 3.5, so
    // with a positive minimum the shadow lies below the picture.
    m_vVecUp = engine::Vector3::Up() * (minY + maxY);
    m_vVecUpShadow = engine::Vector3::Up() * (maxY + kShadowMinYShare * minY);
    m_vVecShadow = m_vVecShadow.normalized();

    PlayItemSound(SoundManager::STAGE_POWERUP_DROP);

    const Level* level = Level::instance.Get();
    // An item below this z is lost. Without a level the bound is the lowest float, and
    // UpdateActive then never loses the item.
    m_fMaxZ = level ? level->RightBottomScreenBound().z : std::numeric_limits<float>::lowest();
    m_bCanUpdate = true;

    // These events are static and outlive the item, so OnDestroy has to remove both callbacks. The
    // flag keeps it from doing so for an item that never started.
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &PowerUpStage::LogicUpdate);
    LogicManager::EventLogicDraw += engine::Callback<>(this, &PowerUpStage::DrawLogic);
    m_bSubscribed = true;
    // Comes last, so handlers find the position, flight and bounds already set.
    EventPowerUpCreated.Invoke(this);
}

void PowerUpStage::OnDestroy() {
    if (m_bSubscribed) {
        LogicManager::EventLogicUpdate -= engine::Callback<>(this, &PowerUpStage::LogicUpdate);
        LogicManager::EventLogicDraw -= engine::Callback<>(this, &PowerUpStage::DrawLogic);
        m_bSubscribed = false;
    }
    m_Mesh.reset();
}

// ---------------------------------------------------------------------------------------------
// Catching and losing

void PowerUpStage::EvMouseLBClick() {
    // A lost item is gone for the player, even when a tap reaches it in the frame it was lost.
    if (m_ePowerUpState == STATE_FADE_OUT_TO_POOL || m_ePowerUpState == STATE_FADE_OUT) return;
    // A tap during a flight ends it, as UpdateFade does not call UpdateFlight. The state also
    // stays after the hand-over, so later taps are ignored.
    m_ePowerUpState = STATE_FADE_OUT_TO_POOL;
    ScaleObjToZero* shrink = m_COScaleObjToZero.Get();
    if (shrink) shrink->SetEnabled(true);

    const Level* level = Level::instance.Get();
    const engine::GameObject* pool = level ? level->GOMainGemsPool() : nullptr;
    // Distance over shrink time brings the item to the pool as the shrink ends: 6 units with a
    // ScaleTime of 0.5 give a speed of 12. Without a pool it shrinks on the spot.
    const engine::Vector3 d = pool ? pool->transform()->position() - m_vPosition : engine::Vector3::Zero();
    const float time = shrink ? shrink->ScaleTime : 0.0f;
    // With no shrink time the item is handed over at its next step, from where it lies.
    m_vSpeedDir = time > 0.0f ? d.normalized() * (d.magnitude() / time) : engine::Vector3::Zero();

    PlayItemSound(SoundManager::POWERUP_TAKE);
    DestroyCollider();
}

void PowerUpStage::Lose() {
    // Set before the event, so handlers already read STATE_FADE_OUT. They are called at the moment
    // of loss, not after the shrink.
    m_ePowerUpState = STATE_FADE_OUT;
    if (ScaleObjToZero* shrink = m_COScaleObjToZero.Get()) shrink->SetEnabled(true);
    DestroyCollider();
    EventPowerUpLost.Invoke(this);
}

void PowerUpStage::DestroyCollider() {
    if (engine::Collider* c = GetComponent<engine::Collider>()) engine::World::Current().Destroy(c);
}

// Relies on the animator being disabled when its shrink ends. No animator counts as finished, so
// the fade completes at the next step.
bool PowerUpStage::ShrinkRunning() const {
    const ScaleObjToZero* shrink = m_COScaleObjToZero.Get();
    return shrink && shrink->enabled();
}

// ---------------------------------------------------------------------------------------------
// Logic step

void PowerUpStage::LogicUpdate() {
    // An item a restart has destroyed is out of play for the rest of its frame: it must not reach
    // the power-up manager and fire in the fresh stage.
    if (!m_bCanUpdate || IsDestroying() || !InNormalPlay()) return;
    const float dt = LogicManager::deltaTime();
    switch (m_ePowerUpState) {
    // The throw is not tested against the mask or the bottom edge; that begins once it has landed.
    case STATE_FADE_IN: UpdateFlight(dt); break;
    case STATE_ACTIVE: UpdateActive(dt); break;
    case STATE_FADE_OUT:
    case STATE_FADE_OUT_TO_POOL: UpdateFade(dt); break;
    case IN_THE_POOL: break;
    }
}

// Share of the flight already done: with FlyTime 2 and 0.5 left it is 1 - 0.25 = 0.75. The test
// avoids dividing by zero.
float PowerUpStage::FlightPhase() const { return FlyTime > 0.0f ? 1.0f - m_fFlyTimer / FlyTime : 1.0f; }

void PowerUpStage::UpdateFlight(float dt) {
    if (m_fFlyTimer <= 0.0f) return;
    m_fFlyTimer -= dt;
    // A step longer than the time left lands exactly at phase 1; the excess is not carried into
    // the next hop.
    const bool landed = m_fFlyTimer <= 0.0f;
    if (landed) m_fFlyTimer = 0.0f;
    const float t = landed ? 1.0f : FlightPhase();
    // The arc is added along z to a straight path and fades to zero at both ends; an amplitude of
    // 2 puts the item 2 off the line at half time. It is part of m_vPosition, so the loss tests
    // see it too.
    m_vPosition = m_vFIStartPos + m_vFIDestPos * t +
                  engine::Vector3(0.0f, 0.0f, 1.0f) * (m_fCurrFlyAmplitude * std::sin(t * engine::Mathf::PI));
    if (!landed) return;
    // Landed: the next hop goes one FallDist down the screen, to a random side.
    m_ePowerUpState = STATE_ACTIVE;
    m_vFIStartPos = m_vPosition;
    m_vFIDestPos = HopDirection(engine::Random::Range(0.0f, 1.0f)) * m_fCurrFallDist;
    m_fFlyTimer = FlyTime;
}

void PowerUpStage::UpdateActive(float dt) {
    // Has to run before the loss test: a landing writes STATE_ACTIVE, which after Lose would
    // overwrite STATE_FADE_OUT.
    UpdateFlight(dt);
    // Past the bottom bound the item is lost whatever the mask says: the mask's ray is asked only
    // above it.
    if (m_vPosition.z >= m_fMaxZ) {
        const Level* level = Level::instance.Get();
        if (!level || level->GetCoinMask(m_vPosition)) return;
    }
    Lose();
}

void PowerUpStage::UpdateFade(float dt) {
    if (ShrinkRunning()) {
        if (m_ePowerUpState == STATE_FADE_OUT_TO_POOL) m_vPosition += m_vSpeedDir * dt;
        return;
    }
    if (m_ePowerUpState == STATE_FADE_OUT_TO_POOL)
        if (PowerUpManager* manager = PowerUpManager::singleton()) manager->AddPowerUp(this);
    // Makes the hand-over happen once: the callbacks stay subscribed while the object is inactive
    // and would otherwise repeat this step.
    m_bCanUpdate = false;
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PowerUpStage::DrawLogic() {
    if (!m_bCanUpdate) return;
    const ScaleObjToZero* shrink = m_COScaleObjToZero.Get();
    const float scale = shrink ? shrink->Scale() : 1.0f;
    // The scale is uniform, so comparing x is enough to skip an unchanged write.
    if (transform()->localScale().x != scale) transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
    transform()->SetPosition(m_vPosition + m_vVecUp);

    SpriteManager* sprites = SpriteManager::instance.Get();
    if (!sprites) return;
    engine::Vector3 shadow = m_vPosition + m_vVecUpShadow;
    // The shadow slides away as the arc rises and returns at landing. At half time an amplitude of
    // 2 shifts it by about (1.41, 0, -1.41).
    if (m_fFlyTimer > 0.0f)
        shadow += m_vVecShadow * (m_fCurrFlyAmplitude * std::sin(FlightPhase() * engine::Mathf::PI));
    sprites->DrawSpriteTS(shadow, kShadowSize, 1.0f, _ShadowSpriteId);
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void PowerUpStage::Save(const std::string& strCoinName) const {
    const std::string& n = strCoinName;
    // Keys must match those in LoadPowerUp. The timer and the position are stored under names that
    // differ from their fields.
    HelperClass::SaveFloatToPrefs(m_fBlend, n + "m_fBlend");
    HelperClass::SaveFloatToPrefs(m_fBlendSpeed, n + "m_fBlendSpeed");
    HelperClass::SaveFloatToPrefs(m_fFlyTimer, n + "m_fFadeInTimer");
    HelperClass::SaveVectorToPrefs(m_vFIDestPos, n + "m_vFIDestPos");
    HelperClass::SaveVectorToPrefs(m_vFIStartPos, n + "m_vFIStartPos");
    HelperClass::SaveVectorToPrefs(m_vPosition, n + "Position");
    HelperClass::SaveBooleanToPrefs(m_bBlendIn, n + "m_bBlendIn");
    const ScaleObjFromZero* grow = m_COScaleObjFromZero.Get();
    const bool growOn = grow && grow->enabled();
    HelperClass::SaveBooleanToPrefs(growOn, n + "m_COScaleObjFromZero");
    // An animator stores its values only while enabled; the flag before them tells the loader
    // whether to read them.
    if (growOn) grow->Save(n);
    const ScaleObjToZero* shrink = m_COScaleObjToZero.Get();
    const bool shrinkOn = shrink && shrink->enabled();
    HelperClass::SaveBooleanToPrefs(shrinkOn, n + "m_COScaleObjToZero");
    if (shrinkOn) shrink->Save(n);
    HelperClass::SaveIntToPrefs(static_cast<int>(m_ePowerUpState), n + "m_ePowerUpState");
}

void PowerUpStage::LoadPowerUp(const std::string& strCoinName) {
    const std::string& n = strCoinName;
    HelperClass::LoadFloatFromPrefs(m_fBlend, n + "m_fBlend");
    HelperClass::LoadFloatFromPrefs(m_fBlendSpeed, n + "m_fBlendSpeed");
    HelperClass::LoadFloatFromPrefs(m_fFlyTimer, n + "m_fFadeInTimer");
    HelperClass::LoadVectorFromPrefs(m_vFIDestPos, n + "m_vFIDestPos", true);
    HelperClass::LoadVectorFromPrefs(m_vFIStartPos, n + "m_vFIStartPos", true);
    HelperClass::LoadVectorFromPrefs(m_vPosition, n + "Position", true);
    HelperClass::LoadBooleanFrom(m_bBlendIn, n + "m_bBlendIn");
    bool growOn = false;
    HelperClass::LoadBooleanFrom(growOn, n + "m_COScaleObjFromZero");
    if (ScaleObjFromZero* grow = m_COScaleObjFromZero.Get()) {
        grow->SetEnabled(growOn);
        if (growOn) grow->Load(n);
    }
    bool shrinkOn = false;
    HelperClass::LoadBooleanFrom(shrinkOn, n + "m_COScaleObjToZero");
    if (ScaleObjToZero* shrink = m_COScaleObjToZero.Get()) {
        shrink->SetEnabled(shrinkOn);
        if (shrinkOn) shrink->Load(n);
    }
    int state = 0;
    HelperClass::LoadIntFromPrefs(state, n + "m_ePowerUpState");
    // Only 0 to 4 are states. A stored 5 or -1 becomes STATE_FADE_IN, so the cast below yields a
    // value that LogicUpdate handles.
    if (state < STATE_FADE_IN || state > IN_THE_POOL) {
        engine::Log::Error("PowerUpStage: the stored state under \"" + n + "m_ePowerUpState\" is " +
                               std::to_string(state) + ", not a state; the item stays thrown",
                           gameObject());
        state = STATE_FADE_IN;
    }
    m_ePowerUpState = static_cast<EPowerUpState>(state);
}
