#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "foundation/Delegate.h"
#include "foundation/TSingleton.h"
#include "powerups/PowerUpEarthquake.h"
#include "powerups/PowerUpMeteorShower.h"
#include "powerups/PowerUpMonsterCrasher.h"
#include "powerups/PowerUpMoneyRain.h"
#include "powerups/PowerUpSlowCloud.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerUpStormCloud.h"
#include "powerups/PowerUpTornado.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine
class PowerUpSlot;

// The stage's power-ups once the player has caught them (a singleton placed in the stage scene).
//
// Hand-over: a caught item (AddPowerUp) goes into the first free HUD slot, or, when every slot is
// taken, into a first-in-first-out queue that refills the slot the player fires next; a money
// rain fires at once. The slots are found at run time in the in-stage GUI scene (PowerUpSlot.h).
//
// Firing (ActivatePowerUp, called by the slot at the release point, where the pointer still is)
// copies the item's record into the manager's record of that kind, plays the start sounds and
// starts the effect; the item's object is destroyed whatever its kind. The upgrade of all towers
// and the slow cloud act at once; the storm cloud, tornado, monster crasher and meteors are objects
// made from the record's template (one storm cloud, tornado and crasher at a time: firing another
// replaces the running one); the earthquake, money rain and meteor shower are flag-and-timer pairs
// run by the manager's frame update. Those timers advance only in MODE_NORMAL, by the logic step
// time once per frame, so an effect lasts its active time in real time whatever the fast-forward
// factor.
//
// A shake (an earthquake item, or a meteor's impact) moves the main camera along the depth axis
// around the position it had when the shake began, locks the pause button while it runs and puts
// the camera back on that position when it ends or is stopped.
//
// Missing templates are logged and start nothing; a missing stage root, camera, coins manager or
// tower manager makes the parts that need them do nothing. The stage operations are virtual so a
// test can stand in for the manager.
class PowerUpManager : public TSingleton<PowerUpManager> {
public:
    using delegateEvPowerUp = Delegate<PowerUpStage::EPowerUp>;

    // The shake doubles while this key is held (a debugging aid).
    static constexpr float kDoubleShakeFactor = 2.0f;
    // A meteor comes from this far away, at this angle to the ground (radians).
    static constexpr float kMeteorAngle = 3.14159265358979323846f / 3.0f;

    // A handed-over item's kind, first thing in AddPowerUp (every kind).
    static inline delegateEvPowerUp EventPowerUpCatched;
    // A meteor shower, storm cloud or tornado started.
    static inline delegateEvPowerUp EventPowerUpStarted;
    // A money rain or meteor shower ran out, a storm cloud's time ran out, a tornado shrank away.
    static inline delegateEvPowerUp EventPowerUpEnded;
    static void ClearEvents();

    // ---- designer-set ----
    // Kept for the scene; the effects take their templates from the fired item's record.
    std::shared_ptr<engine::Template> _TutorialStormCloud, _TutorialTornado, _Tornado, _StormCloud, _Meteor, _Renifer,
        _Buka, _Slow, _CoinShower;
    // The earthquake's particle effect, made once under the manager; it emits while an earthquake
    // item runs.
    std::shared_ptr<engine::Template> _FxEarthQuake;

    static void Describe(engine::TypeBuilder& b);
    void SingletonStart() override;
    void Update() override;

    // ---- hand-over and firing ----
    // Hands over a caught item: false when it was queued, true otherwise (put into a slot, fired,
    // or, with queueing off and every slot taken, kept nowhere).
    bool AddPowerUp(PowerUpStage* powerUp);
    // The first slot without an item, or none.
    PowerUpSlot* FindFreeSlot() const;
    // The HUD slots in filling order, found afresh.
    std::vector<PowerUpSlot*> PowerUpSlots() const;
    // Fires the item (see above) and destroys its object.
    void ActivatePowerUp(PowerUpStage* powerUp);
    // Takes the oldest queued item out of the queue; none when it is empty.
    PowerUpStage* GetCashedPowerUp();
    size_t QueuedCount() const { return m_vQueuePowerUps.size(); }
    bool EnableQueuePowerUps() const { return m_bEnableQueuePowerUps; }
    void SetEnableQueuePowerUps(bool b) { m_bEnableQueuePowerUps = b; }
    // The ground point under the pointer's screen position, at the stage height of its depth
    // (through the main camera; the origin without one).
    static engine::Vector3 PointerGroundPoint();

    // ---- copying an item's record ----
    void InitPowerUpEarthquake(const PowerUpEarthquake& powerUp);
    void InitPowerUpMoneyRain(const PowerUpMoneyRain& powerUp);
    void InitPowerUpMeteorShower(const PowerUpMeteorShower& powerUp);
    void InitPowerUpSlowCloud(const PowerUpSlowCloud& powerUp);
    void InitPowerUpStormCloud(const PowerUpStormCloud& powerUp);
    void InitPowerUpMonsterCrasher(const PowerUpMonsterCrasher& powerUp);
    void InitPowerUpTornado(const PowerUpTornado& powerUp);

    // ---- the acting objects ----
    // Slows every active monster with the slow cloud's values.
    void StartPowerSlowCloud();
    // Makes the storm cloud (a running one goes at once, without an end event).
    void StartPowerStormCloud();
    // The storm cloud's time ran out: clears its template and raises the end event.
    void EndPowerStormCloud();
    // Sends a running storm cloud away early (no end event).
    void StopStormCloud();
    // Makes the tornado at the origin (a running one goes at once, without an end event).
    void StartPowerTornado();
    // The tornado shrank away: clears its template and raises the end event.
    void EndPowerPowerTornado();
    // Makes a running tornado shrink away early (its end event still comes).
    void StopTornado();
    // Makes the crasher on the record's path (a walking one dies).
    void StartPowerMonsterCrasher();
    // Clears the crasher's template.
    void EndPowerMonsterCrasher();

    // ---- the timed effects ----
    // Starts the earthquake of the record, with its particle effect.
    void StartPowerEarthquake();
    // A shake of power and time (a meteor's impact): starts one without the particle effect, or
    // lifts a running one's remaining time to half its active time.
    void StartPowerEarthquake(float fPower, float fActiveTime);
    // Ends a running shake at once, the camera back at its base; virtual for tests.
    virtual void StopPowerEarthquake();
    void EnableFxEarthquake(bool bEmit);
    bool EarthquakeEnabled() const { return m_bEarthquakeEnabled; }
    // Also locks (or unlocks) the pause button through the GUI root.
    void SetEarthquakeEnabled(bool bEnabled);
    void StartPowerMoneyRain();
    void StopPowerMoneyRain();
    // Starts the meteor shower of the record; without a meteor template logs "Nie ma meteoru".
    void StartPowerMeteorShower();
    // Ends the shower at once (no event) and stops the shake.
    void StopPowerMeteorShower();

    // ---- the stage ----
    // Everything caught or running goes: queued and slotted items are destroyed, the slots
    // emptied, the clouds and the tornado destroyed, a crasher told to die, the timed effects
    // switched off (the shake stopped, so the pause button unlocks and the emitters stop). No
    // event is raised.
    virtual void RestartStage();

    // ---- snapshot (not used by the game) ----
    // Writes the records and template names under the "SaveGS..." secure keys.
    void SavePowerUps() const;
    // Reads them back (deleting the keys) and restarts what they describe.
    void LoadPowerUps();

    // ---- reads ----
    const PowerUpEarthquake::PowerUpDataEarthquake& EarthquakeData() const { return m_COPowerUpEarthquake; }
    const PowerUpMoneyRain::PowerUpDataMoneyRain& MoneyRainData() const { return m_COPowerUpMoneyRain; }
    const PowerUpMeteorShower::PowerUpDataMeteorShower& MeteorShowerData() const { return m_COPowerUpMeteorShower; }
    const PowerUpSlowCloud::PowerUpDataSlowClound& SlowCloudData() const { return m_COPowerUpSlowData; }
    const PowerUpStormCloud::PowerUpDataStormClound& StormCloudData() const { return m_COPowerUpStormData; }
    const PowerUpTornado::PowerUpDataTornado& TornadoData() const { return m_COPowerUpTornado; }
    const PowerUpMonsterCrasher::PowerUpDataMonsterCrasher& MonsterCrasherData() const {
        return m_COPowerUpMonsterCrasher;
    }
    engine::GameObject* GOStormCloud() const { return m_GOStormCloud.Get(); }
    engine::GameObject* GOTornado() const { return m_GOTornado.Get(); }
    engine::GameObject* GOMonsterCrasher() const { return m_GOMonsterCrasher.Get(); }
    float TimerEarthQuake() const { return m_fTimerEarthQuake; }
    bool MoneyRainEnabled() const { return m_bMoneyRainEnabled; }
    float TimerMoneyRain() const { return m_fTimerMoneyRain; }
    float NumCoinSpawned() const { return m_fNumCoinSpawned; }
    bool MeteorShowerEnabled() const { return m_bMeteorShowerEnabled; }
    float TimerMeteorShower() const { return m_fTimerMeteorShower; }
    float NumMeteorsToSpawn() const { return m_fNumMeteorsToSpawn; }
    engine::Vector3 CameraBasePos() const { return m_vCameraBasePos; }
    size_t FxEarthquakeCount() const { return m_tFxEarthquake.size(); }

private:
    void UpdateEarthquake(float dt);
    void UpdateMoneyRain(float dt);
    void UpdateMeteorShower(float dt);
    void DropCoin();
    void DropMeteor();
    void BeginShake();
    void EndShake();
    void DestroyItem(PowerUpStage* powerUp);
    engine::GameObject* MakeNamedInstance(const std::shared_ptr<engine::Template>& t, const engine::Vector3* position);

    std::vector<engine::Handle<PowerUpStage>> m_vQueuePowerUps;
    bool m_bEnableQueuePowerUps = true;
    PowerUpEarthquake::PowerUpDataEarthquake m_COPowerUpEarthquake;
    PowerUpMoneyRain::PowerUpDataMoneyRain m_COPowerUpMoneyRain;
    PowerUpMeteorShower::PowerUpDataMeteorShower m_COPowerUpMeteorShower;
    engine::Handle<engine::GameObject> m_GOSlowCloud;
    PowerUpSlowCloud::PowerUpDataSlowClound m_COPowerUpSlowData;
    engine::Handle<engine::GameObject> m_GOStormCloud;
    PowerUpStormCloud::PowerUpDataStormClound m_COPowerUpStormData;
    engine::Handle<engine::GameObject> m_GOTornado;
    PowerUpTornado::PowerUpDataTornado m_COPowerUpTornado;
    engine::Handle<engine::GameObject> m_GOMonsterCrasher;
    PowerUpMonsterCrasher::PowerUpDataMonsterCrasher m_COPowerUpMonsterCrasher;

    float m_fTimerEarthQuake = 0.0f;
    bool m_bEarthquakeEnabled = false;
    float m_fTimerMoneyRain = 0.0f;
    float m_fNumCoinSpawned = 0.0f;
    bool m_bMoneyRainEnabled = false;
    float m_fTimerMeteorShower = 0.0f;
    float m_fNumMeteorsToSpawn = 0.0f;
    bool m_bMeteorShowerEnabled = false;
    engine::Vector3 m_vCameraBasePos;
    float m_fCameraBaseSize = 0.0f;
    std::vector<engine::Handle<engine::ParticleSystem>> m_tFxEarthquake;
};
