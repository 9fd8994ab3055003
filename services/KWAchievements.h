#pragma once
#include "foundation/TSingleton.h"

class Tower;

// The game's achievements. This first form holds only the calls the stage makes; the online-services
// work completes it (tracking, awards, the awarded event). The calls are virtual so a test can stand
// in for it.
class KWAchievements : public TSingleton<KWAchievements> {
public:
    // Forgets the per-stage tracking for a stage restart.
    virtual void EvRestartStage() {}
    // Judges a finished (won) stage.
    virtual void EvFinishedStage() {}
    // The last stage was won for the first time.
    virtual void EvFinishedAllStages() {}
    // Every decoration secret of the game was found.
    virtual void EvFoundAllSecrets() {}
    // A tower was placed (counts towers and notes different kinds placed in the stage).
    virtual void EvTowerDropped(Tower* coTower) { (void)coTower; }
    // A bought level of the tower completed.
    virtual void EvTowerUpgrade(Tower* coTower) { (void)coTower; }
    // A general now buffs this many towers.
    virtual void EvTowerMetGeneral(int nNumTowers) { (void)nNumTowers; }
    // The upgrade-all power-up upgraded this many towers.
    virtual void EvPowerupUpgrade(int nNumTowersUpgraded) { (void)nNumTowersUpgraded; }
    // A monster was killed by the monster crasher / by a meteor / thrown by the tornado.
    virtual void EvBukaKilledMonster() {}
    virtual void EvMeteorKilledMonster() {}
    virtual void EvTornadoKilledMonster() {}

    // A mortar shot's explosion (or a twin beam) ended having caught this many monsters ("KW_H01"
    // at 20).
    virtual void EvBulletRedHit(int nNumMonsters) { (void)nNumMonsters; }
    // A laser ray ended having touched this many monsters ("KW_H02" at 20).
    virtual void EvBulletBlueHit(int nNumMonsters) { (void)nNumMonsters; }
    // A twin tower was placed: asks the tower manager for a connected group ("KW_M03").
    virtual void EvTwinTowerBuilded() {}
    // A research finished ("KW_E03").
    virtual void EvTowerInvented() {}

    static void Describe(engine::TypeBuilder& b) { b.Message("EvFoundAllSecrets", &KWAchievements::EvFoundAllSecrets); }
};
