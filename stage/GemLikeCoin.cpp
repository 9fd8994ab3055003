/*
 * Flies a gem out of a killed boss. Activate resets the throw record and picks the landing point,
 * then LogicUpdate lets CoinFlight advance the flight and writes the resulting position to the
 * transform. On the step after landing it raises EventFlyLikeGemEnded and switches itself off. The
 * gem's own logic step sets the growing scale meanwhile, so the two components share one transform
 * during a throw. What changes during a throw is kept in m_PrivateData, which is what Save and
 * LoadCoin exchange with the preferences.
 */
#include "stage/GemLikeCoin.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "effects/SpriteManager.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "foundation/GubboPrefs.h"
#include "monsters/Monster.h"
#include "monsters/RNS.h"
#include "stage/Coin.h"
#include "stage/CoinFlight.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {
// The path direction at a point is taken between the points this far behind and ahead.
constexpr float kDirectionSpan = 0.05f;

// Without a stage root (a bare test world) play counts as running.
bool Acts() {
    // END_GAME counts too, so a throw under way when the stage ends still comes down.
    const Level* level = Level::instance.Get();
    if (!level) return true;
    return level->StageState() == Level::MODE_NORMAL || level->StageState() == Level::END_GAME;
}
} // namespace

void GemLikeCoin::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    b.Field("m_fFlyTimer", &PrivateData::m_fFlyTimer);
    b.Field("m_ActiveTime", &PrivateData::m_ActiveTime);
    b.Field("m_fCurrFallDist", &PrivateData::m_fCurrFallDist);
    b.Field("m_fCurrFlyAmplitude", &PrivateData::m_fCurrFlyAmplitude);
    b.Field("m_fCoinScale", &PrivateData::m_fCoinScale);
    b.Field("m_fScaleOutTime", &PrivateData::m_fScaleOutTime);
    b.Field("m_vFIDestPos", &PrivateData::m_vFIDestPos);
    b.Field("m_vFIStartPos", &PrivateData::m_vFIStartPos);
    b.Field("m_vVecUp", &PrivateData::m_vVecUp);
    b.Field("m_vVecUpShadow", &PrivateData::m_vVecUpShadow);
    b.Field("m_vVecShadow", &PrivateData::m_vVecShadow);
    b.Field("m_vBottomRightlevelBound", &PrivateData::m_vBottomRightlevelBound);
    b.Field("m_vPosition", &PrivateData::m_vPosition);
    b.Field("m_eCoinState", &PrivateData::m_eCoinState);
}

void GemLikeCoin::Describe(engine::TypeBuilder& b) {
    b.Field("ActiveTime", &GemLikeCoin::ActiveTime);
    b.Field("MinThrowDist", &GemLikeCoin::MinThrowDist);
    b.Field("MaxThrowDist", &GemLikeCoin::MaxThrowDist);
    b.Field("FlyTime", &GemLikeCoin::FlyTime);
    b.Field("_MaxFlyTime", &GemLikeCoin::_MaxFlyTime);
    b.Field("FlyAmplitude", &GemLikeCoin::FlyAmplitude);
    b.Field("FallDist", &GemLikeCoin::FallDist);
    b.Field("DampingFallDist", &GemLikeCoin::DampingFallDist);
    b.Field("MinFallDist", &GemLikeCoin::MinFallDist);
    b.Field("_ShadowSpriteId", &GemLikeCoin::_ShadowSpriteId);
    b.Field("_OffsetFromBottomScreen", &GemLikeCoin::_OffsetFromBottomScreen);
    b.Field("_ScaleOutTime", &GemLikeCoin::_ScaleOutTime);
    b.Message("EvMouseLBClick", &GemLikeCoin::EvMouseLBClick);
    b.Message("LoadCoin", &GemLikeCoin::LoadCoin);
}

void GemLikeCoin::Awake() { m_vBasicScale = transform()->localScale(); }

// Runs on the first frame after the thrower is first switched on.
void GemLikeCoin::Start() {
    const Level* level = Level::instance.Get();
    m_PrivateData.m_vBottomRightlevelBound = level ? level->RightBottomScreenBound() : engine::Vector3::Zero();
    // The offset lifts the bound above the screen's lower edge: an edge at z = -8 gives a bound of
    // -6.5 with the default 1.5.
    m_PrivateData.m_vBottomRightlevelBound.z += _OffsetFromBottomScreen;
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &GemLikeCoin::LogicUpdate);
    m_bSubscribed = true;
}

void GemLikeCoin::OnDestroy() {
    // A thrower that was never switched on has not run Start and has no subscription to remove.
    if (m_bSubscribed) LogicManager::EventLogicUpdate -= engine::Callback<>(this, &GemLikeCoin::LogicUpdate);
    m_bSubscribed = false;
}

void GemLikeCoin::Activate(Monster* boss) {
    PrivateData& d = m_PrivateData;
    SetEnabled(true);
    d.m_eCoinState = STATE_FADE_IN;
    // The gem starts invisible; Gem::LogicUpdate scales it up from zero while this component moves
    // it.
    transform()->SetLocalScale(engine::Vector3::Zero());
    const engine::Vector3 start = boss ? boss->Position() : transform()->position();
    transform()->SetPosition(start);
    // SetSplineDir reads this position to choose the landing point, so it must be set before the
    // call at the end.
    d.m_vPosition = start;
    d.m_fFlyTimer = engine::Random::Range(FlyTime, _MaxFlyTime);
    d.m_vFIStartPos = start;
    d.m_ActiveTime = ActiveTime;
    d.m_fCurrFallDist = FallDist;
    d.m_fCurrFlyAmplitude = FlyAmplitude;

    // Without a boss or its spline the throw is chosen as if the path ran along +z.
    engine::Vector3 dir(0.0f, 0.0f, 1.0f);
    if (const RNS* spline = boss ? boss->Spline() : nullptr) {
        const float t = boss->SplinePos();
        // The difference of two nearby points approximates the path direction. At t = 0.5 they lie
        // at 0.45 and 0.55; at t = 0.02 the rear one is held at 0, the start of the path.
        dir = spline->GetPosition(t + kDirectionSpan) - spline->GetPosition(std::max(0.0f, t - kDirectionSpan));
    }
    SetSplineDir(dir);
}

void GemLikeCoin::SetSplineDir(const engine::Vector3& vSplineDir) {
    PrivateData& d = m_PrivateData;
    d.m_vFIDestPos =
        Coin::ChooseThrow(vSplineDir, d.m_vBottomRightlevelBound.z, d.m_vPosition.z, MinThrowDist, MaxThrowDist);
}

void GemLikeCoin::LogicUpdate() {
    if (!enabled()) return;
    PrivateData& d = m_PrivateData;
    if (Acts()) {
        switch (d.m_eCoinState) {
        case STATE_FADE_IN: UpdateThrow(LogicManager::deltaTime()); break;
        case STATE_ACTIVE:
            // The landing step only marks the throw as active; the event follows on the next step
            // that acts. Until then IsActive lets the gem accept a tap as landed. Switching off
            // afterwards keeps the event from being raised again on later steps.
            EventFlyLikeGemEnded.Invoke();
            SetEnabled(false);
            break;
        case SCALE_OUT:
            d.m_fScaleOutTime -= engine::Time::deltaTime();
            // The second test prevents a division by zero. With 0.25 s of the default 0.5 s left,
            // the gem has half its basic scale.
            if (d.m_fScaleOutTime > 0.0f && _ScaleOutTime > 0.0f) {
                transform()->SetLocalScale(m_vBasicScale * (d.m_fScaleOutTime / _ScaleOutTime));
            } else {
                transform()->SetLocalScale(engine::Vector3::Zero());
                SetEnabled(false);
            }
            break;
        }
    }
    // Written even while the stage holds the throw. The height adjustment goes to the transform
    // alone, so it does not feed back into the flight position in the record.
    transform()->SetPosition(StageHeight::WithPosY(d.m_vPosition));
}

void GemLikeCoin::UpdateThrow(float dt) {
    PrivateData& d = m_PrivateData;
    const CoinFlight::State flight{d.m_fFlyTimer,   d.m_fCurrFallDist, d.m_fCurrFlyAmplitude,
                                   d.m_vFIStartPos, d.m_vFIDestPos,    d.m_vPosition};
    // A hop is prepared as for a coin on landing; the thrower stops on its next step, so it never flies.
    switch (CoinFlight::Step(flight, {FlyTime, DampingFallDist, MinFallDist}, dt, d.m_vBottomRightlevelBound.z)) {
    // Reaching the bottom bound, landing and starting a hop all end the throw here.
    case CoinFlight::EStep::BOTTOM:
    case CoinFlight::EStep::LANDED:
    case CoinFlight::EStep::HOPPING: d.m_eCoinState = STATE_ACTIVE; break;
    case CoinFlight::EStep::NONE:
    case CoinFlight::EStep::FLYING: break;
    }
}

void GemLikeCoin::DrawShadow() const {
    SpriteManager* sprites = SpriteManager::instance.Get();
    if (!sprites) return;
    const PrivateData& d = m_PrivateData;
    engine::Vector3 pos = d.m_vPosition + d.m_vVecUpShadow;
    // The shadow slides away from the gem as the arc rises: with the default shadow vector a lift
    // of 2 moves it by (2, 0, -2). Once the timer has run out it stays at its base offset.
    if (d.m_fFlyTimer > 0.0f && FlyTime > 0.0f)
        pos += d.m_vVecShadow * CoinFlight::Lift(d.m_fCurrFlyAmplitude, CoinFlight::Progress(d.m_fFlyTimer, FlyTime));
    sprites->DrawSpriteTS(pos, d.m_fCoinScale, 1.0f, _ShadowSpriteId);
}

void GemLikeCoin::Save(const std::string& strCoinName) const { GubboPrefs::SaveObject(strCoinName, &m_PrivateData); }

void GemLikeCoin::LoadCoin(const std::string& strCoinName) {
    std::optional<PrivateData> record = GubboPrefs::LoadObject<PrivateData>(strCoinName);
    if (!record) {
        engine::Log::Error(
            "GemLikeCoin: no readable throw record under \"" + strCoinName + "\"; the throw keeps its state",
            gameObject());
        return;
    }
    // The whole record is replaced, including the bottom bound and the flight state. Whether the
    // component is switched on is not part of it, so a loaded throw continues only if the thrower
    // is enabled.
    m_PrivateData = *record;
    transform()->SetPosition(m_PrivateData.m_vPosition);
}
