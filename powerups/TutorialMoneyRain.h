#pragma once
#include <memory>

#include "powerups/TutorialBonusStage.h"

// The bonus stage of the money rain: the coins tapped count, and the rained coins vanish twice as soon.
class TutorialMoneyRain : public TutorialBonusStage {
public:
    // ---- designer-set ----
    // The item thrown onto the stage.
    std::shared_ptr<engine::Template> _PowerUpMoneyRain;

    static void Describe(engine::TypeBuilder& b);
    const std::shared_ptr<engine::Template>& PowerUpTemplate() const override { return _PowerUpMoneyRain; }

protected:
    Rules rules() const override;
};
