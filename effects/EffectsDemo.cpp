/*
 * Exercises the sprite drawer and the effect registry with a moving test field. Two paths run side
 * by side: Update counts frame time and fires the timed effects, while EvLogicDraw, subscribed to
 * LogicManager's draw event in Start, queues the whole sprite field anew on each call. Sprite
 * positions, sizes and cells are worked out from the sprite's index and the current time, so no
 * per-sprite state is kept. Either manager may be absent; its part is then skipped.
 */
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
// Each kind owns 4 cells in a row, so 8 kinds take cells 32 to 63.
constexpr int kFirstMonster = 32;
constexpr int kMonsterKinds = 8;
constexpr int kCellsPerMonster = 4; // three walk frames, then the stunned look
constexpr int kWalkFrames = 3;
constexpr float kWalkFps = 6.0f;
constexpr float kShadowDrop = 0.01f; // shadows sit just under what casts them
constexpr float kGroundY = 0.1f;
// Rows further down the field (smaller z) sit a little higher, which keeps overlapping rows at
// different heights: z = 4 gives y = 0.1 and z = 2.5 gives 0.145.
constexpr float kHeightPerDepth = 0.03f;
constexpr float kFaceUp = 90.0f;     // turns a quad of the x-y plane to face the camera above
constexpr float kBurstSpread = 2.4f; // radians between consecutive bursts on the circle
constexpr float kBurstHeight = 0.5f; // bursts go off above the sprites
constexpr int kColumns = 20;
constexpr float kRowSpacing = 0.75f;
constexpr float kSway = 0.15f; // rows sway up and down the screen by this much
constexpr float kSwayRate = 2.0f;
constexpr int kRowKinds = 4;        // coins, gems, monsters, items
constexpr float kCoinSpin = 90.0f;  // degrees a second
constexpr float kCoinPhase = 17.0f; // degrees between neighbouring coins
constexpr float kCoinSize = 0.6f;
constexpr float kShadowSize = 0.8f;
// Subtracted from the coin's position, so the shadow lands at +0.1 in x, 0.01 lower and -0.25 in
// z.
const engine::Vector3 kShadowOffset(-0.1f, kShadowDrop, 0.25f);
constexpr float kGemSize = 0.6f;
constexpr float kGemPulse = 0.1f;
constexpr float kGemPulseRate = 3.0f;
constexpr int kStunnedEvery = 5;
constexpr float kMonsterSize = 0.7f;
constexpr float kBossSize = 0.9f;
constexpr int kKindsPerColour = 4; // normal, fast, slow, boss
constexpr int kBossKind = 3;
constexpr float kItemSize = 0.6f;
constexpr float kItemBlendMid = 0.55f;
constexpr float kItemBlendSwing = 0.45f;
} // namespace

void EffectsDemo::Describe(engine::TypeBuilder& b) {
    b.Field("_Sprites", &EffectsDemo::_Sprites);
    b.Field("_BurstInterval", &EffectsDemo::_BurstInterval);
    b.Field("_BurstRadius", &EffectsDemo::_BurstRadius);
    b.Field("_FieldHalfWidth", &EffectsDemo::_FieldHalfWidth);
    b.Field("_FieldHalfDepth", &EffectsDemo::_FieldHalfDepth);
    b.Field("_SoldInterval", &EffectsDemo::_SoldInterval);
    b.Field("_SoldPosition", &EffectsDemo::_SoldPosition);
}

void EffectsDemo::Start() {
    LogicManager::EventLogicDraw += engine::Callback<>(this, &EffectsDemo::EvLogicDraw);
    // Lets OnDestroy tell whether Start ever ran, so that only a subscription that was made is
    // removed.
    m_bSubscribed = true;
}

void EffectsDemo::OnDestroy() {
    if (m_bSubscribed) LogicManager::EventLogicDraw -= engine::Callback<>(this, &EffectsDemo::EvLogicDraw);
}

void EffectsDemo::Update() {
    // Handled before the FxManager check, so the sold-tower effect plays even where there is no
    // FxManager.
    m_fSoldTimer += engine::Time::deltaTime();
    if (m_fSoldTimer >= _SoldInterval) {
        m_fSoldTimer = 0.0f;
        engine::World::Current().Instantiate("FxTowerSold", _SoldPosition,
                                             engine::Quaternion::Euler(kFaceUp, 0.0f, 0.0f));
    }
    FxManager* fx = FxManager::instance.Get();
    if (!fx) return;
    m_fBurstTimer += engine::Time::deltaTime();
    if (m_fBurstTimer < _BurstInterval) return;
    // Reset to zero, not reduced by the interval: a long frame fires one burst and the excess time
    // is dropped.
    m_fBurstTimer = 0.0f;
    // A step of 2.4 radians is about 137.5 degrees, so bursts in a row land far apart. Id 1 with
    // radius 3 goes to about x = -2.21, z = 2.03.
    const float a = static_cast<float>(m_nNextFx) * kBurstSpread;
    fx->EmitFx(static_cast<FxManager::EFxId>(m_nNextFx),
               engine::Vector3(_BurstRadius * std::cos(a), kBurstHeight, _BurstRadius * std::sin(a)));
    // Runs from 1 to kFxIdCount - 1 and starts over at 1; id 0 is never fired.
    m_nNextFx = m_nNextFx + 1 < FxManager::kFxIdCount ? m_nNextFx + 1 : 1;
}

void EffectsDemo::EvLogicDraw() {
    SpriteManager* sm = SpriteManager::instance.Get();
    if (!sm) return;
    const float t = engine::Time::time();
    for (int i = 0; i < _Sprites; ++i) {
        // Index 45 gives column 5 of row 2, a monster row, at x = -7 + 14 * 5.5 / 20 = -3.15.
        const int col = i % kColumns;
        const int row = i / kColumns;
        const float fi = static_cast<float>(i);
        const float x = -_FieldHalfWidth + (2.0f * _FieldHalfWidth) * (static_cast<float>(col) + 0.5f) / kColumns;
        const float z = _FieldHalfDepth - kRowSpacing * static_cast<float>(row) +
                        kSway * std::sin(t * kSwayRate + static_cast<float>(col));
        const float y = kGroundY + kHeightPerDepth * (_FieldHalfDepth - z);
        const engine::Vector3 p(x, y, z);
        switch (row % kRowKinds) {
        case 0: // coins spinning over their shadows
            sm->DrawSpriteTS(p - kShadowOffset, kShadowSize, 1.0f, kShadow);
            sm->DrawSpriteTRS(p, t * kCoinSpin + fi * kCoinPhase, kCoinSize, 1.0f, kFirstCoin + (i % kCoins));
            // The shadow uses up one of the `_Sprites` slots, so a coin row of 20 holds 10 coins
            // in the even columns. This needs an even kColumns; with an odd one the skip would run
            // into the next row.
            ++i;
            break;
        case 1: // gems bobbing
            // The size is what swings, between 0.5 and 0.7; the index in the phase keeps
            // neighbours out of step.
            sm->drawSprite(p, kGemSize + kGemPulse * std::sin(t * kGemPulseRate + fi), 0.0f, 1.0f,
                           kFirstGem + (i % kGems));
            break;
        case 2: { // monsters walking, some stunned
            const int kind = i % kMonsterKinds;
            const int frame =
                (i % kStunnedEvery == 0) ? kWalkFrames : static_cast<int>(t * kWalkFps + fi) % kWalkFrames;
            // Index 45 is kind 5 and, as a multiple of 5, stunned: cell 32 + 5 * 4 + 3 = 55. Kinds
            // 3 and 7 get the boss size.
            sm->DrawSpriteTS(p, kind % kKindsPerColour == kBossKind ? kBossSize : kMonsterSize, 1.0f,
                             kFirstMonster + kind * kCellsPerMonster + frame);
            break;
        }
        default: // power-up items fading in and out
            // The blend runs from 0.1 to 1.0, so an item never fades out completely.
            sm->DrawSpriteTS(p, kItemSize,
                             kItemBlendMid + kItemBlendSwing * std::sin(t * kSwayRate + static_cast<float>(col)),
                             kFirstItem + (i % kItems));
            break;
        }
    }
}
