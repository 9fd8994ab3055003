#pragma once
#include <memory>

#include "powerups/TutorialBonusStage.h"

// The bonus stage of the storm cloud: monsters struck by its lightning count.
class TutorialStormCloud : public TutorialBonusStage {
public:
    // ---- designer-set ----
    // The item thrown onto the stage.
    std::shared_ptr<engine::Template> _PowerUpStormCloud;

    static void Describe(engine::TypeBuilder& b);
    const std::shared_ptr<engine::Template>& PowerUpTemplate() const override { return _PowerUpStormCloud; }

protected:
    Rules rules() const override;
    void StopPowerUp() override;
};
