#pragma once
#include <memory>

#include "powerups/TutorialBonusStage.h"

// The bonus stage of the tornado: monsters it throws count.
class TutorialTornado : public TutorialBonusStage {
public:
    // ---- designer-set ----
    // The item thrown onto the stage.
    std::shared_ptr<engine::Template> _PowerUpTornado;

    static void Describe(engine::TypeBuilder& b);
    const std::shared_ptr<engine::Template>& PowerUpTemplate() const override { return _PowerUpTornado; }

protected:
    Rules rules() const override;
    void StopPowerUp() override;
};
