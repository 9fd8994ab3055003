#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/EffectsTypes.h"
#include "effects/FxManager.h"
#include "effects/SpriteManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleAnimTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "stage/LogicManager.h"
#include "support/GameStatics.h"

namespace effects_test {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh world at a fixed frame time, the effect and render types registered, an in-memory
// preference store, and the class-wide clock and managers reset.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        engine::Time::Reset();
        test_support::ResetGameStatics();
        engine::RegisterRenderTypes();
        engine::RegisterAnimationAndParticleTypes();
        RegisterEffectsTypes();
        SpriteManager::instance.Reset();
        FxManager::instance.Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    }
    ~EffectsTest() override {
        engine::Preferences::Install(nullptr);
        test_support::ResetGameStatics();
    }

    void Step(float dt = kFrame, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Runs `seconds` in frames of at most `dt` (the clock clamps a frame to a third of a second).
    void Run(float seconds, float dt = 0.25f) {
        while (seconds > 1e-6f) {
            const float step = seconds < dt ? seconds : dt;
            world.Step(step);
            seconds -= step;
        }
    }

    // An inactive object with a component of type T, so fields can be set before it wakes; Wake
    // activates it.
    template <class T>
    T* MakeAsleep(const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    static void Wake(engine::Component* c) { c->gameObject()->SetActive(true); }

    // An object with a mesh renderer (own material instance on first use).
    engine::MeshRenderer* MakeRenderer(const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>("test"));
        return r;
    }

    engine::World world;
};

} // namespace effects_test
