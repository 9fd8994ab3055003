/*
 * Moves the effect to the fixed splash point, then creates its splashes after a delay. Start does
 * the move and schedules SpawnSplashes by its message name, which must match the one registered in
 * Describe. The box is placed around the position held when the delay ends.
 */
#include "monsters/DeathSplashManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

namespace {
constexpr float kHalf = 0.5f;
}

void DeathSplashManager::Describe(engine::TypeBuilder& b) {
    b.Field("_Splashes", &DeathSplashManager::_Splashes);
    b.Field("_SpawnSize", &DeathSplashManager::_SpawnSize);
    b.Field("_Delay", &DeathSplashManager::_Delay);
    b.Field("_PlaySample", &DeathSplashManager::_PlaySample);
    b.Field("_SoundManagerSample", &DeathSplashManager::_SoundManagerSample);
    b.Message("SpawnSplashes", &DeathSplashManager::SpawnSplashes);
}

void DeathSplashManager::Start() {
    transform()->SetPosition(engine::Vector3(kSplashPointX, kSplashPointY, kSplashPointZ));
    Invoke("SpawnSplashes", _Delay);
    if (_PlaySample)
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(_SoundManagerSample);
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) source->Play();
}

void DeathSplashManager::SpawnSplashes() {
    const engine::Vector3 centre = transform()->position();
    const engine::Quaternion rotation = transform()->rotation();
    // Half the size on either side of the centre: a _SpawnSize.x of 2 gives offsets from -1 to 1.
    const engine::Vector3 half = _SpawnSize * kHalf;
    for (size_t i = 0; i < _Splashes.size(); ++i) {
        const float x = engine::Random::Range(-half.x, half.x);
        const float y = engine::Random::Range(-half.y, half.y) + static_cast<float>(i) * kHeightStep;
        const float z = engine::Random::Range(-half.z, half.z);
        // The check comes after the three draws, so an empty entry uses up its random numbers and
        // height step like the others.
        if (!_Splashes[i]) {
            engine::Log::Error("DeathSplashManager: splash " + std::to_string(i) + " has no template", gameObject());
            continue;
        }
        engine::World::Current().Instantiate(_Splashes[i]->name(), centre + engine::Vector3(x, y, z), rotation);
    }
}
