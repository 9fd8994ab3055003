#pragma once
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"

namespace engine {
class Mesh;
class Transform;
} // namespace engine
class Monster;
class ScaleObjFromZero;
class ScaleObjToZero;

// A power-up item lying on the stage: the thing a killed carrier leaves behind (or a bonus stage
// throws out). It is thrown sideways of the carrier's path, then hops one FallDist diagonally down
// the screen per FlyTime, and is lost (EventPowerUpLost, shrinking where it lies) once it leaves
// the coin mask or passes the screen's bottom edge. A tap ("EvMouseLBClick") sends it to the gem
// ring while it shrinks; when the shrink ends it is handed to the power-up manager and hidden (made
// inactive, not destroyed): it then waits in a HUD slot or the queue until it is fired (the manager
// destroys it) or the stage restarts (the coins manager empties the items holder).
//
// Everything runs on the logic clock and only in MODE_NORMAL (a bare world without a stage root
// counts as normal play); outside it the item stands still but is still drawn, while its shrink
// animator runs on by itself. Template layout: this component and a trigger collider on layer 13
// on the root; the picture (MeshFilter, MeshRenderer with the sprite atlas) on the root or a child
// with a ScaleObjFromZero (grows the picture in) and a ScaleObjToZero with ScaleSprite (its sprite
// scale becomes the root's scale every draw). A template without a shrink animator is reported at
// start and its item hands over or vanishes at once instead of shrinking.
//
// The eight kinds are subclasses that set m_ePowerUpType when they start and carry the data record
// the manager copies when the item is fired.
class PowerUpStage : public engine::Component {
public:
    enum EPowerUp : int {
        NONE = 0,
        EARTHQUAKE = 1,
        MONEY_RAIN = 2,
        UPGRADE_ALL_TOWERS = 3,
        METEOR_SHOWER = 4,
        SLOW_CLOUD = 5,
        STORM_CLOUD = 6,
        MONSTER_CRASHER = 7,
        TORNADO = 8
    };
    ENGINE_ENUM_NAMES(friend, EPowerUp, NONE, EARTHQUAKE, MONEY_RAIN, UPGRADE_ALL_TOWERS, METEOR_SHOWER, SLOW_CLOUD,
                      STORM_CLOUD, MONSTER_CRASHER, TORNADO)
    enum EPowerUpState : int {
        STATE_FADE_IN = 0,
        STATE_ACTIVE = 1,
        STATE_FADE_OUT = 2,
        STATE_FADE_OUT_TO_POOL = 3,
        IN_THE_POOL = 4
    };
    using delegateEvPowerUp = Delegate<PowerUpStage*>;

    static constexpr int kItemLayer = 13;
    // The throw turns by up to this many degrees either way.
    static constexpr float kMaxThrowTurnDeg = 45.0f;
    // A draw at or above this throws to (-d.z, 0, d.x); a hop draw above it hops to the right.
    static constexpr float kSideThreshold = 0.5f;
    // The shadow is drawn at this size.
    static constexpr float kShadowSize = 0.7f;
    // The shadow sits this share of the minimum height above the maximum one.
    static constexpr float kShadowMinYShare = 0.5f;

    // Raised at the end of the item's start, before the kind is set (handlers read NONE).
    static inline delegateEvPowerUp EventPowerUpCreated;
    // Raised when the item is lost (it left the allowed area untapped).
    static inline delegateEvPowerUp EventPowerUpLost;

    // ---- designer-set ----
    float MinThrowDist = 0.25f;
    float MaxThrowDist = 0.4f;
    // Duration of the throw and of every hop.
    float FlyTime = 1.0f;
    // Height of the arc of the throw and of every hop, along +z.
    float FlyAmplitude = 2.0f;
    // Ground distance of one hop.
    float FallDist = 0.05f;
    int _SpriteId = 0;
    int _ShadowSpriteId = 26;

    static void Describe(engine::TypeBuilder& b);

    // Gives the picture its cell of the sprite atlas at once, so the item never shows the whole
    // atlas (the template's quad spans it) in a frame before it starts.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- set-up by the maker, before the item starts ----
    // Chooses the throw at right angles to vSplineDir on the ground, to a random side.
    void SetSplineDir(engine::Vector3 vSplineDir);
    // Records the carrier (none from a bonus stage); only the crasher kind keeps anything of it.
    virtual void SetMonsterCarring(Monster* monster);

    // ---- reads ----
    EPowerUp PowerUpType() const { return m_ePowerUpType; }
    EPowerUpState PowerUpState() const { return m_ePowerUpState; }
    // The ground position (the picture is drawn m_vVecUp above it).
    engine::Vector3 Position() const { return m_vPosition; }
    // The displacement of the current throw or hop.
    engine::Vector3 FlightDisplacement() const { return m_vFIDestPos; }
    float FlyTimer() const { return m_fFlyTimer; }
    // True from start until the item has shrunk away.
    bool CanUpdate() const { return m_bCanUpdate; }
    // The throw's displacement for direction d and draws: side (the side draw), dist (the throw
    // length) and turn (degrees).
    static engine::Vector3 ThrowDisplacement(const engine::Vector3& d, float side, float dist, float turn);
    // The unit direction of a hop for a hop draw: down-right above kSideThreshold, else down-left.
    static engine::Vector3 HopDirection(float draw);

    // ---- events ----
    // The tap: catches the item (ignored once it is lost or flying to the pool).
    void EvMouseLBClick();
    void LogicUpdate();
    void DrawLogic();

    // ---- snapshot (not used by the game) ----
    // Stores the item's state under secure keys made of the name and the field names.
    void Save(const std::string& strCoinName) const;
    // Restores what Save stored and deletes the keys.
    void LoadPowerUp(const std::string& strCoinName);

protected:
    EPowerUp m_ePowerUpType = NONE;

private:
    void SetPictureCell();
    void UpdateFlight(float dt);
    void UpdateActive(float dt);
    void UpdateFade(float dt);
    void Lose();
    void DestroyCollider();
    bool ShrinkRunning() const;
    float FlightPhase() const;

    float m_fBlend = 1.0f;
    float m_fBlendSpeed = 0.0f;
    float m_fFlyTimer = 0.0f;
    float m_fCurrFallDist = 0.0f;
    float m_fCurrFlyAmplitude = 0.0f;
    bool m_bBlendIn = false;
    engine::Vector3 m_vFIDestPos;
    engine::Vector3 m_vFIStartPos;
    engine::Vector3 m_vSpeedDir;
    EPowerUpState m_ePowerUpState = STATE_FADE_IN;
    engine::Handle<ScaleObjFromZero> m_COScaleObjFromZero;
    engine::Handle<ScaleObjToZero> m_COScaleObjToZero;
    engine::Vector3 m_vVecUp{0.0f, 1.0f, 0.0f};
    engine::Vector3 m_vVecUpShadow{0.0f, 1.0f, 0.0f};
    engine::Vector2 m_vScreenPos;
    engine::Vector2 m_vIconPos{10.0f, 10.0f};
    engine::Vector3 m_vVecShadow{1.0f, 0.0f, -1.0f};
    float m_fMaxZ = 0.0f;
    bool m_bCanUpdate = false;
    engine::Vector3 m_vPosition;
    std::shared_ptr<engine::Mesh> m_Mesh;
    bool m_bSubscribed = false;
};
