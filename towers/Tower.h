#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/SoundManager.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "foundation/Delegate.h"

namespace engine {
class Animation;
class Collider;
class Material;
class MeshRenderer;
} // namespace engine

class Monster;
class TowerAnimation;
class TowerGeneral;
class TowerPlace;
class TowerRange;
class TowerWeapon;

// The base of every tower on a stage: one component on the tower's root object, made from a tower
// template when the player drags a tower icon out of the HUD (or when the bot places one).
//
// A tower has a colour (which monsters it may hit, CheckTarget), a state (under construction,
// active, upgrading) and a level 0..3. Each level is a pair of child objects made from the level's
// templates: a body (Tower_Vectors, its TowerAnimation plays the clips and holds the firing bars)
// and a weapon (Tower_Weapon, its TowerWeapon holds the level's numbers and the reload). Two range
// discs are children of the template: the active disc (which fires the tower) and the red disc
// shown while the tower is dragged where it cannot stand.
//
// Life: made and dragged (StartDraging), dropped on a free place (OnDropTower: bought, placed,
// registered with the TowerManager, the construction site shown), built in four plays of the
// site's "idle" clip, then active: it shoots (Shoot queues a shot, the projectile is made
// _WaitTimeToCreateBullet seconds later, aimed at the monster then furthest along its path in
// range), earns free levels by kills (15, 30, 50), may buy a timed upgrade, sleeps while no monster
// of its colour lives, takes the buffs of generals in reach, and is sold or destroyed with the
// stage's restart.
//
// All gameplay runs on the logic clock (LogicManager): timers use LogicManager::deltaTime(), so
// they run faster under fast-forward and stand still while the stage is paused. Subscribing to the
// clock is idempotent (a tower started twice, as TowerManager::PlaceTower does, ticks once).
//
// Template data is checked when the tower wakes: TowerCost, Tower_Weapon and Tower_Vectors need an
// entry for each of the four levels. A template that lacks one is reported naming it, and the tower
// is not made: it removes its own object and never acts (IsValid() is false).
//
// The special towers (general, coin dropper, red mortar, red slow, tesla, twin, laser) derive from
// it and override some of its virtual operations, calling the base ones where they extend them.
class Tower : public engine::Component {
public:
    enum ETowerType : int { TOWER_RED = 0, TOWER_BLUE = 1, TOWER_RED_BLUE = 2 };
    ENGINE_ENUM_NAMES(friend, ETowerType, TOWER_RED, TOWER_BLUE, TOWER_RED_BLUE)
    enum ETowerState : int { TOWER_UNDER_CONSTACTION = 0, TOWER_ACTIVE = 1, TOWER_UPGRADING = 2 };
    ENGINE_ENUM_NAMES(friend, ETowerState, TOWER_UNDER_CONSTACTION, TOWER_ACTIVE, TOWER_UPGRADING)

    using delegateTower = Delegate<Tower*>;
    using DelegateTowerUpgrade = Delegate<>;

    // The top level.
    static constexpr int m_nMaxTowerUpgrade = 3;
    // Levels a template describes (0..3).
    static constexpr int kNumLevels = m_nMaxTowerUpgrade + 1;
    // The kills needed for the next free level, by current level.
    static constexpr std::array<int, kNumLevels> kMonstersKillToUpgrade = {15, 30, 50, 99};
    // Taps on towers ray-cast this layer; the places carry this tag.
    static constexpr int kTowerLayer = 14;
    static constexpr const char* kTowerTag = "Tower";
    static constexpr const char* kTowerPlaceTag = "TowerPlace";
    // Construction: four frames in a row of the site's sheet, a quarter of the texture each.
    static constexpr float kConstructionFrameStep = 0.25f;
    static constexpr float kConstructionRowRed = -0.25f;
    static constexpr float kConstructionRowBlue = -0.5f;
    static constexpr const char* kConstructionClip = "idle";

    // The tower's persistent state and its save record (fields in this order).
    struct PrivateData {
        bool m_bIsDraging = false;
        int m_nTowerUpgrade = 0;
        int m_nMonstersKilled = 0;
        // May go below 0 while a bought upgrade runs.
        int m_nMonstersKillToUpgrade = 0;
        int m_nTotalCost = 0;
        int m_nTowerID = 0;
        // The weapon's reload timer, copied only into a save record.
        float m_fTimeToShoot = 0.0f;
        float m_fTimeToUpgrade = 0.0f;
        std::string m_strPrefabName;
        // The place's object name, copied only into a save record.
        std::string m_strClosestPlaceName;
        engine::Vector2 m_vOffsetUnderConstraction;
        // The tower's position, copied only into a save record.
        engine::Vector3 m_vPosition;
        ETowerState m_eTowerState = TOWER_UNDER_CONSTACTION;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // One firing bar of the body (TowerFiringBar.h).
    class FiringBar;

    // One shot waiting for its projectile.
    struct BulletData {
        float m_fWaitTime = 0.0f;
        // The aim point of the towers that aim when they shoot.
        engine::Vector3 m_vTarget;
    };

    // Raised after a tower's kill was counted (and after a free level it earned), with the tower.
    static inline delegateTower EventTowerKilledMonster;
    // Raised at the end of every level gained (free, bought, loaded or by the upgrade-all
    // power-up), with the tower.
    static inline delegateTower EventTowerUpgrade;
    // Drops the listeners of both events (tests).
    static void ClearEvents();

    // ---- designer-set ----
    engine::Handle<TowerRange> _TowerRangeActive;
    engine::Handle<TowerRange> _TowerRangeNotActive;
    ETowerType m_eTowerType = TOWER_RED;
    float _WaitTimeToCreateBullet = 0.5f;
    float _WaitTimeToCreateShootFx = 0.5f;
    // Index 0: the tower's price; index n: the price of level n.
    std::vector<int> TowerCost;
    std::vector<std::shared_ptr<engine::Template>> Tower_Weapon;
    std::vector<std::shared_ptr<engine::Template>> Tower_Vectors;
    SoundManager::ESoundID SfxDrop = SoundManager::TOWER_DROP;
    SoundManager::ESoundID SfxShoot = SoundManager::TOWER_SHOOT_RED_SLOW;
    SoundManager::ESoundID _SfxUpgrade = SoundManager::TOWER_UPGRADE;
    // The construction site; none: the tower is built at once when dropped.
    std::shared_ptr<engine::Template> _ObjUnderConstraction;
    FxManager::EFxId _FxUnderConstraction = FxManager::FX_UNDERCONSTRACTION_RED;
    float _AnimSpeedUnderConstraction = 1.0f;
    // Seconds of a bought upgrade started with no kills towards the level.
    float _UpgradeTime = 1.0f;
    // The medals shown while a general buffs the tower, and their local position per level.
    std::shared_ptr<engine::Template> _Order;
    std::vector<engine::Vector3> _OrderLocalPos = std::vector<engine::Vector3>(kNumLevels);
    bool _DrawGizmos = false;
    // Called after every level gained (the red-blue indicator listens).
    DelegateTowerUpgrade _DelegateTowerUpgrade;

    static void Describe(engine::TypeBuilder& b);

    // The stage state every tower, weapon and disc acts by; MODE_NORMAL without a stage root.
    static int StageState();

    // ---- engine calls ----
    // Checks the template's level arrays and caches the transform and the two discs.
    void Awake() override;
    // Sets up level 0 (unless rebuilt from a save record) and subscribes LogicUpdate.
    void Start() override;
    // Unsubscribes LogicUpdate.
    void OnDestroy() override;
    // Drag-time place tracking: contacts with colliders tagged "TowerPlace" while dragged.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    // Stays only follow the places under a tower being dragged.
    bool HearsTriggerStay() const override { return IsDraging(); }
    void OnTriggerExit(engine::Collider* other) override;

    // ---- virtual operations ----
    // Per logic tick: MODE_NORMAL runs the state's step (construction, or shots and the body's
    // step, or the bought upgrade and the body's step); END_GAME finishes a construction or only
    // animates; any other stage state does nothing.
    virtual void LogicUpdate();
    // Counts the waiting shots down and makes the due projectiles; refreshes the firing bars.
    virtual void UpdateStateActive();
    // Runs the bought upgrade's timer; at _UpgradeTime the level is gained.
    virtual void UpdateUnderUpgrade();
    // Runs the construction (not while dragged): four plays of the site's "idle" clip.
    virtual void UpdateStateUnderConstraction();
    // Editor debug drawing of the range; nothing outside an editor.
    virtual void OnDrawGizmos() {}
    // Pays for the next level and starts the timed upgrade. Nothing unless IsUpgradeable; the
    // money is the caller's to check.
    virtual void BuyUpgrade();
    // Queues one shot (the target is chosen when the projectile is made).
    virtual void Shoot();
    // Gains one level; false (nothing changed) for a tower under construction, at level 3 or in a
    // bought upgrade.
    virtual bool UpgradeTower(bool bEmitFx);
    // Puts the body to sleep when no monster of the tower's colour lives.
    virtual void GameStatusTowerSleep();
    // Wakes a sleeping body when a monster of the tower's colour lives.
    virtual void GameStatusTowerWakeUp();
    // Sells the tower: the place freed, the menu and the registry told, the refund paid, the tower
    // destroyed.
    virtual void SellTower();
    // Makes a projectile aimed at the monster furthest along its path in range; none in range
    // drops the shot silently.
    virtual void CreateBullet();
    // Makes a projectile aimed at a point.
    virtual void CreateBullet(const engine::Vector3& vTarget);
    // The end of the drag: on a free place (and, when charging, with the money for the price) the
    // tower is bought and placed; anywhere else it destroys itself and nothing is charged. The
    // message "OnDropTower" (int, non-zero: charge the price) calls it.
    virtual void OnDropTower(bool bTakeTowerCost);
    // Applies / removes a general's buff (multiplies / divides the weapon's values in place).
    virtual void EvMetGeneral(TowerGeneral* coGeneral);
    virtual void EvRemoveGeneral(TowerGeneral* coGeneral);

    // ---- properties ----
    // False when the template data was rejected at wake.
    bool IsValid() const { return m_bDataValid; }
    int TotalCost() const { return m_PrivateData.m_nTotalCost; }
    // The price of the current level: at level 0 the purchase price.
    int TowerValue() const { return CostAt(m_PrivateData.m_nTowerUpgrade); }
    // The price of the next level; 0 at level 3.
    int UpgradeCost() const;
    bool IsUpgradeable() const { return m_PrivateData.m_nTowerUpgrade < m_nMaxTowerUpgrade; }
    int TowerUpgrade() const { return m_PrivateData.m_nTowerUpgrade; }
    ETowerType TowerType() const { return m_eTowerType; }
    void SetTowerType(ETowerType e) { m_eTowerType = e; }
    ETowerState TowerState() const { return m_PrivateData.m_eTowerState; }
    void SetTowerState(ETowerState e) { m_PrivateData.m_eTowerState = e; }
    // Built: not under construction (an upgrading tower is active).
    bool IsActive() const { return m_PrivateData.m_eTowerState != TOWER_UNDER_CONSTACTION; }
    bool IsUpgrading() const { return m_PrivateData.m_eTowerState == TOWER_UPGRADING; }
    // False while the body plays its upgrade animation, else IsActive.
    bool CanShoot() const;
    bool IsDraging() const { return m_PrivateData.m_bIsDraging; }
    int TowerID() const { return m_PrivateData.m_nTowerID; }
    void SetTowerID(int n) { m_PrivateData.m_nTowerID = n; }
    const std::string& PrefabName() const { return m_PrivateData.m_strPrefabName; }
    void SetPrefabName(std::string name) { m_PrivateData.m_strPrefabName = std::move(name); }
    // The place's object name when the tower stands on one and is not dragged; otherwise "".
    std::string TowerPlaceName() const;
    int MonstersKillToUpgrade() const { return m_PrivateData.m_nMonstersKillToUpgrade; }
    // Kills still needed / the level's requirement; 0 above level 3.
    float MonstersPercentToUpgrade() const;
    // Progress of a bought upgrade: m_fTimeToUpgrade / _UpgradeTime.
    float PercentToUpgrade() const;
    int TotalMonstersKilled() const { return m_PrivateData.m_nMonstersKilled; }
    int CounterMonsterKilled() const { return m_nCounterMonsterKilled; }
    void SetCounterMonsterKilled(int n) { m_nCounterMonsterKilled = n; }
    bool CanBePressed() const { return m_bCanBePressed; }
    void SetCanBePressed(bool b) { m_bCanBePressed = b; }
    void SetIsLoaded(bool b) { m_bTowerLoaded = b; }
    // World radius of the active disc (0 without one).
    float Range() const;
    // The current weapon's range diameter and projectile offset.
    float WeaponRange() const;
    engine::Vector3 WeaponOffset() const;
    TowerWeapon* COCurrentWeapon() const;
    TowerRange* COTowerRange() const;
    TowerRange* COTowerRangeRed() const;
    TowerAnimation* COTowerAnim() const;
    engine::GameObject* GOTower() const { return m_GOTower.Get(); }
    engine::GameObject* GOUnderConstraction() const { return m_GOUnderConstraction.Get(); }
    engine::GameObject* GOMedals() const { return m_GOMedals.Get(); }
    TowerPlace* COClosestTowerPlace() const;
    // Any write disables the active disc's component: the tower never fires again.
    void SetEnableShoot(bool bEnable);
    const PrivateData& privateData() const { return m_PrivateData; }
    const std::vector<BulletData>& WaitingBullets() const { return m_vWaitingBullets; }
    int NumMetGenerals() const { return m_nNumMetGenerals; }
    const std::vector<engine::Handle<TowerGeneral>>& MetGenerals() const { return m_vMetGenerals; }

    // ---- operations ----
    // Marks the tower as dragged and gives it its number.
    void StartDraging(int nTowerID);
    // Whether the tower may hit the monster: red only red monsters, blue only blue ones, red-blue
    // both; any other tower type none. The object form tests the object's Monster (none: false).
    // Inline: a projectile's blast asks it of every monster it reaches. The rule reads nothing of
    // the monster but its colour, so a blast that has the colour at hand asks by colour.
    bool CheckTarget(const Monster& monster) const { return CheckTarget(monster.MonsterType); }
    bool CheckTarget(Monster::EMonsterType type) const {
        switch (m_eTowerType) {
        case TOWER_RED: return type == Monster::MONSTER_RED;
        case TOWER_BLUE: return type == Monster::MONSTER_BLUE;
        case TOWER_RED_BLUE: return type == Monster::MONSTER_RED || type == Monster::MONSTER_BLUE;
        }
        return false;
    }
    bool CheckTarget(const engine::GameObject* target) const;
    // A projectile's hit killed the monster: counts it (free levels at 15, 30, 50 kills).
    void EvKillMonster(Monster* monster);
    // A tap on a built tower: its disc shows and stays, the tower menu opens over it.
    void OnClick();
    // Fades the active disc out when it is shown.
    void UnselectTower();
    // The weapon's reload ended: the active disc may fire.
    void SetReadyToShoot(bool status);
    // Every monster of any colour within the active disc, sorted furthest along first.
    void GetMonstersInRange(std::vector<MonsterManager::CMonsterDistPair>& array) const;
    // Takes the generals' counts back, then destroys the tower (message "KillYourself").
    void KillYourself();
    // Unsubscribes and releases the firing bars' and the construction site's materials.
    void EvDestroyed();
    void EmitFXUpgrade();
    // The stage ended: the menu closed over a selected tower, the active disc disabled.
    void EvEndGame();
    void CreateTutorial(const std::shared_ptr<engine::Template>& goAnimPressTower);
    void DeleteTutorial();
    // Makes the place the tower's and drops the tower there, charging its price.
    void DropTowerOnTowerPlace(TowerPlace* coTowerPlace);
    // Shows the active disc over a free place, the red disc elsewhere.
    void UpdateVisibleRange();
    // Level set-up: red disc off, body and weapon of the stored level, costs, firing bars, discs.
    void InitStart();
    // Shows (true) or removes (false) the construction site; hides the body while it stands.
    void InitAnimUnderConstraction(bool bCreate);
    // The firing bars of the body on or off.
    void SetActiveFiringBar(bool bActive);
    // The weapon's shoot effect at the tower (or at a point) when a target is in range, at once or
    // after _WaitTimeToCreateShootFx seconds of engine time (the wait dies with the tower).
    void EmitFXShoot();
    void EmitFXShoot(const engine::Vector3& vPosition);
    void EmitFXShootWithWait();
    void EmitFXShootWithWait(const engine::Vector3& vPosition);
    // The mid-stage save record under the secure key; the reader adopts a record and rebuilds the
    // tower (a record still dragging destroys it).
    void Save(const std::string& strSaveName);
    void Load(const PrivateData& coPrivateData);

protected:
    // The price of a level; 0 for a level outside the template's list.
    int CostAt(int level) const;
    // The construction's end: site removed, body shown, state active, disc, sound, medals, lid,
    // firing bars, the sleep check. Every road to a built tower ends here (the general has its
    // own end).
    virtual void FinishConstruction(bool bEmitFx);
    // The level-up's own steps: the level raised, body and weapon replaced, the disc's target
    // diameter, the upgrade animation (and effect), the total cost and the kills needed.
    void GainLevel(bool bEmitFx);
    // One step of the construction clip; true when the fourth frame has played.
    bool StepConstructionAnim();
    // Makes the body and the weapon of the current level (old ones destroyed).
    void MakeLevelObjects();
    void InitFiringBars();
    void SubscribeLogic();
    void UnsubscribeLogic();
    // The towers that aim when they shoot: the target is the monster furthest along its path in
    // range at the moment of the shot; its position then is queued with the shot (none in range:
    // nothing happens and both ready flags stay set). The due shots are made at their points.
    void QueueAimedShot();
    void FireAimedShots();
    // The general's weapon record, or null.
    static TowerWeapon* GeneralWeapon(TowerGeneral* coGeneral);
    void ShowMedals(bool bShow);
    void OnDropTowerMessage(int nTakeTowerCost) { OnDropTower(nTakeTowerCost != 0); }
    void TrackPlace(engine::Collider* other, bool bEnter);
    engine::Routine WaitAndEmitFXShoot(engine::Vector3 vPosition, bool bAtTower);

    int m_nNumMetGenerals = 0;
    std::vector<engine::Handle<TowerGeneral>> m_vMetGenerals;
    engine::Handle<engine::GameObject> m_GOClosestTowerPlace;
    engine::Handle<TowerPlace> m_COClosestTowerPlace;
    engine::Handle<engine::GameObject> m_GOTower;
    engine::Handle<TowerRange> m_COTowerRange;
    engine::Handle<TowerRange> m_COTowerRangeRed;
    engine::Handle<engine::GameObject> m_GOCurrentWeapon;
    engine::Handle<TowerWeapon> m_COCurrentWeapon;
    engine::Handle<TowerAnimation> m_COTowerAnim;
    engine::Handle<engine::GameObject> m_GOUnderConstraction;
    engine::Handle<engine::Animation> m_AnimUnderConstraction;
    engine::Handle<engine::MeshRenderer> m_SkmUnderConstraction;
    std::shared_ptr<engine::Material> m_COMaterialBorn;
    engine::Transform* m_COTransform = nullptr;
    bool m_bTowerLoaded = false;
    bool m_bUpgradeWasBought = false;
    bool m_bCanBePressed = true;
    int m_nCounterMonsterKilled = 0;
    engine::Handle<engine::GameObject> m_GOMedals;
    engine::Handle<engine::GameObject> m_GOTutorial;
    PrivateData m_PrivateData;
    std::vector<BulletData> m_vWaitingBullets;
    // The kills needed for each free level, by current level.
    std::array<int, kNumLevels> m_tMonstersKillToupgrade = kMonstersKillToUpgrade;
    bool m_bDataValid = true;
};
