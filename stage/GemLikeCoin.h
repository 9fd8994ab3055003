#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

class Monster;

// The thrower on every gem object, switched off until a killed boss throws the gem out: it then
// flies the gem in an arc sideways of the boss's path, like a thrown coin, and tells the gem when
// it has landed. It runs on the logic clock only while switched on.
class GemLikeCoin : public engine::Component {
public:
    enum ECoinState { STATE_FADE_IN = 0, STATE_ACTIVE = 1, SCALE_OUT = 2 };
    ENGINE_ENUM_NAMES(friend, ECoinState, STATE_FADE_IN, STATE_ACTIVE, SCALE_OUT)

    // The throw's record (also its saved record).
    struct PrivateData {
        float m_fFlyTimer = 0.0f;
        float m_ActiveTime = 10.0f;
        float m_fCurrFallDist = 0.0f;
        float m_fCurrFlyAmplitude = 0.0f;
        float m_fCoinScale = 1.0f;
        float m_fScaleOutTime = 0.0f;
        engine::Vector3 m_vFIDestPos;
        engine::Vector3 m_vFIStartPos;
        engine::Vector3 m_vVecUp{0.0f, 1.0f, 0.0f};
        engine::Vector3 m_vVecUpShadow{0.0f, 1.0f, 0.0f};
        engine::Vector3 m_vVecShadow{1.0f, 0.0f, -1.0f};
        engine::Vector3 m_vBottomRightlevelBound;
        engine::Vector3 m_vPosition;
        ECoinState m_eCoinState = STATE_FADE_IN;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // ---- designer-set ----
    float ActiveTime = 10.0f;
    float MinThrowDist = 0.25f;
    float MaxThrowDist = 0.4f;
    float FlyTime = 1.0f;
    float _MaxFlyTime = 1.0f;
    float FlyAmplitude = 2.0f;
    float FallDist = 0.05f;
    float DampingFallDist = 0.9f;
    float MinFallDist = 0.2f;
    int _ShadowSpriteId = 24;
    float _OffsetFromBottomScreen = 1.5f;
    float _ScaleOutTime = 0.5f;

    // Told when the throw has landed.
    Delegate<> EventFlyLikeGemEnded;
    PrivateData m_PrivateData;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the throw out of the boss: the thrower switches on and the gem leaves from the boss's
    // position with no scale.
    void Activate(Monster* boss);
    // The throw has landed.
    bool IsActive() const { return m_PrivateData.m_eCoinState == STATE_ACTIVE; }
    // Chooses the throw sideways of the direction, as a coin's throw does.
    void SetSplineDir(const engine::Vector3& vSplineDir);
    // Queues the shadow sprite (nothing calls it on the logic draw, so a thrown gem casts none).
    void DrawShadow() const;
    // Does nothing: the gem acts on the tap.
    void EvMouseLBClick() {}
    void Save(const std::string& strCoinName) const;
    // Takes the stored record; a missing or unreadable one keeps the current record.
    void LoadCoin(const std::string& strCoinName);

    void LogicUpdate();

private:
    void UpdateThrow(float dt);

    engine::Vector3 m_vBasicScale = engine::Vector3::One();
    bool m_bSubscribed = false;
};
