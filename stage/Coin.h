#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"
#include "stage/CoinFlight.h"

namespace engine {
class MeshRenderer;
}

// One coin thrown onto the stage. It scales in while it flies out in an arc sideways of the path,
// may hop, lies collectable for ActiveTime seconds, blinks in the last BlinkingTime of them, and is
// then lost (EventCoinLost, once). A tap while it is still collectable banks its money
// (EventCoinPressed; the game status adds the money) and sends it to the gem ring while it shrinks.
//
// It runs on the logic clock and acts only while the stage is in MODE_NORMAL or END_GAME; it
// draws its shadow through the sprite drawer. Taps arrive as the message "EvMouseLBClick".
//
// A coin that has shrunk away goes back to the coin manager's pool (it is destroyed when there is
// no manager), and the manager makes later coins from the pool: ResetFrom gives such a coin the
// template's values and wakes it again, and it starts again as a new coin starts.
class Coin : public engine::Component {
public:
    using delegateEvCoin = Delegate<Coin*>;

    enum ECoinState {
        STATE_FADE_IN = 0,
        STATE_ACTIVE = 1,
        STATE_BLINK = 2,
        STATE_FADE_OUT = 3,
        STATE_FADE_OUT_TO_POOL = 4,
        STATE_FALL_DOWN = 5,
    };
    ENGINE_ENUM_NAMES(friend, ECoinState, STATE_FADE_IN, STATE_ACTIVE, STATE_BLINK, STATE_FADE_OUT,
                      STATE_FADE_OUT_TO_POOL, STATE_FALL_DOWN)

    // The coin's state record (also its saved record).
    struct PrivateData {
        float m_fMoney = 0.0f;
        float m_fBlend = 1.0f;
        float m_fBlendSpeed = 0.0f;
        float m_fFlyTimer = 0.0f;
        float m_ActiveTime = 10.0f;
        float m_FadeToPoolTimer = 1.0f;
        float m_FadeToPoolTime = 0.0f;
        float m_fCurrFallDist = 0.0f;
        float m_fCurrFlyAmplitude = 0.0f;
        engine::Vector3 m_vFIDeltaPos;
        engine::Vector3 m_vFIStartPos;
        engine::Vector3 m_vVecUp{0.0f, 1.0f, 0.0f};
        engine::Vector3 m_vVecUpShadow{0.0f, 1.0f, 0.0f};
        engine::Vector3 m_vVecShadow{1.0f, 0.0f, -1.0f};
        engine::Vector3 m_vBottomRightlevelBound;
        engine::Vector3 m_vPosition;
        ECoinState m_eCoinState = STATE_FADE_IN;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // A coin was tapped and picked up (its money is banked by the listeners).
    static inline delegateEvCoin EventCoinPressed;
    // A coin was lost without a tap: it expired, left the coin mask, or a bonus stage ended.
    static inline delegateEvCoin EventCoinLost;

    // ---- designer-set ----
    // The whole collectable time, seconds; blinking fills its last BlinkingTime.
    float ActiveTime = 10.0f;
    float MinThrowDist = 0.25f;
    float MaxThrowDist = 0.4f;
    // Duration of the throw, of every hop and of the money-rain fall.
    float FlyTime = 1.0f;
    // Height of the throw's arc, along +z.
    float FlyAmplitude = 2.0f;
    float BlinkingTime = 5.0f;
    float _BlinkingSpeed = 1.0f;
    float FallDist = 0.05f;
    float DampingFallDist = 0.9f;
    float MinFallDist = 0.2f;
    int _ShadowSpriteId = 24;
    // A flying coin stays this far above the screen's bottom bound.
    float _OffsetFromBottomScreen = 1.5f;
    float _ScaleTime = 1.0f;
    float _MaxScale = 1.0f;
    engine::Handle<engine::MeshRenderer> _MeshRenderer;

    PrivateData m_PrivateData;
    float m_fShadowScale = 1.7f;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A pooled coin made again: every field as `prototype` (an unwoken coin of the template) has
    // it, its own renderer kept, then woken again. Its collider and renderer are the caller's.
    void ResetFrom(const Coin& prototype);

    // ---- properties ----
    float Money() const { return m_PrivateData.m_fMoney; }
    void SetMoney(float fMoney) { m_PrivateData.m_fMoney = fMoney; }
    ECoinState CoinState() const { return m_PrivateData.m_eCoinState; }
    // Collectable time left, seconds.
    float RemainingTime() const { return m_PrivateData.m_ActiveTime; }
    float CoinScale() const { return m_fCoinScale; }
    // The coin's logical position (its depth decides its drawn height).
    engine::Vector3 Position() const { return m_PrivateData.m_vPosition; }
    engine::GameObject* GOTutorial() const { return m_GOTutorial.Get(); }

    // ---- set-up by its creator ----
    // Chooses the initial throw sideways of the direction, to a random side for a coin lying above
    // the bottom bound's depth, otherwise to the side that does not point down the screen.
    void SetSplineDir(const engine::Vector3& vSplineDir);
    // Turns a fresh coin into a falling money-rain coin at full size: it falls from the bound's
    // height and depth at its own x onto its place, then hops once.
    void SetFallingOutScreen(const engine::Vector3& vLevelBoundMax);
    // Sets both ActiveTime and the collectable time left (also for a coin already lying).
    void SetActiveTime(float fActiveTime);
    // Puts a copy of the hint template at the coin; nothing without a template.
    void CreateTutorial(engine::GameObject* goAnimPressCoin);
    // Sets the transform position, the throw's start and the logical position.
    void BugFixSetPosition(const engine::Vector3& vPosition);

    // The displacement of a throw sideways of `vSplineDir`: to a random side when the bottom
    // bound's depth is below the start depth, otherwise to the perpendicular whose z is not
    // negative; a random length in [fMinDist, fMaxDist], turned by up to 45 degrees either way.
    static engine::Vector3 ChooseThrow(const engine::Vector3& vSplineDir, float fBoundZ, float fStartZ, float fMinDist,
                                       float fMaxDist);

    // ---- events ----
    // The tap: ignored unless collectable time is left; otherwise banks the coin and flies it to
    // the gem ring.
    void EvMouseLBClick();
    // A bonus stage ended: a still collectable coin is lost where it lies.
    void EvEndBonusStage();

    void LogicUpdate();
    void DrawLogic();
    // A pooled (removed) coin does nothing on the logic clock: its manager takes it off the clock's
    // lists with this, outside the clock's events. Starting again lists it anew.
    void LeaveLogicClock() {
        if (m_bSubscribed) Unsubscribe();
    }

    // ---- snapshot ----
    void Save(const std::string& strCoinName) const;
    // Takes the record stored under the key; a missing or unreadable record is logged and the
    // coin removed, since it would carry no money.
    void LoadCoin(const std::string& strCoinName);

private:
    void UpdateFly(float dt);
    void UpdateScaleIn(float dt);
    void UpdateScaleOut(float dt);
    void UpdateActive(float dt);
    void UpdateBlink(float dt);
    void UpdateFadeOut(float dt);
    void UpdateFallDown(float dt);
    // The flight's fields in the record, and its tuning.
    CoinFlight::State Flight();
    CoinFlight::Tuning FlightTuning() const;
    void Lose();
    void Unsubscribe();
    void DestroyCollider();
    void SetRendererEnabled(bool b);
    void ApplyScale();
    void DrawShadow() const;

    float m_fCoinScale = 0.0f;
    float m_fScaleTimer = 0.0f;
    engine::Handle<engine::GameObject> m_GOTutorial;
    bool m_bSubscribed = false;
    // Started in this life: a coin made again from the pool does nothing until it starts again.
    bool m_bStarted = false;
    bool m_bRemoved = false;
    bool m_bLostRaised = false;
};
