/*
 * Takes caught power-up items, parks them in HUD slots or a queue, and carries out their effects
 * when they are activated. ActivatePowerUp() copies the item's record into a member, starts the
 * effect and destroys the item, so effects run from the records and not from the item. Clouds, the
 * tornado and the crasher are spawned objects held by handle; the quake, money rain and meteor
 * shower are timers that Update() advances. The same records form the snapshot: SavePowerUps()
 * writes them, and LoadPowerUps() reads them back and restarts effects from them.
 */
#include "powerups/PowerUpManager.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/HelperClass.h"
#include "foundation/SoundManager.h"
#include "gui/GUICamera.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "powerups/MonsterCrasher.h"
#include "powerups/PowerUpMeteor.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/SlowCloud.h"
#include "powerups/StormCloud.h"
#include "powerups/Tornado.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageHeight.h"
#include "towers/TowerManager.h"

namespace {

void PlayManagerSound(SoundManager::ESoundID id) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(id);
}

// Without a stage root (a bare test world) the timers run.
bool InNormalPlay() {
    const Level* level = Level::instance.Get();
    return !level || level->StageState() == Level::MODE_NORMAL;
}

// Walks depth first, parents before children, and FindFreeSlot() takes the first empty slot in
// this order. An object being destroyed is skipped with its whole subtree, so no item lands in a
// slot about to vanish.
void CollectSlots(engine::GameObject* go, std::vector<PowerUpSlot*>& out) {
    if (go->IsDestroying()) return;
    for (const auto& c : go->components())
        if (auto* slot = dynamic_cast<PowerUpSlot*>(c.get())) out.push_back(slot);
    for (engine::Transform* child : go->transform()->children()) CollectSlots(child->gameObject(), out);
}

// The screen's top-right corner on the ground, where meteors come from.
engine::Vector3 RightTop(const Level* level) {
    if (!level) return engine::Vector3::Zero();
    // Takes x from one corner and z from the other: a right bottom of x 8, z -5 and a left top of
    // x -8, z 5 give (8, 0, 5).
    return engine::Vector3(level->RightBottomScreenBound().x, 0.0f, level->LeftTopScreenBound().z);
}

} // namespace

void PowerUpManager::ClearEvents() {
    EventPowerUpCatched.Clear();
    EventPowerUpStarted.Clear();
    EventPowerUpEnded.Clear();
}

void PowerUpManager::Describe(engine::TypeBuilder& b) {
    b.Field("_TutorialStormCloud", &PowerUpManager::_TutorialStormCloud);
    b.Field("_TutorialTornado", &PowerUpManager::_TutorialTornado);
    b.Field("_Tornado", &PowerUpManager::_Tornado);
    b.Field("_StormCloud", &PowerUpManager::_StormCloud);
    b.Field("_Meteor", &PowerUpManager::_Meteor);
    b.Field("_Renifer", &PowerUpManager::_Renifer);
    b.Field("_Buka", &PowerUpManager::_Buka);
    b.Field("_Slow", &PowerUpManager::_Slow);
    b.Field("_CoinShower", &PowerUpManager::_CoinShower);
    b.Field("_FxEarthQuake", &PowerUpManager::_FxEarthQuake);
    b.Message("RestartStage", &PowerUpManager::RestartStage);
    b.Message("StopPowerEarthquake", &PowerUpManager::StopPowerEarthquake);
}

void PowerUpManager::SingletonStart() {
    TSingleton<PowerUpManager>::SingletonStart();
    // The effect is spawned once, as a child of the manager, and waits with its emission off; a
    // quake then merely switches emission on. Without a template the list stays empty and quakes
    // run without particles.
    if (!_FxEarthQuake) return;
    engine::GameObject* fx = engine::World::Current().Instantiate(_FxEarthQuake->name(), transform());
    if (!fx) return;
    for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
        m_tFxEarthquake.emplace_back(ps);
    EnableFxEarthquake(false);
}

// ---------------------------------------------------------------------------------------------
// Hand-over

std::vector<PowerUpSlot*> PowerUpManager::PowerUpSlots() const {
    // The slots are searched for anew on each call, so slots added or removed since are taken into
    // account. The search covers the scene of the GUI camera, which need not be the manager's own;
    // without that camera there are no slots and items count as not placed.
    std::vector<PowerUpSlot*> out;
    const GUICamera* gui = GUICamera::instance.Get();
    if (!gui) return out;
    const engine::Scene* scene = gui->gameObject()->scene();
    if (!scene) return out;
    for (engine::GameObject* root : scene->GetRootGameObjects()) CollectSlots(root, out);
    return out;
}

PowerUpSlot* PowerUpManager::FindFreeSlot() const {
    for (PowerUpSlot* slot : PowerUpSlots())
        if (!slot->ActivePowerUp()) return slot;
    return nullptr;
}

bool PowerUpManager::AddPowerUp(PowerUpStage* powerUp) {
    // True means nothing is left to do: the item was null, slotted or, for money rain, fired at
    // once. False means it was queued or refused. The caught event goes out for each real item,
    // before its place is known.
    if (!powerUp) return true;
    const PowerUpStage::EPowerUp kind = powerUp->PowerUpType();
    EventPowerUpCatched.Invoke(kind);
    PowerUpSlot* slot = FindFreeSlot();
    // Money rain needs no slot, so full slots do not hold it back. For the other kinds this test
    // guarantees that slot is set in the last branch below.
    if (!slot && kind != PowerUpStage::MONEY_RAIN) {
        // With queueing off the item stays untouched with the caller. With it on, the queue keeps
        // a handle and does not own the item.
        if (!m_bEnableQueuePowerUps) return false;
        m_vQueuePowerUps.emplace_back(powerUp);
        return false;
    }
    if (kind == PowerUpStage::MONEY_RAIN) ActivatePowerUp(powerUp);
    else slot->SetActivePowerUp(powerUp);
    return true;
}

PowerUpStage* PowerUpManager::GetCashedPowerUp() {
    while (!m_vQueuePowerUps.empty()) {
        PowerUpStage* first = m_vQueuePowerUps.front().Get();
        // The entry is removed before it is judged, so handles of destroyed items are dropped on
        // the way. A queue of a dead entry, A and B returns A and keeps B.
        m_vQueuePowerUps.erase(m_vQueuePowerUps.begin());
        if (first) return first;
    }
    return nullptr;
}

engine::Vector3 PowerUpManager::PointerGroundPoint() {
    const engine::Camera* cam = engine::Camera::main();
    // Without a main camera the origin serves as the aim, so a meteor shower still has a centre.
    if (!cam) return StageHeight::WithPosY(engine::Vector3::Zero());
    engine::Vector3 screen = engine::Input::mousePosition();
    screen.z = 0.0f;
    return StageHeight::WithPosY(cam->ScreenToWorldPoint(screen));
}

void PowerUpManager::DestroyItem(PowerUpStage* powerUp) {
    // Accepts null and items already on their way out, so callers can pass on whatever a handle or
    // a slot gives them.
    if (powerUp && !powerUp->gameObject()->IsDestroying()) engine::World::Current().Destroy(powerUp->gameObject());
}

void PowerUpManager::ActivatePowerUp(PowerUpStage* powerUp) {
    if (!powerUp) return;
    switch (powerUp->PowerUpType()) {
    case PowerUpStage::EARTHQUAKE:
        // The kind selects the case and the cast confirms the class. An item whose kind and class
        // disagree starts nothing, but is still destroyed at the end. The record must be copied
        // before the start method runs, since that method reads the record alone.
        if (auto* item = dynamic_cast<PowerUpEarthquake*>(powerUp)) {
            InitPowerUpEarthquake(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            PlayManagerSound(SoundManager::POWERUP_START_EARTHQUAKE);
            StartPowerEarthquake();
        }
        break;
    case PowerUpStage::MONEY_RAIN:
        if (auto* item = dynamic_cast<PowerUpMoneyRain*>(powerUp)) {
            InitPowerUpMoneyRain(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerMoneyRain();
        }
        break;
    // This kind has no record: the upgrade happens at once and leaves nothing to time, save or
    // end.
    case PowerUpStage::UPGRADE_ALL_TOWERS:
        PlayManagerSound(SoundManager::START_POWER_UP);
        if (TowerManager* towers = TowerManager::instance.Get()) towers->UpgradeAllTowers();
        break;
    case PowerUpStage::METEOR_SHOWER:
        if (auto* item = dynamic_cast<PowerUpMeteorShower*>(powerUp)) {
            InitPowerUpMeteorShower(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerMeteorShower();
        }
        break;
    case PowerUpStage::SLOW_CLOUD:
        if (auto* item = dynamic_cast<PowerUpSlowCloud*>(powerUp)) {
            InitPowerUpSlowCloud(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerSlowCloud();
        }
        break;
    case PowerUpStage::STORM_CLOUD:
        if (auto* item = dynamic_cast<PowerUpStormCloud*>(powerUp)) {
            InitPowerUpStormCloud(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerStormCloud();
        }
        break;
    case PowerUpStage::MONSTER_CRASHER:
        if (auto* item = dynamic_cast<PowerUpMonsterCrasher*>(powerUp)) {
            InitPowerUpMonsterCrasher(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerMonsterCrasher();
        }
        break;
    case PowerUpStage::TORNADO:
        if (auto* item = dynamic_cast<PowerUpTornado*>(powerUp)) {
            InitPowerUpTornado(*item);
            PlayManagerSound(SoundManager::START_POWER_UP);
            StartPowerTornado();
        }
        break;
    case PowerUpStage::NONE: break;
    }
    // The cases all break to this point, so an item is used up even when its effect could not
    // start, for example for want of a template.
    DestroyItem(powerUp);
}

// ---------------------------------------------------------------------------------------------
// Records

void PowerUpManager::InitPowerUpEarthquake(const PowerUpEarthquake& powerUp) {
    // The record is shared with a quake that is already running, which therefore takes on the new
    // amplitude and power from its next update.
    m_COPowerUpEarthquake = powerUp._PowerUpData;
}

void PowerUpManager::InitPowerUpMoneyRain(const PowerUpMoneyRain& powerUp) {
    m_COPowerUpMoneyRain = powerUp._PowerUpData;
}

void PowerUpManager::InitPowerUpMeteorShower(const PowerUpMeteorShower& powerUp) {
    const auto& d = powerUp._PowerUpData;
    m_COPowerUpMeteorShower._ActiveTime = d._ActiveTime;
    m_COPowerUpMeteorShower._NumMeteors = d._NumMeteors;
    // The aim is fixed at activation. Moving the pointer afterwards does not shift the meteors
    // still to come.
    m_COPowerUpMeteorShower._ShootPos = PointerGroundPoint();
    m_COPowerUpMeteorShower._ShootRange = d._ShootRange;
    m_COPowerUpMeteorShower._Meteor = d._Meteor;
}

void PowerUpManager::InitPowerUpSlowCloud(const PowerUpSlowCloud& powerUp) {
    m_COPowerUpSlowData = powerUp._PowerUpData;
}

void PowerUpManager::InitPowerUpStormCloud(const PowerUpStormCloud& powerUp) {
    m_COPowerUpStormData = powerUp._PowerUpData;
}

void PowerUpManager::InitPowerUpMonsterCrasher(const PowerUpMonsterCrasher& powerUp) {
    m_COPowerUpMonsterCrasher = powerUp._PowerUpData;
}

void PowerUpManager::InitPowerUpTornado(const PowerUpTornado& powerUp) { m_COPowerUpTornado = powerUp._PowerUpData; }

// ---------------------------------------------------------------------------------------------
// Acting objects

engine::GameObject* PowerUpManager::MakeNamedInstance(const std::shared_ptr<engine::Template>& t,
                                                      const engine::Vector3* position) {
    engine::GameObject* go = engine::World::Current().Instantiate(t->name());
    if (!go) return nullptr;
    // The name is set explicitly, so it does not depend on what Instantiate() calls the new
    // object. A null position leaves the object where its template puts it.
    go->SetName(t->name());
    if (position) go->transform()->SetPosition(*position);
    return go;
}

void PowerUpManager::StartPowerSlowCloud() {
    if (!m_COPowerUpSlowData._SlowCloud) {
        engine::Log::Error("Nie ma Chmurki ze slowem", gameObject());
        return;
    }
    engine::World& world = engine::World::Current();
    if (engine::GameObject* old = m_GOSlowCloud.Get()) world.Destroy(old);
    engine::GameObject* go = world.Instantiate(m_COPowerUpSlowData._SlowCloud->name());
    m_GOSlowCloud = go;
    if (!go) return;
    // The cloud serves only as a carrier of values: its slow amount and time go to the
    // MonsterManager, and the object is destroyed in the same call. The slowing must therefore not
    // rely on the cloud staying alive.
    if (const SlowCloud* cloud = go->GetComponentInChildren<SlowCloud>(true)) {
        if (MonsterManager* monsters = MonsterManager::instance.Get())
            monsters->EvPowerupSlow(cloud->_SlowValueActiveTime, cloud->_SlowValue);
    } else {
        engine::Log::Error("PowerUpManager: the slow-cloud template \"" + m_COPowerUpSlowData._SlowCloud->name() +
                               "\" has no SlowCloud; nothing is slowed",
                           gameObject());
    }
    world.Destroy(go);
    PlayManagerSound(SoundManager::TOWER_SHOOT_RED_GASS);
}

void PowerUpManager::StartPowerStormCloud() {
    if (!m_COPowerUpStormData._StormCloud) {
        engine::Log::Error("Nie ma Chmurki ze sztormem", gameObject());
        return;
    }
    // The older cloud has to go before the handle is overwritten, because StopStormCloud() and
    // RestartStage() reach a cloud through that handle alone.
    if (engine::GameObject* old = m_GOStormCloud.Get()) engine::World::Current().Destroy(old);
    m_GOStormCloud = MakeNamedInstance(m_COPowerUpStormData._StormCloud, nullptr);
    EventPowerUpStarted.Invoke(PowerUpStage::STORM_CLOUD);
}

void PowerUpManager::EndPowerStormCloud() {
    // Dropping the template marks the storm as over: StopStormCloud() then does nothing, and
    // SavePowerUps() does not write its name.
    m_COPowerUpStormData._StormCloud.reset();
    EventPowerUpEnded.Invoke(PowerUpStage::STORM_CLOUD);
}

void PowerUpManager::StopStormCloud() {
    // Stopping only asks the cloud to stop. The record stays set until EndPowerStormCloud() clears
    // it.
    if (!m_COPowerUpStormData._StormCloud) return;
    if (engine::GameObject* go = m_GOStormCloud.Get())
        if (StormCloud* cloud = go->GetComponent<StormCloud>()) cloud->Stop();
}

void PowerUpManager::StartPowerTornado() {
    if (!m_COPowerUpTornado._Tornado) {
        engine::Log::Error("Nie ma Tornada", gameObject());
        return;
    }
    if (engine::GameObject* old = m_GOTornado.Get()) engine::World::Current().Destroy(old);
    // The tornado is moved to the origin, while the storm cloud stays where its template places
    // it.
    const engine::Vector3 origin = engine::Vector3::Zero();
    m_GOTornado = MakeNamedInstance(m_COPowerUpTornado._Tornado, &origin);
    EventPowerUpStarted.Invoke(PowerUpStage::TORNADO);
}

void PowerUpManager::EndPowerPowerTornado() {
    // As with the storm, the template doubles as the sign that a tornado is active, so it is
    // cleared before listeners hear of the end.
    m_COPowerUpTornado._Tornado.reset();
    EventPowerUpEnded.Invoke(PowerUpStage::TORNADO);
}

void PowerUpManager::StopTornado() {
    if (!m_COPowerUpTornado._Tornado) return;
    if (engine::GameObject* go = m_GOTornado.Get())
        if (Tornado* tornado = go->GetComponent<Tornado>()) tornado->Stop();
}

void PowerUpManager::StartPowerMonsterCrasher() {
    if (!m_COPowerUpMonsterCrasher._MonsterCrasher) {
        engine::Log::Error("Nie ma Monster Crasher'a", gameObject());
        return;
    }
    // An older crasher is told to die and not destroyed, so its death clip can play while the new
    // one already walks. It removes itself afterwards.
    if (engine::GameObject* old = m_GOMonsterCrasher.Get())
        if (MonsterCrasher* crasher = old->GetComponent<MonsterCrasher>()) crasher->KillYourself();
    engine::GameObject* go = MakeNamedInstance(m_COPowerUpMonsterCrasher._MonsterCrasher, nullptr);
    m_GOMonsterCrasher = go;
    if (!go) return;
    // A lost path needs no check here, since SetSpline() reports a null one and lets the crasher
    // die.
    if (MonsterCrasher* crasher = go->GetComponentInChildren<MonsterCrasher>(true))
        crasher->SetSpline(m_COPowerUpMonsterCrasher._MonsterSpline.Get());
}

// A crasher calls this once its death clip is over. No ended event is raised, just as its start
// raises no started event.
void PowerUpManager::EndPowerMonsterCrasher() { m_COPowerUpMonsterCrasher._MonsterCrasher.reset(); }

// ---------------------------------------------------------------------------------------------
// Timed effects

void PowerUpManager::Update() {
    // Outside normal play the timers stand still, so a tutorial card does not shorten an effect;
    // it goes on with the time it had left.
    if (!Level::instance || !InNormalPlay()) return;
    const float dt = LogicManager::deltaTime();
    if (m_bEarthquakeEnabled) UpdateEarthquake(dt);
    if (m_bMoneyRainEnabled) UpdateMoneyRain(dt);
    if (m_bMeteorShowerEnabled) UpdateMeteorShower(dt);
}

void PowerUpManager::SetEarthquakeEnabled(bool bEnabled) {
    m_bEarthquakeEnabled = bEnabled;
    // BeginShake() and EndShake() both change the flag through this method, which keeps the lock
    // on the pause button in step with the quake.
    if (GUICamera* gui = GUICamera::instance.Get()) gui->SetLockBtnPause(bEnabled);
}

void PowerUpManager::EnableFxEarthquake(bool bEmit) {
    for (const auto& h : m_tFxEarthquake)
        if (engine::ParticleSystem* ps = h.Get()) ps->SetEmissionEnabled(bEmit);
}

void PowerUpManager::BeginShake() {
    // A shake that already runs keeps its base, so the camera never drifts from where it stood.
    if (!m_bEarthquakeEnabled)
        if (const engine::Camera* cam = engine::Camera::main()) {
            m_vCameraBasePos = cam->transform()->position();
            m_fCameraBaseSize = cam->orthographicSize;
        }
    // The flag goes up after the base is stored, because it is what tells a first shake from a
    // repeated one.
    SetEarthquakeEnabled(true);
}

void PowerUpManager::EndShake() {
    SetEarthquakeEnabled(false);
    EnableFxEarthquake(false);
    if (engine::Camera* cam = engine::Camera::main()) {
        // The camera returns to the stored base instead of having the last offset undone, so no
        // rounding error builds up. This needs a BeginShake() beforehand, or the base would not be
        // the camera's own.
        cam->transform()->SetPosition(m_vCameraBasePos);
        if (cam->orthographic) cam->orthographicSize = m_fCameraBaseSize;
    }
}

void PowerUpManager::StartPowerEarthquake() {
    BeginShake();
    // Firing the item during a quake starts the full time over; it does not add to the time left.
    m_fTimerEarthQuake = m_COPowerUpEarthquake._EarthquakeActiveTime;
    EnableFxEarthquake(true);
}

void PowerUpManager::StartPowerEarthquake(float fPower, float fActiveTime) {
    // This variant sets power and time but keeps the amplitude already in the record, and it does
    // not switch the particles on.
    if (!m_bEarthquakeEnabled) {
        m_COPowerUpEarthquake._EarthquakePower = fPower;
        m_COPowerUpEarthquake._EarthquakeActiveTime = fActiveTime;
        BeginShake();
        m_fTimerEarthQuake = fActiveTime;
        return;
    }
    // During a quake the arguments are ignored and the time left is at most raised to half the
    // running quake's length, the point where the shake peaks. With 2 seconds in the record, 0.4
    // left becomes 1, while 1.5 left stays.
    const float half = 0.5f * m_COPowerUpEarthquake._EarthquakeActiveTime;
    if (m_fTimerEarthQuake < half) m_fTimerEarthQuake = half;
}

void PowerUpManager::StopPowerEarthquake() {
    // RestartStage() and StopPowerMeteorShower() call this without asking whether a quake runs;
    // the guard then leaves the camera alone.
    if (!m_bEarthquakeEnabled) return;
    m_fTimerEarthQuake = 0.0f;
    EndShake();
}

void PowerUpManager::UpdateEarthquake(float dt) {
    m_fTimerEarthQuake -= dt;
    if (m_fTimerEarthQuake <= 0.0f) {
        EndShake();
        return;
    }
    const PowerUpEarthquake::PowerUpDataEarthquake& d = m_COPowerUpEarthquake;
    float a = d._EarthquakeAmplitude;
    if (engine::Input::GetKey(engine::KeyCode::Space)) a *= kDoubleShakeFactor;
    // A new offset between -a and a is drawn in each update, which makes the jitter; s below gives
    // it its swell and fade.
    const float r = engine::Random::Range(-a, a);
    // Half a sine wave over the quake's length: with 2 seconds in all, s is 0 at the start, about
    // 0.71 with 1.5 left, 1 with 1 left, and close to 0 at the end. A length of zero gives no
    // shake instead of a division by zero.
    const float s = d._EarthquakeActiveTime > 0.0f
                        ? std::sin((1.0f - m_fTimerEarthQuake / d._EarthquakeActiveTime) * engine::Mathf::PI)
                        : 0.0f;
    if (engine::Camera* cam = engine::Camera::main()) {
        cam->transform()->SetPosition(m_vCameraBasePos + engine::Vector3(0.0f, 0.0f, r * s));
        // The view narrows by as much as it moves, so its edges stay inside the stage's ground
        // and the ground's own edge never shows at the top or bottom of the screen.
        if (cam->orthographic) cam->orthographicSize = m_fCameraBaseSize - std::fabs(r * s);
    }
    // The damage is spread by time, so its rate does not depend on the frame rate: power 15 over 3
    // seconds deals 0.25 in an update of 0.05 seconds. Without power the quake is only for show.
    if (d._EarthquakePower > 0.0f && d._EarthquakeActiveTime > 0.0f)
        if (MonsterManager* monsters = MonsterManager::instance.Get())
            monsters->EvEarthquake(dt * d._EarthquakePower / d._EarthquakeActiveTime);
}

void PowerUpManager::StartPowerMoneyRain() {
    // A second rain replaces a running one: time and coin count start over and do not add up.
    m_bMoneyRainEnabled = true;
    m_fTimerMoneyRain = m_COPowerUpMoneyRain._ActiveTime;
    m_fNumCoinSpawned = m_COPowerUpMoneyRain._NumCoins;
}

void PowerUpManager::StopPowerMoneyRain() {
    // Stopping raises no event; the ended event for money rain comes from UpdateMoneyRain() when
    // the time runs out.
    m_bMoneyRainEnabled = false;
    m_fTimerMoneyRain = 0.0f;
}

void PowerUpManager::UpdateMoneyRain(float dt) {
    m_fTimerMoneyRain -= dt;
    if (m_fTimerMoneyRain <= 0.0f) {
        m_bMoneyRainEnabled = false;
        EventPowerUpEnded.Invoke(PowerUpStage::MONEY_RAIN);
        return;
    }
    const auto& d = m_COPowerUpMoneyRain;
    // The next coin is due when the time left falls to (coins left) x (interval).
    const float interval = d._NumCoins > 0.0f ? d._ActiveTime / d._NumCoins : 0.0f;
    // Despite its name, the counter holds the coins still to come. With 5 coins in 10 seconds the
    // interval is 2, so the first falls in the first update and the others at about 8, 6, 4 and 2
    // seconds left. At most one falls in an update, so after a long frame the rest catch up one by
    // one.
    if (m_fNumCoinSpawned > 0.0f && m_fNumCoinSpawned * interval >= m_fTimerMoneyRain) {
        DropCoin();
        m_fNumCoinSpawned -= 1.0f;
    }
}

void PowerUpManager::DropCoin() {
    const Level* level = Level::instance.Get();
    CoinsManager* coins = CoinsManager::instance.Get();
    // A coin that cannot be made is lost and not tried again, because the caller counts it as
    // dropped either way.
    if (!level || !coins) return;
    const auto& d = m_COPowerUpMoneyRain;
    // The corners come in a different order in the two cases, right bottom first for the whole
    // stage and left top first for the rectangle, so Range() must accept its ends either way
    // round.
    const engine::Vector3 a = d._WholeStage ? level->RightBottomScreenBound() : d._LeftTopRect;
    const engine::Vector3 b = d._WholeStage ? level->LeftTopScreenBound() : d._RightBottomRect;
    // One draw a statement, z first, so a seed replays the same with any compiler.
    const float z = engine::Random::Range(a.z, b.z);
    const engine::Vector3 place(engine::Random::Range(a.x, b.x), 0.0f, z);
    engine::GameObject* go = coins->CreateCoin(place);
    Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
    if (!coin) return;
    coin->BugFixSetPosition(place);
    coin->SetMoney(coins->_CoinValue);
    coin->SetFallingOutScreen(level->LeftTopScreenBound());
}

void PowerUpManager::StartPowerMeteorShower() {
    // A missing template is caught before the flag is set, so no timer runs and no started event
    // goes out.
    if (!m_COPowerUpMeteorShower._Meteor) {
        engine::Log::Error("Nie ma meteoru", gameObject());
        return;
    }
    m_bMeteorShowerEnabled = true;
    m_fTimerMeteorShower = m_COPowerUpMeteorShower._ActiveTime;
    m_fNumMeteorsToSpawn = m_COPowerUpMeteorShower._NumMeteors;
    EventPowerUpStarted.Invoke(PowerUpStage::METEOR_SHOWER);
}

void PowerUpManager::StopPowerMeteorShower() {
    m_bMeteorShowerEnabled = false;
    m_fTimerMeteorShower = 0.0f;
    // This also ends a quake that the shower did not start, since the one timer and flag do not
    // record where a quake came from.
    StopPowerEarthquake();
}

void PowerUpManager::UpdateMeteorShower(float dt) {
    m_fTimerMeteorShower -= dt;
    if (m_fTimerMeteorShower <= 0.0f) {
        m_bMeteorShowerEnabled = false;
        EventPowerUpEnded.Invoke(PowerUpStage::METEOR_SHOWER);
        return;
    }
    const auto& d = m_COPowerUpMeteorShower;
    const float interval = d._NumMeteors > 0.0f ? d._ActiveTime / d._NumMeteors : 0.0f;
    // The countdown works as for the coins: 4 meteors in 8 seconds fall in the first update and at
    // about 6, 4 and 2 seconds left.
    if (m_fNumMeteorsToSpawn > 0.0f && m_fNumMeteorsToSpawn * interval >= m_fTimerMeteorShower) {
        DropMeteor();
        m_fNumMeteorsToSpawn -= 1.0f;
    }
}

void PowerUpManager::DropMeteor() {
    const auto& d = m_COPowerUpMeteorShower;
    if (!d._Meteor) return;
    const float r = d._ShootRange;
    const float u = engine::Random::Range(0.0f, r);
    const float v = engine::Random::Range(0.0f, r);
    // Stretches draws from 0 to r into offsets from -r to r: with r at 3, a draw of 0.5 becomes -2
    // and a draw of 3 stays 3. The area is a square around the aim, so its corners lie further
    // away than r.
    const engine::Vector3 at = d._ShootPos + engine::Vector3(2.0f * u - r, 0.0f, 2.0f * v - r);
    engine::GameObject* go =
        engine::World::Current().Instantiate(d._Meteor->name(), at, engine::Quaternion::Identity());
    if (!go) return;
    // The call passes only a start corner and an angle; the drawn point reaches the meteor through
    // the position it was created at.
    if (PowerUpMeteor* meteor = go->GetComponent<PowerUpMeteor>())
        meteor->SetStartEnd(RightTop(Level::instance.Get()), kMeteorAngle);
}

// ---------------------------------------------------------------------------------------------
// Restart

void PowerUpManager::RestartStage() {
    // The queue holds handles only, so clearing it would leave the items themselves on the stage.
    for (const auto& h : m_vQueuePowerUps) DestroyItem(h.Get());
    m_vQueuePowerUps.clear();
    engine::World& world = engine::World::Current();
    // These objects are destroyed outright and not asked to stop, whereas the crasher below is
    // told to die and removes itself.
    for (engine::Handle<engine::GameObject>* h : {&m_GOSlowCloud, &m_GOStormCloud, &m_GOTornado})
        if (engine::GameObject* go = h->Get()) world.Destroy(go);
    if (engine::GameObject* go = m_GOMonsterCrasher.Get())
        if (MonsterCrasher* crasher = go->GetComponent<MonsterCrasher>()) crasher->KillYourself();
    for (PowerUpSlot* slot : PowerUpSlots()) {
        if (PowerUpStage* item = slot->ActivePowerUp()) {
            DestroyItem(item);
            // Emptying the slot here makes it free for FindFreeSlot() at once, without waiting for
            // the item's destruction.
            slot->SetActivePowerUp(nullptr);
        }
    }
    // Lowering the flags is enough for these two, as their start methods set the timer and the
    // count afresh.
    m_bMoneyRainEnabled = false;
    m_bMeteorShowerEnabled = false;
    StopPowerEarthquake();
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void PowerUpManager::SavePowerUps() const {
    // The keys must match those in LoadPowerUps() letter for letter; one changed on a single side
    // loses its value. Only the records are written, not the time left, the coins or meteors still
    // to come, or the enabled flags.
    const auto& e = m_COPowerUpEarthquake;
    HelperClass::SaveFloatToPrefs(e._EarthquakeActiveTime, "SaveGSEartquakeATime");
    HelperClass::SaveFloatToPrefs(e._EarthquakeAmplitude, "SaveGSEartquakeAmplitude");
    HelperClass::SaveFloatToPrefs(e._EarthquakePower, "SaveGSEartquakePower");
    const auto& m = m_COPowerUpMoneyRain;
    HelperClass::SaveBooleanToPrefs(m._WholeStage, "SaveGSMoneyRainWholeStage");
    HelperClass::SaveFloatToPrefs(m._ActiveTime, "SaveGSMoneyRainActiveTime");
    HelperClass::SaveFloatToPrefs(m._NumCoins, "SaveGSMoneyRainNumCoins");
    HelperClass::SaveVectorToPrefs(m._LeftTopRect, "SaveGSMoneyRainLT");
    HelperClass::SaveVectorToPrefs(m._RightBottomRect, "SaveGSMoneyRainRB");
    const auto& s = m_COPowerUpMeteorShower;
    HelperClass::SaveFloatToPrefs(s._ActiveTime, "SaveGSMeteorSAC");
    HelperClass::SaveFloatToPrefs(s._NumMeteors, "SaveGSMeteorSNumM");
    // A template is stored by its name, and only while one is set.
    if (s._Meteor) HelperClass::SaveStrToPrefs(s._Meteor->name(), "SaveGSMeteorSName");
    if (m_COPowerUpSlowData._SlowCloud)
        HelperClass::SaveStrToPrefs(m_COPowerUpSlowData._SlowCloud->name(), "SaveGSSlowCloudName");
    if (m_COPowerUpStormData._StormCloud)
        HelperClass::SaveStrToPrefs(m_COPowerUpStormData._StormCloud->name(), "SaveGSStormCloudName");
    if (m_COPowerUpTornado._Tornado)
        HelperClass::SaveStrToPrefs(m_COPowerUpTornado._Tornado->name(), "SaveGSTornadoName");
    const auto& c = m_COPowerUpMonsterCrasher;
    if (c._MonsterCrasher) {
        HelperClass::SaveStrToPrefs(c._MonsterCrasher->name(), "SaveGSMonsterCrasherName");
        // The path is stored by object name, but how far the crasher has walked is not, so a
        // restored one starts from the end of a path again.
        if (const RNS* path = c._MonsterSpline.Get())
            HelperClass::SaveStrToPrefs(path->gameObject()->name(), "SaveGSMonsterCrasherSplineName");
    }
}

namespace {

// The template of the stored name, or none (a missing template is logged by the loader).
std::shared_ptr<engine::Template> LoadTemplate(const char* key) {
    const std::string name = HelperClass::LoadStrFromPrefs(key);
    // Having no stored name is an ordinary case and stays quiet, while a name that fails to load
    // is logged with its key. Both give null, and LoadPowerUps() then does not start that effect.
    if (name.empty()) return nullptr;
    std::string error;
    auto t = engine::Template::LoadAsset(name, error);
    if (!t) engine::Log::Error(std::string("PowerUpManager: the template stored under \"") + key + "\": " + error);
    return t;
}

} // namespace

void PowerUpManager::LoadPowerUps() {
    auto& e = m_COPowerUpEarthquake;
    HelperClass::LoadFloatFromPrefs(e._EarthquakeActiveTime, "SaveGSEartquakeATime");
    HelperClass::LoadFloatFromPrefs(e._EarthquakeAmplitude, "SaveGSEartquakeAmplitude");
    HelperClass::LoadFloatFromPrefs(e._EarthquakePower, "SaveGSEartquakePower");
    auto& m = m_COPowerUpMoneyRain;
    HelperClass::LoadBooleanFrom(m._WholeStage, "SaveGSMoneyRainWholeStage");
    HelperClass::LoadFloatFromPrefs(m._ActiveTime, "SaveGSMoneyRainActiveTime");
    HelperClass::LoadFloatFromPrefs(m._NumCoins, "SaveGSMoneyRainNumCoins");
    HelperClass::LoadVectorFromPrefs(m._LeftTopRect, "SaveGSMoneyRainLT", true);
    HelperClass::LoadVectorFromPrefs(m._RightBottomRect, "SaveGSMoneyRainRB", true);
    auto& s = m_COPowerUpMeteorShower;
    HelperClass::LoadFloatFromPrefs(s._ActiveTime, "SaveGSMeteorSAC");
    HelperClass::LoadFloatFromPrefs(s._NumMeteors, "SaveGSMeteorSNumM");
    if (auto t = LoadTemplate("SaveGSMeteorSName")) {
        s._Meteor = t;
        // The flag is not part of the snapshot, so the shower restarts only if it is already set
        // on this manager, and then with its full time and count.
        if (m_bMeteorShowerEnabled) StartPowerMeteorShower();
    }
    if (auto t = LoadTemplate("SaveGSSlowCloudName")) {
        m_COPowerUpSlowData._SlowCloud = t;
        // The template has to be in the record before this call, which reads it from there. The
        // effect is repeated in full, not resumed.
        StartPowerSlowCloud();
    }
    if (auto t = LoadTemplate("SaveGSStormCloudName")) {
        m_COPowerUpStormData._StormCloud = t;
        StartPowerStormCloud();
    }
    if (auto t = LoadTemplate("SaveGSTornadoName")) {
        m_COPowerUpTornado._Tornado = t;
        StartPowerTornado();
    }
    if (auto t = LoadTemplate("SaveGSMonsterCrasherName")) {
        auto& c = m_COPowerUpMonsterCrasher;
        c._MonsterCrasher = t;
        const std::string path = HelperClass::LoadStrFromPrefs("SaveGSMonsterCrasherSplineName");
        engine::GameObject* go = path.empty() ? nullptr : engine::World::Current().Find(path);
        // A path that cannot be found gives a null spline, which ends in a logged error and a
        // dying crasher and does not stop the load.
        c._MonsterSpline = go ? go->GetComponent<RNS>() : nullptr;
        StartPowerMonsterCrasher();
    }
}
