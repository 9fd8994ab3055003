#pragma once
// Shared set-up of the window tests that look at the real Stage1.1 (loaded headless by
// realstage::RealStage and its seed) in a 1280 x 720 window, writing the pictures they judge to a
// temporary folder to be looked at.
#include "WindowTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "tests/towers/RealStage.h"

namespace sdltest {

class RealStageWindowTest : public ::testing::Test {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

protected:
    // `tag` names the pictures' folder (gemring-TAG-PID); with `drawEveryFrame` false, frames step
    // without drawing and a picture is drawn only when one is taken.
    RealStageWindowTest(uint32_t seed, std::string tag, bool drawEveryFrame = true)
        : m_seed(seed), m_tag(std::move(tag)), m_drawEveryFrame(drawEveryFrame) {}

    void SetUp() override {
        if (!PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
        stage = std::make_unique<realstage::RealStage>(m_seed);
        ASSERT_TRUE(stage->loaded) << stage->loadError;
        backend = std::make_unique<engine::sdl::SdlBackend>();
        ASSERT_TRUE(backend->Open(TestWindowConfig(kWidth, kHeight), stage->world())) << "the window did not open";
        dir = std::filesystem::temp_directory_path() / ("gemring-" + m_tag + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (backend) backend->Close();
        backend.reset();
        stage.reset();
        engine::Screen::Reset();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->PumpEvents();
            stage->Step();
            if (m_drawEveryFrame) backend->Present();
        }
    }
    Picture Shot(const std::string& name) {
        if (!m_drawEveryFrame) backend->Present();
        EXPECT_TRUE(backend->SaveScreenshot((dir / name).string()));
        Picture p;
        EXPECT_TRUE(backend->ReadPixels(p.width, p.height, p.rgba));
        return p;
    }

    std::unique_ptr<realstage::RealStage> stage;
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    std::filesystem::path dir;

private:
    uint32_t m_seed;
    std::string m_tag;
    bool m_drawEveryFrame;
};

} // namespace sdltest
