/*
 * Drives one coin as a state machine on the logic clock. Awake copies the designer values into the
 * record, Start fixes the positions and joins the clock, and LogicUpdate then advances flight,
 * scale and collectable time according to the state. A tap or a loss leads to a fade-out state,
 * and when the scale-out ends the coin is handed to the coin manager or destroyed. Flight works on
 * the record's logical position, which reaches the transform with its stage height at the end of a
 * step. SetSplineDir reads the bound that Start computes, so Start has to run first.
 */
#include "stage/Coin.h"

#include <cassert>
#include <cmath>
#include <optional>

#include "effects/FxManager.h"
#include "effects/SpriteManager.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/GubboPrefs.h"
#include "foundation/HelperClass.h"
#include "foundation/SoundManager.h"
#include "stage/CoinsManager.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {
// The throw turns by up to this many degrees either way.
constexpr float kMaxThrowTurnDeg = 45.0f;
// A random number above this picks the right-hand hop.
// The blink shows the coin while the ping-pong phase is above this.
constexpr float kBlinkShowPhase = 0.5f;
// The blend value folds into a phase that rises from 0 to 1 and falls back within this period.
// Starting at 1 the phase is 1 and the coin shows; from 1.5 to 2.5 the phase is at most 0.5 and it
// is hidden.
constexpr float kBlinkPeriod = 2.0f;
// The shadow sits this share of the minimum height above the maximum one.
constexpr float kShadowMinYShare = 0.5f;

// Without a stage root (a bare test world) the coin always acts.
bool Acts(const Level* level) {
    if (!level) return true;
    const Level::EGameState s = level->StageState();
    return s == Level::MODE_NORMAL || s == Level::END_GAME;
}

void PlayCoinSound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}
} // namespace

// The scale, the scale timer and the removed and lost flags are not part of the record, so
// LoadCoin has to set the scale again itself.
void Coin::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    b.Field("m_fMoney", &PrivateData::m_fMoney);
    b.Field("m_fBlend", &PrivateData::m_fBlend);
    b.Field("m_fBlendSpeed", &PrivateData::m_fBlendSpeed);
    b.Field("m_fFlyTimer", &PrivateData::m_fFlyTimer);
    b.Field("m_ActiveTime", &PrivateData::m_ActiveTime);
    b.Field("m_FadeToPoolTimer", &PrivateData::m_FadeToPoolTimer);
    b.Field("m_FadeToPoolTime", &PrivateData::m_FadeToPoolTime);
    b.Field("m_fCurrFallDist", &PrivateData::m_fCurrFallDist);
    b.Field("m_fCurrFlyAmplitude", &PrivateData::m_fCurrFlyAmplitude);
    b.Field("m_vFIDeltaPos", &PrivateData::m_vFIDeltaPos);
    b.Field("m_vFIStartPos", &PrivateData::m_vFIStartPos);
    b.Field("m_vVecUp", &PrivateData::m_vVecUp);
    b.Field("m_vVecUpShadow", &PrivateData::m_vVecUpShadow);
    b.Field("m_vVecShadow", &PrivateData::m_vVecShadow);
    b.Field("m_vBottomRightlevelBound", &PrivateData::m_vBottomRightlevelBound);
    b.Field("m_vPosition", &PrivateData::m_vPosition);
    b.Field("m_eCoinState", &PrivateData::m_eCoinState);
}

// ResetFrom copies through this table, so a designer field listed here is also reset on a pooled
// coin. m_fShadowScale is not listed and is copied there by hand.
void Coin::Describe(engine::TypeBuilder& b) {
    b.Field("ActiveTime", &Coin::ActiveTime);
    b.Field("MinThrowDist", &Coin::MinThrowDist);
    b.Field("MaxThrowDist", &Coin::MaxThrowDist);
    b.Field("FlyTime", &Coin::FlyTime);
    b.Field("FlyAmplitude", &Coin::FlyAmplitude);
    b.Field("BlinkingTime", &Coin::BlinkingTime);
    b.Field("_BlinkingSpeed", &Coin::_BlinkingSpeed);
    b.Field("FallDist", &Coin::FallDist);
    b.Field("DampingFallDist", &Coin::DampingFallDist);
    b.Field("MinFallDist", &Coin::MinFallDist);
    b.Field("_ShadowSpriteId", &Coin::_ShadowSpriteId);
    b.Field("_OffsetFromBottomScreen", &Coin::_OffsetFromBottomScreen);
    b.Field("_ScaleTime", &Coin::_ScaleTime);
    b.Field("_MaxScale", &Coin::_MaxScale);
    b.Field("_MeshRenderer", &Coin::_MeshRenderer);
    b.Message("EvMouseLBClick", &Coin::EvMouseLBClick);
    b.Message("EvEndBonusStage", &Coin::EvEndBonusStage);
    b.Message("LoadCoin", &Coin::LoadCoin);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Coin::Awake() {
    // The record gets working copies, because the timers count down and the hop values change
    // during flight while the designer fields must keep their starting values for the next hop or
    // life.
    PrivateData& d = m_PrivateData;
    d.m_fBlendSpeed = _BlinkingSpeed;
    d.m_fFlyTimer = FlyTime;
    d.m_ActiveTime = ActiveTime;
    d.m_fCurrFallDist = FallDist;
    d.m_fCurrFlyAmplitude = FlyAmplitude;
    if (!_MeshRenderer) _MeshRenderer = GetComponent<engine::MeshRenderer>();
    // Scale zero hides the coin until UpdateScaleIn or SetFallingOutScreen enlarges it.
    m_fCoinScale = 0.0f;
    ApplyScale();
}

void Coin::Start() {
    PrivateData& d = m_PrivateData;
    d.m_vFIStartPos = transform()->position();
    d.m_vPosition = d.m_vFIStartPos;
    d.m_vVecShadow = d.m_vVecShadow.normalized();

    float minY = HelperClass::kDefaultMinY;
    float maxY = HelperClass::kDefaultMaxY;
    if (const HelperClass* helper = HelperClass::instance.Get()) {
        minY = helper->TOW_DEF_MIN_Y;
        maxY = helper->TOW_DEF_MAX_Y;
    }
    // Normalising before scaling means that a vector already scaled once does not grow when this
    // runs again.
    d.m_vVecUp = d.m_vVecUp.normalized() * (minY + maxY);
    // With a minimum of 1 and a maximum of 2, the shadow is lifted by 2 + 0.5 * 1 = 2.5.
    d.m_vVecUpShadow = d.m_vVecUpShadow.normalized() * (maxY + kShadowMinYShare * minY);

    const Level* level = Level::instance.Get();
    // Without a stage root the bound is the origin, so its depth is just the offset, 1.5 by
    // default.
    d.m_vBottomRightlevelBound = level ? level->RightBottomScreenBound() : engine::Vector3::Zero();
    d.m_vBottomRightlevelBound.z += _OffsetFromBottomScreen;

    PlayCoinSound(SoundManager::STAGE_COIN_DROP);
    // A coin made again from the pool is still listed from its last life (it did nothing there):
    // it moves to the end of the lists, where a new coin is listed.
    if (m_bSubscribed) Unsubscribe();
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &Coin::LogicUpdate);
    LogicManager::EventLogicDraw += engine::Callback<>(this, &Coin::DrawLogic);
    m_bSubscribed = true;
    m_bStarted = true;
}

void Coin::Unsubscribe() {
    // The callbacks are matched by object and method, so these must name the same methods as the
    // additions in Start.
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &Coin::LogicUpdate);
    LogicManager::EventLogicDraw -= engine::Callback<>(this, &Coin::DrawLogic);
    m_bSubscribed = false;
}

void Coin::ResetFrom(const Coin& t) {
    // Every designer field through the type's own table, so that none added later is missed; the
    // renderer reference stays this coin's own.
    assert(&t.type() == &type());
    type().fields.CopyValues(static_cast<const engine::Component*>(&t), static_cast<engine::Component*>(this));
    // The copied record still holds the template's unwoken values; Awake, called last, fills the
    // timers from the fields copied above. m_bSubscribed is deliberately not reset, since Start
    // needs it to know whether old callbacks are still listed.
    m_PrivateData = t.m_PrivateData;
    m_fShadowScale = t.m_fShadowScale;
    m_fCoinScale = 0.0f;
    m_fScaleTimer = 0.0f;
    m_GOTutorial.Reset();
    m_bRemoved = false;
    m_bLostRaised = false;
    m_bStarted = false;
    Awake();
}

void Coin::OnDestroy() {
    // The clock's events outlive the coin, so a callback left in them would point at a destroyed
    // object.
    if (m_bSubscribed) Unsubscribe();
}

// ---------------------------------------------------------------------------------------------
// Set-up

engine::Vector3 Coin::ChooseThrow(const engine::Vector3& d, float fBoundZ, float fStartZ, float fMinDist,
                                  float fMaxDist) {
    // The two flat perpendiculars of the direction: for (1, 0, 0) they are a = (0, 0, 1) and b =
    // (0, 0, -1).
    const engine::Vector3 a(-d.z, 0.0f, d.x);
    const engine::Vector3 b(d.z, 0.0f, -d.x);
    engine::Vector3 side;
    // At or below the bound's depth the side with z of zero or more is taken: d.x = 1 gives a, d.x
    // = -1 gives b. The turn that follows can still tip a nearly level side slightly below zero.
    if (fBoundZ < fStartZ) side = engine::Random::Range(0.0f, 1.0f) >= 0.5f ? a : b;
    else side = d.x <= 0.0f ? b : a;
    engine::Vector3 throwVec = side.normalized() * engine::Random::Range(fMinDist, fMaxDist);
    throwVec =
        engine::Quaternion::Euler(0.0f, engine::Random::Range(-kMaxThrowTurnDeg, kMaxThrowTurnDeg), 0.0f) * throwVec;
    throwVec.y = 0.0f;
    return throwVec;
}

void Coin::SetSplineDir(const engine::Vector3& vSplineDir) {
    PrivateData& d = m_PrivateData;
    d.m_vFIDeltaPos =
        ChooseThrow(vSplineDir, d.m_vBottomRightlevelBound.z, d.m_vPosition.z, MinThrowDist, MaxThrowDist);
}

void Coin::SetFallingOutScreen(const engine::Vector3& vLevelBoundMax) {
    PrivateData& d = m_PrivateData;
    // Size and timer are set together, so that a later scale-out starts from full size and lasts
    // the whole _ScaleTime.
    m_fCoinScale = _MaxScale;
    m_fScaleTimer = _ScaleTime;
    ApplyScale();
    // The logical position is read as the landing place before it is overwritten, so it must hold
    // that place on entry. A place (3, 0, 2) with a bound of height 5 and depth 10 gives the start
    // (3, 5, 10) and the displacement (0, -5, -8).
    d.m_vFIStartPos = engine::Vector3(d.m_vPosition.x, vLevelBoundMax.y, vLevelBoundMax.z);
    d.m_vFIDeltaPos = d.m_vPosition - d.m_vFIStartPos;
    d.m_vPosition = d.m_vFIStartPos;
    transform()->SetPosition(d.m_vPosition);
    d.m_eCoinState = STATE_FALL_DOWN;
}

void Coin::SetActiveTime(float fActiveTime) {
    ActiveTime = fActiveTime;
    // The countdown runs on the record's copy, which Awake filled earlier; changing ActiveTime
    // alone would not reach it.
    m_PrivateData.m_ActiveTime = fActiveTime;
}

void Coin::CreateTutorial(engine::GameObject* goAnimPressCoin) {
    if (!goAnimPressCoin) return;
    engine::World& world = engine::World::Current();
    engine::GameObject* hint =
        world.Instantiate(*goAnimPressCoin, transform()->position(), engine::Quaternion::Identity(), nullptr);
    if (!hint) return;
    hint->transform()->SetParent(transform(), false);
    // The template's own position serves as the offset from the coin, and as a child the hint also
    // grows and shrinks with the coin.
    hint->transform()->SetLocalPosition(goAnimPressCoin->transform()->position());
    hint->transform()->SetLocalScale(goAnimPressCoin->transform()->localScale());
    m_GOTutorial = hint;
}

void Coin::BugFixSetPosition(const engine::Vector3& vPosition) {
    transform()->SetPosition(vPosition);
    // All three must agree: the next logic step rewrites the transform from the logical position,
    // and flight is measured from the start position.
    m_PrivateData.m_vFIStartPos = vPosition;
    m_PrivateData.m_vPosition = vPosition;
}

// ---------------------------------------------------------------------------------------------
// Events

void Coin::EvMouseLBClick() {
    PrivateData& d = m_PrivateData;
    // A coin lost through the coin mask keeps its time but is gone for the player.
    if (d.m_ActiveTime <= 0.0f || m_bLostRaised || m_bRemoved) return;

    // The flight to the ring lasts exactly as long as the scale-out. A coin tapped when its scale
    // timer is at 0.4 s flies and shrinks for 0.4 s.
    d.m_FadeToPoolTimer = m_fScaleTimer;
    d.m_FadeToPoolTime = 0.0f;
    // Zero time makes a second tap, or the end of a bonus stage, pass over this coin, so its money
    // is not announced twice.
    d.m_ActiveTime = 0.0f;
    d.m_eCoinState = STATE_FADE_OUT_TO_POOL;

    d.m_vFIStartPos = d.m_vPosition;
    const Level* level = Level::instance.Get();
    const engine::GameObject* ring = level ? level->GOMainGemsPool() : nullptr;
    // Without a ring the displacement is zero and the coin shrinks where it is.
    d.m_vFIDeltaPos = ring ? ring->transform()->position() - d.m_vFIStartPos : engine::Vector3::Zero();

    if (engine::GameObject* hint = m_GOTutorial.Get()) engine::World::Current().Destroy(hint);
    m_GOTutorial.Reset();

    if (FxManager* fx = FxManager::instance.Get()) {
        // These limits serve when there is no coin manager. With them 99 shows COIN_TAKE, 100
        // shows COIN_TAKE_100 and 500 shows COIN_TAKE_1000.
        float small = 100.0f;
        float medium = 500.0f;
        if (const CoinsManager* coins = CoinsManager::instance.Get()) {
            small = coins->_CoinMaxValue;
            medium = coins->_CoinMaxValue2;
        }
        const FxManager::EFxId id = d.m_fMoney < small    ? FxManager::EFxId::COIN_TAKE
                                    : d.m_fMoney < medium ? FxManager::EFxId::COIN_TAKE_100
                                                          : FxManager::EFxId::COIN_TAKE_1000;
        fx->EmitFx(id, transform()->position());
    }
    PlayCoinSound(SoundManager::STAGE_COIN_TAKE);

    DestroyCollider();
    // Raised last, so listeners meet a coin already in its picked-up state with its money still in
    // the record.
    EventCoinPressed.Invoke(this);
}

void Coin::EvEndBonusStage() {
    if (m_PrivateData.m_ActiveTime <= 0.0f || m_bLostRaised || m_bRemoved) return;
    Lose();
}

void Coin::Lose() {
    PrivateData& d = m_PrivateData;
    d.m_eCoinState = STATE_FADE_OUT;
    d.m_fBlend = 1.0f;
    // A blinking coin may be hidden at this moment; it has to be visible while it shrinks.
    SetRendererEnabled(true);
    DestroyCollider();
    if (m_bLostRaised) return;
    m_bLostRaised = true;
    EventCoinLost.Invoke(this);
}

// ---------------------------------------------------------------------------------------------
// Logic step

void Coin::LogicUpdate() {
    if (m_bRemoved || !m_bStarted) return;
    const float dt = LogicManager::deltaTime();
    // Outside the acting stage states no timer runs, so a pause costs the player no collectable
    // time.
    if (Acts(Level::instance.Get())) {
        switch (m_PrivateData.m_eCoinState) {
        case STATE_FADE_IN:
            UpdateFly(dt);
            UpdateScaleIn(dt);
            break;
        case STATE_ACTIVE: UpdateActive(dt); break;
        case STATE_BLINK: UpdateBlink(dt); break;
        case STATE_FADE_OUT:
        case STATE_FADE_OUT_TO_POOL:
            UpdateFadeOut(dt);
            UpdateScaleOut(dt);
            break;
        case STATE_FALL_DOWN: UpdateFallDown(dt); break;
        }
    }
    // UpdateScaleOut may just have released or destroyed the coin, so its transform must not be
    // touched again in this step.
    if (m_bRemoved) return;
    transform()->SetPosition(StageHeight::WithPosY(m_PrivateData.m_vPosition));
}

CoinFlight::State Coin::Flight() {
    PrivateData& d = m_PrivateData;
    // The values are matched to CoinFlight::State by position, so their order must follow that
    // type.
    return {d.m_fFlyTimer, d.m_fCurrFallDist, d.m_fCurrFlyAmplitude, d.m_vFIStartPos, d.m_vFIDeltaPos, d.m_vPosition};
}

CoinFlight::Tuning Coin::FlightTuning() const { return {FlyTime, DampingFallDist, MinFallDist}; }

void Coin::UpdateFly(float dt) {
    PrivateData& d = m_PrivateData;
    switch (CoinFlight::Step(Flight(), FlightTuning(), dt, d.m_vBottomRightlevelBound.z)) {
    case CoinFlight::EStep::BOTTOM: d.m_vPosition.z = d.m_vBottomRightlevelBound.z; break;
    case CoinFlight::EStep::LANDED:
    case CoinFlight::EStep::HOPPING:
        // Only a collectable coin becomes active on landing; a lost one stays lost.
        if (d.m_eCoinState == STATE_FADE_IN || d.m_eCoinState == STATE_ACTIVE || d.m_eCoinState == STATE_BLINK)
            d.m_eCoinState = STATE_ACTIVE;
        break;
    case CoinFlight::EStep::NONE:
        // The exact comparison works because UpdateScaleIn assigns _MaxScale itself at the end
        // instead of relying on the division to reach it.
        if (d.m_eCoinState == STATE_FADE_IN && m_fCoinScale == _MaxScale) d.m_eCoinState = STATE_ACTIVE;
        break;
    case CoinFlight::EStep::FLYING: break;
    }
}

// Scale-in and scale-out follow the logic step time, like everything else on the coin, so that
// fast-forward speeds them up once, not twice.
void Coin::UpdateScaleIn(float dt) {
    m_fScaleTimer += dt;
    // With a _ScaleTime of zero this is false at once, so the coin gets full size without a
    // division by zero.
    if (m_fScaleTimer < _ScaleTime) {
        m_fCoinScale = _MaxScale * m_fScaleTimer / _ScaleTime;
    } else {
        m_fScaleTimer = _ScaleTime;
        m_fCoinScale = _MaxScale;
    }
    ApplyScale();
}

void Coin::UpdateScaleOut(float dt) {
    m_fScaleTimer -= dt;
    if (m_fScaleTimer > 0.0f && _ScaleTime > 0.0f) {
        m_fCoinScale = _MaxScale * m_fScaleTimer / _ScaleTime;
        ApplyScale();
        return;
    }
    m_fCoinScale = 0.0f;
    ApplyScale();
    // Marked before the hand-over, so that LogicUpdate stops after this call and later steps and
    // draws skip the coin.
    m_bRemoved = true;
    if (CoinsManager* coins = CoinsManager::instance.Get()) coins->ReleaseCoin(*this);
    else engine::World::Current().Destroy(gameObject());
}

void Coin::UpdateActive(float dt) {
    PrivateData& d = m_PrivateData;
    d.m_ActiveTime -= dt;
    // Set before UpdateFly, which may put the state back to active on a landing or hop; the next
    // step then chooses blinking again, since the time is still within BlinkingTime.
    if (d.m_ActiveTime <= BlinkingTime) d.m_eCoinState = STATE_BLINK;
    UpdateFly(dt);
    const Level* level = Level::instance.Get();
    // The transform still holds the place written by the previous step. The test comes after
    // UpdateFly so that the flight cannot replace the lost state.
    if (level && !level->GetCoinMask(transform()->position())) Lose();
}

void Coin::UpdateBlink(float dt) {
    PrivateData& d = m_PrivateData;
    d.m_ActiveTime -= dt;
    if (d.m_ActiveTime > 0.0f) {
        d.m_fBlend += d.m_fBlendSpeed * dt;
        const float p = 1.0f - std::fabs(std::fmod(d.m_fBlend, kBlinkPeriod) - 1.0f);
        SetRendererEnabled(p > kBlinkShowPhase);
    } else {
        Lose();
    }
    UpdateFly(dt);
}

void Coin::UpdateFadeOut(float dt) {
    PrivateData& d = m_PrivateData;
    // Only a tapped coin travels; a lost one just shrinks in place.
    if (d.m_eCoinState != STATE_FADE_OUT_TO_POOL) return;
    // A coin tapped before its first scale step has a duration of zero, which fails this test and
    // so avoids the division below.
    if (d.m_FadeToPoolTime < d.m_FadeToPoolTimer) {
        // The cap makes the last share exactly 1: with 0.35 s of 0.4 s gone, a step of 0.1 s stops
        // at 0.4 s, on the ring.
        d.m_FadeToPoolTime = std::fmin(d.m_FadeToPoolTime + dt, d.m_FadeToPoolTimer);
        d.m_vPosition = d.m_vFIStartPos + d.m_vFIDeltaPos * (d.m_FadeToPoolTime / d.m_FadeToPoolTimer);
    }
}

void Coin::UpdateFallDown(float dt) {
    PrivateData& d = m_PrivateData;
    // Collectable time is not counted down during the fall, yet the coin can already be tapped.
    d.m_fFlyTimer -= dt;
    if (d.m_fFlyTimer > 0.0f) {
        d.m_vPosition = d.m_vFIStartPos + d.m_vFIDeltaPos * CoinFlight::Progress(d.m_fFlyTimer, FlyTime);
        return;
    }
    // Placed exactly on its target, since the last step may overshoot the timer; the hop then
    // starts from there.
    d.m_vPosition = d.m_vFIStartPos + d.m_vFIDeltaPos;
    d.m_eCoinState = STATE_ACTIVE;
    CoinFlight::StartHop(Flight(), FlightTuning());
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Coin::DrawLogic() {
    if (!m_bRemoved && m_bStarted) DrawShadow();
}

void Coin::DrawShadow() const {
    SpriteManager* sprites = SpriteManager::instance.Get();
    if (!sprites) return;
    const PrivateData& d = m_PrivateData;
    engine::Vector3 pos = d.m_vPosition + d.m_vVecUpShadow;
    if (d.m_fFlyTimer > 0.0f && FlyTime > 0.0f) {
        const float left = d.m_fFlyTimer / FlyTime;
        // The shadow closes in as the coin falls: with a displacement of length 8 and a quarter of
        // the time left, it lies 2 units away along the shadow direction.
        if (d.m_eCoinState == STATE_FALL_DOWN) pos += d.m_vVecShadow * (d.m_vFIDeltaPos.magnitude() * left);
        else pos += d.m_vVecShadow * CoinFlight::Lift(d.m_fCurrFlyAmplitude, 1.0f - left);
    }
    // Multiplying by the coin's scale makes the shadow grow and vanish together with the coin.
    sprites->DrawSpriteTS(pos, m_fShadowScale * m_fCoinScale, 1.0f, _ShadowSpriteId);
}

void Coin::ApplyScale() { transform()->SetLocalScale(engine::Vector3::One() * m_fCoinScale); }

void Coin::SetRendererEnabled(bool b) {
    if (engine::MeshRenderer* r = _MeshRenderer.Get()) r->SetEnabled(b);
}

// Switched off rather than destroyed, so that a coin made again from the pool has it back; a
// switched-off collider answers no ray cast and leaves its contacts, as a destroyed one does.
void Coin::DestroyCollider() {
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void Coin::Save(const std::string& strCoinName) const { GubboPrefs::SaveObject(strCoinName, &m_PrivateData); }

void Coin::LoadCoin(const std::string& strCoinName) {
    std::optional<PrivateData> record = GubboPrefs::LoadObject<PrivateData>(strCoinName);
    if (!record) {
        engine::Log::Error("Coin: no readable coin record under \"" + strCoinName + "\"; the coin is removed",
                           gameObject());
        // Set before Destroy, so a logic step that still reaches the coin does nothing.
        m_bRemoved = true;
        engine::World::Current().Destroy(gameObject());
        return;
    }
    // The switch in LogicUpdate has no default branch, so a coin in an unknown state would never
    // expire or move.
    if (record->m_eCoinState < STATE_FADE_IN || record->m_eCoinState > STATE_FALL_DOWN) {
        engine::Log::Error("Coin: the coin record under \"" + strCoinName + "\" holds an unknown state " +
                               std::to_string(static_cast<int>(record->m_eCoinState)) + "; the coin is removed",
                           gameObject());
        m_bRemoved = true;
        engine::World::Current().Destroy(gameObject());
        return;
    }
    // Replaces what Awake and Start put into the record, but leaves the ActiveTime field as it
    // was.
    m_PrivateData = *record;
    // A coin that was past its scale-in lies at full size again.
    if (m_PrivateData.m_eCoinState != STATE_FADE_IN) {
        m_fScaleTimer = _ScaleTime;
        m_fCoinScale = _MaxScale;
        ApplyScale();
    }
    // Start takes its positions from the transform, so a Start that runs after loading keeps the
    // loaded place.
    transform()->SetPosition(m_PrivateData.m_vPosition);
}
