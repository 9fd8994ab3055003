/*
 * Adds the decoration's start to the usual hiding; an empty or dead starter handle leaves just the
 * hiding.
 */
#include "towers/TowerPlaceAnim.h"

#include "effects/InteractiveDecoStarter.h"

void TowerPlaceAnim::Describe(engine::TypeBuilder& b) { b.Field("_DecoStarter", &TowerPlaceAnim::_DecoStarter); }

void TowerPlaceAnim::OnDropTower() {
    SetVisible(false);
    if (InteractiveDecoStarter* deco = _DecoStarter.Get(); deco && deco->enabled()) deco->ActivateDeco();
}
