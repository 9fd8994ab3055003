#pragma once
#include "engine/core/Handle.h"
#include "towers/TowerPlace.h"

class InteractiveDecoStarter;

// A tower place with a decoration that starts when a tower lands on it.
class TowerPlaceAnim : public TowerPlace {
public:
    engine::Handle<InteractiveDecoStarter> _DecoStarter;

    static void Describe(engine::TypeBuilder& b);

    // Hides the place, then starts the decoration when its starter is enabled.
    void OnDropTower() override;
};
