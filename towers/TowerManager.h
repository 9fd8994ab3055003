#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "towers/Tower.h"

class TowerGeneral;
class TowerPlace;
class TowerTwin;

// The stage's registry of the towers standing on the board: every placed tower becomes a child of
// this object. It keeps all placed towers (in the order they were placed), the built generals and
// the twin towers; relays the stage's sleep, wake, end and restart to every tower; lets a newly
// placed tower meet the generals in reach; upgrades all towers for the upgrade-all power-up;
// answers the queries of generals, twins, achievements, scoring and the auto-play bot; places
// towers without a drag (PlaceTower, the bot's road); and writes and reads the towers of a
// mid-stage save. Queries on an empty registry give none, 0 or false. The stage operations are
// virtual so a test can stand in for the manager.
class TowerManager : public engine::Component {
public:
    static constexpr const char* kKeyNumTowers = "SaveNumTowers";
    static constexpr const char* kKeyTower = "SaveTower";
    // A save never holds more towers than this.
    static constexpr int kMaxSavedTowers = 1000;
    // The margin a general's range gets when a tower is placed.
    static constexpr float kGeneralExtraRange = 0.1f;
    // A twin tower connected to this many others earns the achievement.
    static constexpr int kTwinConnections = 5;

    // The tower manager of the running stage; reads null once it is gone.
    static inline engine::Handle<TowerManager> instance;

    void Awake() override;
    void Start() override;

    // ---- registry and stage events ----
    virtual int NumTowers() const { return static_cast<int>(m_vTowers.size()); }
    int NumTwinTowers() const { return static_cast<int>(m_vTowersTwin.size()); }
    bool StartFinished() const { return m_bStartFinished; }
    // A dropped tower: meets the generals in reach, joins the registry, becomes a child here.
    void EvBuyTower(Tower* coTower);
    // A sold tower leaves the registry (and the twins' connections).
    void EvSellTower(Tower* coTower);
    virtual void SetTowersSleep();
    virtual void SetTowersWakeUp();
    virtual void EvEndGame();
    // Every tower destroyed, the lists emptied.
    virtual void RestartStage();
    // Upgrades every tower that can (with effect); the achievements hear how many did.
    virtual void UpgradeAllTowers();

    // ---- generals and twins ----
    void AddGeneral(TowerGeneral* coGeneral);
    void RemoveGeneral(TowerGeneral* coGeneral);
    // The tower meets every built general whose Range + 0.1 reaches it (3D distance).
    void CheckMetGeneral(Tower* coTower);
    // Placed towers within fRange (3D) of the point, in list order.
    std::vector<Tower*> GetTowersInRange(const engine::Vector3& vPos, float fRange) const;
    void AddTwinTower(Tower* coTower);
    // Appends the active twins within reach of coTower (sum of ranges); coTower moves to the end
    // of the twin list. Nothing with fewer than 2 twins.
    void GetTwinTowersInRng(std::vector<Tower*>& vTowersInRng, Tower* coTower);
    Tower* GetRandTowerTwin(Tower* coTower);
    // Six or more twins, one of them within reach of five others.
    bool CheckAchiveTwinTowersConnected() const;

    // ---- tutorials ----
    void AllTowersCanBePressed(bool bCanBePressed);
    void AllTowersCreateTutorial(const std::shared_ptr<engine::Template>& goTutorial);
    void AllTowersDeleteTutorial();

    // ---- queries ----
    virtual float GetAllTowersValue() const;
    void ResetTowerCounterKills();
    // The upgradeable tower with the most counted kills (the earlier on ties); none when none.
    Tower* GetTowerTheKiller() const;
    // A random upgradeable tower of the type; none when none.
    Tower* GetTowerTheKiller(Tower::ETowerType eTowerType) const;
    // The tower with the fewest kills over its life (the earlier on ties).
    Tower* GetTowerThePussy() const;
    Tower* GetRandTower() const;
    Tower* GetRandTower(Tower::ETowerType eType) const;
    Tower* GetTowerByPlace(const std::string& strTowerPlaceName) const;
    // A random free place; none when none is free.
    TowerPlace* GetRandTowerPlace() const;
    // The template of the HUD's active tower icon of that name, or none.
    std::shared_ptr<engine::Template> GetTower(const std::string& strPrefabTower) const;
    // Sells every tower of the type, from the last placed to the first.
    void SellAllTypeTowers(Tower::ETowerType eTowerType);
    void SellAllTowers();

    // ---- placement without a drag ----
    // A tower of the template placed on the place (bought at its price); false without a place, or
    // when the template cannot be made into a valid tower.
    bool PlaceTowerOnPlace(const std::shared_ptr<engine::Template>& goPrefabTower, TowerPlace* coTowerPlace);
    bool PlaceTowerOnRandPlace(const std::shared_ptr<engine::Template>& goPrefabTower);
    void PlaceRandTowerOnRandPlace();
    // Starts the tower at once (level-0 set-up, the logic tick), marks it loaded so the engine's
    // start does not repeat the set-up, gives it its number and drops it on the place, charging
    // the price.
    void PlaceTower(TowerPlace* coTowerPlace, Tower* coTower);
    void EvTowerUpgrade(Tower* coTower) { CheckMetGeneral(coTower); }

    // ---- mid-stage save ----
    void SaveGame() const;
    // Rebuilds the saved towers; a missing record or an unknown template is logged and skipped.
    void Load();

    const std::vector<engine::Handle<Tower>>& Towers() const { return m_vTowers; }
    const std::vector<engine::Handle<TowerGeneral>>& Generals() const { return m_vGenerals; }

protected:
    bool m_bStartFinished = false;

private:
    // The live towers, in list order (dead handles skipped).
    std::vector<Tower*> LiveTowers() const;
    std::vector<Tower*> LiveTwins() const;

    std::vector<engine::Handle<Tower>> m_vTowers;
    std::vector<engine::Handle<TowerGeneral>> m_vGenerals;
    std::vector<engine::Handle<Tower>> m_vTowersTwin;
};
