#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/FoundationAudioTextTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/Settings.h"
#include "tests/foundation/FoundationFixture.h"
#include "support/GameStatics.h"

namespace audio_text_test {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh runtime (world, input, audio clock) stepped at 60 frames per second, an empty recording
// preference store, no settings, English as the system language, and the foundation's types.
class AudioTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Time::SetFixedDeltaTime(kFrame);
        auto store = std::make_unique<foundation_test::RecordingStore>();
        m_store = store.get();
        engine::Preferences::Install(std::move(store));
        test_support::ResetGameStatics();
        engine::Platform::Reset();
        engine::Platform::SetSystemLanguageOverride(engine::SystemLanguage::English);
        engine::AudioListener::Reset();
        RegisterFoundationTypes();
        RegisterFoundationAudioTextTypes();
    }
    void TearDown() override {
        engine::Preferences::Install(nullptr);
        engine::Platform::Reset();
        engine::AudioListener::Reset();
        engine::Time::Reset();
    }

    engine::World& World() { return rt.world(); }
    foundation_test::RecordingStore& Recorder() { return *m_store; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }
    // An inactive object: components added to it wake when it is activated, after their fields
    // are set.
    engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* go = World().CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    bool LoadScene(const std::string& json, const std::string& name = "TestScene") {
        std::istringstream in(json);
        return World().LoadSceneFromStream(in, name, name + ".json");
    }

    engine::EngineRuntime rt;

private:
    foundation_test::RecordingStore* m_store = nullptr;
};

} // namespace audio_text_test
