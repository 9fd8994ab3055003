#pragma once
#include <memory>

#include "powerups/TutorialBonusStage.h"

// The bonus stage of the meteor shower: a new item every _TimeSpawnBonus seconds, and when one is lost.
class TutorialMeteors : public TutorialBonusStage {
public:
    // ---- designer-set ----
    // The item thrown onto the stage.
    std::shared_ptr<engine::Template> _PowerUpMeteor;
    float _TimeSpawnBonus = 3.0f;

    static void Describe(engine::TypeBuilder& b);
    const std::shared_ptr<engine::Template>& PowerUpTemplate() const override { return _PowerUpMeteor; }

protected:
    Rules rules() const override;
    void StopPowerUp() override;
    float TimeSpawnBonus() const override { return _TimeSpawnBonus; }
};
