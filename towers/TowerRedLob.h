#pragma once
#include "towers/Tower.h"

// The red mortar: it chooses its target when it fires, not when the projectile is made; the
// projectile (a lob) flies to where the monster stood at the shot, even if it has moved or died.
class TowerRedLob : public Tower {
public:
    void UpdateStateActive() override { FireAimedShots(); }
    void Shoot() override { QueueAimedShot(); }
};
