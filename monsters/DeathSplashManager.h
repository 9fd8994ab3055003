#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "foundation/SoundManager.h"

// The root of a splash effect: when it starts it moves to the stage's splash point, and after a
// short delay scatters its splash templates in a box centred on itself, each a little higher
// than the one before so later splashes draw over earlier ones; it may play a sound. Runs on the
// engine's frame time. The manager's own object stays; each splash removes itself.
class DeathSplashManager : public engine::Component {
public:
    // Where every splash effect stands on the stage (world position).
    static constexpr float kSplashPointX = 0.0f;
    static constexpr float kSplashPointY = 1.0f;
    static constexpr float kSplashPointZ = 1.1f;
    // Height step between consecutive splashes.
    static constexpr float kHeightStep = 0.01f;

    static void Describe(engine::TypeBuilder& b);

    // ---- designer-set ----
    std::vector<std::shared_ptr<engine::Template>> _Splashes;
    engine::Vector3 _SpawnSize = engine::Vector3::Zero();
    float _Delay = 0.05f;
    bool _PlaySample = false;
    SoundManager::ESoundID _SoundManagerSample = SoundManager::DADDY_NORMAL_ENTER_STAGE;

    // Moves to the splash point, schedules SpawnSplashes after _Delay, plays the sample when asked
    // and the object's own audio source when it has one.
    void Start() override;
    // Instantiates every splash template, unparented, with this object's rotation, at a random
    // point of the box (x, y and z drawn in that order per splash) raised by its index times
    // kHeightStep.
    void SpawnSplashes();
};
