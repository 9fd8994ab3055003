/*
 * Flies one meteor from an offset start to its landing point, applies the impact and then fades
 * the object out. Awake takes the current position as both ends of the flight, so SetStartEnd has
 * to come after it or the aim is lost. Start hooks LogicUpdate and DrawLogic to the logic events.
 * m_eMeteorState selects falling or fading, and both work on m_vPostion, which LogicUpdate copies
 * to the transform at the end of a step.
 */
#include "powerups/PowerUpMeteor.h"

#include <cmath>

#include "effects/LifeTime.h"
#include "effects/SpriteManager.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/Monster.h"
#include "powerups/PowerUpManager.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"

namespace {

// The shadow sits this share of the minimum height above the maximum one.
constexpr float kShadowMinYShare = 0.5f;

Level::EGameState StageState() {
    const Level* level = Level::instance.Get();
    return level ? level->StageState() : Level::MODE_NORMAL;
}

} // namespace

// Registers only the designer-set values; the flight state is rebuilt by Awake and SetStartEnd.
void PowerUpMeteor::Describe(engine::TypeBuilder& b) {
    b.Field("_Speed", &PowerUpMeteor::_Speed);
    b.Field("_ShadowSpriteId", &PowerUpMeteor::_ShadowSpriteId);
    b.Field("_FxFlames", &PowerUpMeteor::_FxFlames);
    b.Field("_FxExplosion", &PowerUpMeteor::_FxExplosion);
    b.Field("_HitSFX", &PowerUpMeteor::_HitSFX);
    b.Field("_MeteorRange", &PowerUpMeteor::_MeteorRange);
    b.Field("_MeteorPower", &PowerUpMeteor::_MeteorPower);
    b.Field("_FadeTime", &PowerUpMeteor::_FadeTime);
}

void PowerUpMeteor::Awake() {
    // Unit length lets ShadowPos scale this direction by the plain distance left to fly.
    m_vVecShadow = m_vVecShadow.normalized();
    m_vVecUpShadow = engine::Vector3::Up() * (StageHeight::MaxY() + kShadowMinYShare * StageHeight::MinY());
    m_fFadeTimer = _FadeTime;
    m_vPostion = transform()->position();
    // With both ends equal, a meteor that is never aimed lands on its first running logic update.
    m_vStartPos = m_vDestPos = m_vPostion;
}

// Reads the landing point from the transform and then moves the transform to the start, so a
// second call would take the start as the landing point.
void PowerUpMeteor::SetStartEnd(const engine::Vector3& vRightTop, float fAngle) {
    m_vDestPos = transform()->position();
    // With the top edge at z 4, a landing point at z 4.3 becomes 3.9; x and y stay.
    if (m_vDestPos.z >= vRightTop.z) m_vDestPos.z = vRightTop.z - kTopEdgeMargin;
    // (h / tan a, 0, h) normalised, written without the division: a landing point on the flight's
    // base depth gives no direction (the meteor lands at once), one beyond it comes from the lower left.
    const float h = kFlightBaseZ - m_vDestPos.z;
    // A landing z of 2 and an angle of 60 degrees give h = 3 and direction (0.5, 0, 0.87), so the
    // start lies 5.5 along x and about 9.5 along z from the landing point.
    const engine::Vector3 dir = engine::Vector3(h * std::cos(fAngle), 0.0f, h * std::sin(fAngle)).normalized();
    m_vStartPos = m_vDestPos + dir * kStartDistance;
    m_vPostion = m_vStartPos;
    transform()->SetPosition(m_vPostion);
}

void PowerUpMeteor::Start() {
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) m_MeshRenderers.emplace_back(r);
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &PowerUpMeteor::LogicUpdate);
    LogicManager::EventLogicDraw += engine::Callback<>(this, &PowerUpMeteor::DrawLogic);
    m_bSubscribed = true;
}

void PowerUpMeteor::OnDestroy() {
    // Without a completed Start there is nothing to unhook.
    if (!m_bSubscribed) return;
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &PowerUpMeteor::LogicUpdate);
    LogicManager::EventLogicDraw -= engine::Callback<>(this, &PowerUpMeteor::DrawLogic);
    m_bSubscribed = false;
}

void PowerUpMeteor::LogicUpdate() {
    if (gameObject()->IsDestroying()) return;
    const Level::EGameState state = StageState();
    // Returning before any time is used freezes the flight or the fade where it stands.
    if (state != Level::MODE_NORMAL && state != Level::END_GAME) return;
    const float dt = LogicManager::deltaTime();
    if (m_eMeteorState == FALLING) UpdateFall(dt);
    else UpdateFade(dt);
    // UpdateFade may have just destroyed the object, hence the second check.
    if (!gameObject()->IsDestroying()) transform()->SetPosition(m_vPostion);
}

void PowerUpMeteor::UpdateFall(float dt) {
    m_vPostion = engine::Vector3::MoveTowards(m_vPostion, m_vDestPos, _Speed * dt);
    // MoveTowards stops exactly on its target, so an exact comparison detects the landing.
    if (m_vPostion != m_vDestPos) return;
    Impact();
}

void PowerUpMeteor::Impact() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(_HitSFX);
    m_vPostion = m_vDestPos;
    if (PowerUpManager* manager = PowerUpManager::singleton()) manager->StartPowerEarthquake(0.0f, kShakeTime);
    FxManager* fx = FxManager::instance.Get();
    if (engine::GameObject* flames = _FxFlames.Get()) {
        if (fx) {
            fx->EnableEmitingFx(flames, false);
            fx->AddFx(flames);
        }
        if (LifeTime* life = flames->GetComponent<LifeTime>()) life->SetEnabled(true);
    }
    if (fx) fx->EmitFx(_FxExplosion, m_vPostion);

    if (StageState() == Level::MODE_NORMAL) {
        if (MonsterManager* monsters = MonsterManager::instance.Get()) {
            monsters->GetMonstersInRange(m_vMonsters, transform()->position(), _MeteorRange);
            const Level* level = Level::instance.Get();
            const bool bonus = level && level->IsBonusStage();
            for (const MonsterManager::CMonsterDistPair& pair : m_vMonsters) {
                // Hit comes before the bonus test, so monsters on a bonus stage still take the
                // damage and only the achievement is skipped.
                if (!pair.m_COObj || !pair.m_COObj->Hit(_MeteorPower) || bonus) continue;
                if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvMeteorKilledMonster();
            }
            m_vMonsters.clear();
        }
    }
    // Ends the falling branch, so the impact happens once and the shadow is no longer drawn.
    m_eMeteorState = FADE_OUT;
}

void PowerUpMeteor::UpdateFade(float dt) {
    m_fFadeTimer -= dt;
    // The _FadeTime test also keeps the division below from a zero divisor.
    if (m_fFadeTimer <= 0.0f || _FadeTime <= 0.0f) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    // With _FadeTime 0.5 and 0.2 left, alpha is 0.4.
    m_Color.a = m_fFadeTimer / _FadeTime;
    for (const auto& h : m_MeshRenderers)
        if (engine::MeshRenderer* r = h.Get())
            if (auto m = r->material()) m->SetColor("_Color", m_Color);
}

// The sideways offset shrinks with the remaining distance: about (9.8, 0, -4.9) at 11 units, zero
// on landing, where only the raise remains.
engine::Vector3 PowerUpMeteor::ShadowPos() const {
    const float d = engine::Vector3::Distance(m_vPostion, m_vDestPos);
    return m_vDestPos + m_vVecUpShadow + m_vVecShadow * d;
}

void PowerUpMeteor::DrawLogic() {
    if (m_eMeteorState != FALLING) return;
    if (SpriteManager* sprites = SpriteManager::instance.Get())
        sprites->DrawSpriteT(ShadowPos(), 1.0f, _ShadowSpriteId);
}
