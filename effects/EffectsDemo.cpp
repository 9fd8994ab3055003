#include "effects/EffectsDemo.h"

#include <cmath>

#include "effects/FxManager.h"
#include "effects/SpriteManager.h"
#include "engine/core/Callback.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "stage/LogicManager.h"

namespace {
// Cells of the stage atlas (tools/make_sprite_atlas.py).
constexpr int kFirstCoin = 1;
constexpr int kCoins = 4;
constexpr int kFirstGem = 5;
constexpr int kGems = 4;
constexpr int kFirstItem = 9;
constexpr int kItems = 8;
constexpr int kShadow = 24;
constexpr int kFirstMonster = 32;
constexpr int kMonsterKinds = 8;
constexpr int kCellsPerMonster = 4;   // three walk frames, then the stunned look
constexpr int kWalkFrames = 3;
constexpr float kWalkFps = 6.0f;
constexpr float kShadowDrop = 0.01f;  // shadows sit just under what casts them
constexpr float kGroundY = 0.1f;
constexpr float kHeightPerDepth = 0.03f;
constexpr float kFaceUp = 90.0f;        // turns a quad of the x-y plane to face the camera above
} // namespace

void EffectsDemo::Describe(engine::TypeBuilder& b) {
    b.Field("_Sprites", &EffectsDemo::_Sprites, 240);
    b.Field("_BurstInterval", &EffectsDemo::_BurstInterval, 0.5f);
    b.Field("_BurstRadius", &EffectsDemo::_BurstRadius, 3.0f);
    b.Field("_FieldHalfWidth", &EffectsDemo::_FieldHalfWidth, 7.0f);
    b.Field("_FieldHalfDepth", &EffectsDemo::_FieldHalfDepth, 4.0f);
    b.Field("_SoldInterval", &EffectsDemo::_SoldInterval, 3.0f);
    b.Field("_SoldPosition", &EffectsDemo::_SoldPosition);
}

void EffectsDemo::Start() {
    LogicManager::EventLogicDraw += engine::Callback<>(this, &EffectsDemo::EvLogicDraw);
    m_bSubscribed = true;
}

void EffectsDemo::OnDestroy() {
    if (m_bSubscribed) LogicManager::EventLogicDraw -= engine::Callback<>(this, &EffectsDemo::EvLogicDraw);
}

void EffectsDemo::Update() {
    m_fSoldTimer += engine::Time::deltaTime();
    if (m_fSoldTimer >= _SoldInterval) {
        m_fSoldTimer = 0.0f;
        engine::World::Current().Instantiate("FxTowerSold", _SoldPosition, engine::Quaternion::Euler(kFaceUp, 0.0f, 0.0f));
    }
    FxManager* fx = FxManager::instance.Get();
    if (!fx) return;
    m_fBurstTimer += engine::Time::deltaTime();
    if (m_fBurstTimer < _BurstInterval) return;
    m_fBurstTimer = 0.0f;
    const float a = static_cast<float>(m_nNextFx) * 2.4f;   // spread round the circle
    fx->EmitFx(static_cast<FxManager::EFxId>(m_nNextFx),
               engine::Vector3(_BurstRadius * std::cos(a), 0.5f, _BurstRadius * std::sin(a)));
    m_nNextFx = m_nNextFx + 1 < FxManager::kFxIdCount ? m_nNextFx + 1 : 1;
}

void EffectsDemo::EvLogicDraw() {
    SpriteManager* sm = SpriteManager::instance.Get();
    if (!sm) return;
    const float t = engine::Time::time();
    const int columns = 20;
    for (int i = 0; i < _Sprites; ++i) {
        const int col = i % columns;
        const int row = i / columns;
        const float x = -_FieldHalfWidth + (2.0f * _FieldHalfWidth) * (static_cast<float>(col) + 0.5f) / columns;
        const float z = _FieldHalfDepth - 0.75f * static_cast<float>(row) + 0.15f * std::sin(t * 2.0f + static_cast<float>(col));
        const float y = kGroundY + kHeightPerDepth * (_FieldHalfDepth - z);
        const engine::Vector3 p(x, y, z);
        switch (row % 4) {
        case 0: {   // coins spinning over their shadows
            sm->DrawSpriteTS(p - engine::Vector3(-0.1f, kShadowDrop, 0.25f), 0.8f, 1.0f, kShadow);
            sm->DrawSpriteTRS(p, t * 90.0f + static_cast<float>(i) * 17.0f, 0.6f, 1.0f, kFirstCoin + (i % kCoins));
            ++i;
            break;
        }
        case 1:   // gems bobbing
            sm->drawSprite(p, 0.6f + 0.1f * std::sin(t * 3.0f + static_cast<float>(i)), 0.0f, 1.0f, kFirstGem + (i % kGems));
            break;
        case 2: {   // monsters walking, every fifth one stunned
            const int kind = i % kMonsterKinds;
            const int frame = (i % 5 == 0) ? kWalkFrames : static_cast<int>(t * kWalkFps + static_cast<float>(i)) % kWalkFrames;
            sm->DrawSpriteTS(p, kind % 4 == 3 ? 0.9f : 0.7f, 1.0f, kFirstMonster + kind * kCellsPerMonster + frame);
            break;
        }
        default:   // power-up items fading in and out
            sm->DrawSpriteTS(p, 0.6f, 0.55f + 0.45f * std::sin(t * 2.0f + static_cast<float>(col)), kFirstItem + (i % kItems));
            break;
        }
    }
}
