#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/Effects2Types.h"
#include "effects/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Keyframe.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleAnimTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/SoundManager.h"
#include "stage/Level.h"
#include "support/GameStatics.h"

namespace effects2_test {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh engine runtime (input, physics, audio) at a fixed frame time, the render and effect
// types registered, an in-memory preference store, and no stage root, sound or effect manager.
class Effects2Test : public ::testing::Test {
protected:
    Effects2Test() {
        engine::Time::Reset();
        test_support::ResetGameStatics();
        engine::RegisterRenderTypes();
        engine::RegisterAnimationAndParticleTypes();
        RegisterEffects2Types();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        Level::instance.Reset();
        SoundManager::instance.Reset();
        FxManager::instance.Reset();
    }
    ~Effects2Test() override {
        engine::Preferences::Install(nullptr);
        test_support::ResetGameStatics();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }

    engine::World& world() { return rt.world(); }

    // An inactive object with a component of type T, so fields can be set before it wakes.
    template <class T>
    T* MakeAsleep(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world().CreateGameObject(name, parent);
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    static void Wake(engine::Component* c) { c->gameObject()->SetActive(true); }

    // 0 -> 0 .. 1 -> 1 with straight tangents.
    static engine::AnimationCurve Linear() {
        return engine::AnimationCurve(
            {engine::Keyframe(0.0f, 0.0f, 1.0f, 1.0f), engine::Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
    }
    static engine::AnimationCurve Constant(float v) {
        return engine::AnimationCurve({engine::Keyframe(0.0f, v, 0.0f, 0.0f), engine::Keyframe(1.0f, v, 0.0f, 0.0f)});
    }

    engine::EngineRuntime rt;
};

} // namespace effects2_test
