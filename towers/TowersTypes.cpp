/*
 * Enters the tower, weapon, range disc, projectile, place and manager components in the engine's
 * component registry, each under a string equal to its class name. It is one flat list of calls
 * that keeps no state of its own and returns nothing.
 */
#include "towers/TowersTypes.h"

#include "towers/BulletsSpriteManager.h"
#include "towers/ObjectDetectionRng.h"
#include "towers/Tower.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerBrain.h"
#include "towers/TowerBullet.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerBulletDual.h"
#include "towers/TowerBulletInstantHit.h"
#include "towers/TowerBulletLaser.h"
#include "towers/TowerBulletLob.h"
#include "towers/TowerBulletRB.h"
#include "towers/TowerBulletSingle.h"
#include "towers/TowerBulletSniper.h"
#include "towers/TowerBulletTesla.h"
#include "towers/TowerBulletTwin.h"
#include "towers/TowerBulletTwin1.h"
#include "towers/TowerDropCoins.h"
#include "towers/TowerGeneral.h"
#include "towers/TowerLaser.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceAnim.h"
#include "towers/TowerPlaceManager.h"
#include "towers/TowerRBIndicator.h"
#include "towers/TowerRange.h"
#include "towers/TowerRedLob.h"
#include "towers/TowerRedSlow.h"
#include "towers/TowerShootAll.h"
#include "towers/TowerTwin.h"
#include "towers/TowerWeapon.h"

#include "engine/core/ComponentType.h"

// Each entry ties one string to one class, so a renamed class needs both halves of its line looked
// at: the compiler checks the template argument but not the string. The includes above are needed
// because Register is instantiated with each class.
void RegisterTowersTypes() {
    engine::ComponentRegistry::Register<Tower>("Tower");
    engine::ComponentRegistry::Register<TowerGeneral>("TowerGeneral");
    engine::ComponentRegistry::Register<TowerDropCoins>("TowerDropCoins");
    // The two red towers have the same overrides, yet each has its own entry because they are
    // separate classes.
    engine::ComponentRegistry::Register<TowerRedLob>("TowerRedLob");
    engine::ComponentRegistry::Register<TowerRedSlow>("TowerRedSlow");
    engine::ComponentRegistry::Register<TowerLaser>("TowerLaser");
    engine::ComponentRegistry::Register<TowerTwin>("TowerTwin");
    engine::ComponentRegistry::Register<TowerBrain>("TowerBrain");
    engine::ComponentRegistry::Register<TowerRBIndicator>("TowerRBIndicator");
    // Weapon and range disc sit on child objects of a tower, so they are registered as components
    // in their own right and not as part of Tower.
    engine::ComponentRegistry::Register<TowerWeapon>("TowerWeapon");
    engine::ComponentRegistry::Register<TowerRange>("TowerRange");
    engine::ComponentRegistry::Register<TowerAnimation>("TowerAnimation");
    // TowerShootAll and TowerTwin look for this type on the object made from a weapon's Bullet
    // template and log an error when it is not found.
    engine::ComponentRegistry::Register<TowerBulletBase>("TowerBulletBase");
    engine::ComponentRegistry::Register<TowerBullet>("TowerBullet");
    engine::ComponentRegistry::Register<TowerBulletLob>("TowerBulletLob");
    engine::ComponentRegistry::Register<TowerBulletLaser>("TowerBulletLaser");
    engine::ComponentRegistry::Register<TowerBulletRB>("TowerBulletRB");
    engine::ComponentRegistry::Register<TowerBulletTesla>("TowerBulletTesla");
    engine::ComponentRegistry::Register<TowerBulletTwin>("TowerBulletTwin");
    // TowerTwin casts its projectile to this class to hand over the partner tower.
    engine::ComponentRegistry::Register<TowerBulletTwin1>("TowerBulletTwin1");
    engine::ComponentRegistry::Register<TowerBulletInstantHit>("TowerBulletInstantHit");
    engine::ComponentRegistry::Register<TowerBulletSingle>("TowerBulletSingle");
    engine::ComponentRegistry::Register<TowerBulletSniper>("TowerBulletSniper");
    engine::ComponentRegistry::Register<TowerBulletDual>("TowerBulletDual");
    engine::ComponentRegistry::Register<BulletsSpriteManager>("BulletsSpriteManager");
    engine::ComponentRegistry::Register<TowerShootAll>("TowerShootAll");
    engine::ComponentRegistry::Register<ObjectDetectionRng>("ObjectDetectionRng");
    engine::ComponentRegistry::Register<TowerPlace>("TowerPlace");
    engine::ComponentRegistry::Register<TowerPlaceAnim>("TowerPlaceAnim");
    engine::ComponentRegistry::Register<TowerManager>("TowerManager");
    engine::ComponentRegistry::Register<TowerPlaceManager>("TowerPlaceManager");
}
