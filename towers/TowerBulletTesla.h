#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Vector3.h"
#include "towers/TowerBulletBase.h"

// A tesla bolt: a lightning sprite from the shoot point to the target. Its blow is dealt when it is
// made (inside InitBullet with a monster): a stun and the power of the tower's current weapon, with
// kill credit. The bolt then shows for _LifeTime seconds of logic time, fading linearly (opacity
// from 1 to 0), and is removed.
//
// The sprite is one of several bands (_BulletSprites, shortest first), each covering a share
// _MaxRange / number of bands of bolt length: the band is the bolt length over that share, rounded
// to the nearest integer (halves to the even one) and limited to the bands there are. The sprite
// is centred on the bolt's middle, stretched to its full length along x and to the band's _ScaleH
// across, turned onto the bolt, and animated through the band's _NumFrames consecutive atlas cells
// (a random first frame, _AnimationSpeed seconds each). It is queued in the bullet sprite batcher on
// every logic-draw event, in any stage state.
//
// A template without bands is refused: "Nie ustawiono ID sprite'ow w skrypcie TowerBulletTesla" is
// logged naming it, and the bolt removes itself without a blow.
class TowerBulletTesla : public TowerBulletBase {
public:
    static constexpr const char* kNoSpritesError = "Nie ustawiono ID sprite'ow w skrypcie TowerBulletTesla";

    // One band of the bolt's sprite (scene data).
    struct BulletSpriteData {
        // First atlas cell of the band in the bullet sprite batcher.
        int _SpriteID = 0;
        int _NumFrames = 1;
        // Seconds per frame.
        float _AnimationSpeed = 5.0f;
        // Sprite height (its size across the bolt).
        float _ScaleH = 1.0f;
        static void DescribeRecord(engine::RecordBuilder<BulletSpriteData>& b);
    };

    // ---- designer-set ----
    float _MaxRange = 1.0f;
    float _LifeTime = 1.0f;
    std::vector<BulletSpriteData> _BulletSprites;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void UpdateMoving() override;
    void LogicDraw() override;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override;
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override;

    // ---- reads ----
    const engine::Vector3& SpriteCentre() const { return m_vPos; }
    float Angle() const { return m_fAngle; }
    const engine::Vector3& SpriteSize() const { return m_vScale; }
    int RangeIndex() const { return m_nRangeIndex; }
    int CurrentFrame() const { return m_nCurrentAnim; }
    float TimeLeft() const { return m_fTimer; }
    // Opacity of the next draw.
    float Blend() const { return _LifeTime > 0.0f ? m_fTimer / _LifeTime : 0.0f; }

protected:
    void OnReuse() override;

private:
    engine::Vector3 m_vPos;
    float m_fMaxDeltaRange = 1.0f;
    // Seconds left before InitBullet sets them.
    static constexpr float kUnsetTimer = 10.0f;
    float m_fTimer = kUnsetTimer;
    float m_fAngle = 0.0f;
    int m_nRangeIndex = 0;
    engine::Vector3 m_vScale{1.0f, 1.0f, 1.0f};
    int m_nCurrentAnim = 0;
    float m_fAnimTimer = 0.0f;
    float m_fOffsetXWeapon = 0.0f;
    bool m_bRefused = false;
};
