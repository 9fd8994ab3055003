#include "app/Options.h"

#include <cstdio>

#include <CLI/CLI.hpp>

std::optional<int> Options::Parse(int argc, char** argv, Options& out) {
    CLI::App app{"Gem Ring: a tower-defence game"};
    app.add_flag("--headless", out.headless, "Run without a window or sound");
    app.add_option("--stage", out.stage, "Start this stage directly (for example Stage1.1)");
    app.add_flag("--bot", out.bot, "Let the auto-play bot play");
    app.add_option("--seed", out.seed, "Seed of the random generator")->each([&](const std::string&) {
        out.seedGiven = true;
    });
    app.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", out.dataDir, "Folder for progress and settings");
    app.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file and exit");
    app.add_option("--log-level", out.logLevel, "info, warning, error or exception")
        ->check(CLI::IsMember({"info", "warning", "error", "exception"}));
    std::string window;
    app.add_option("--window", window, "Window size, WIDTHxHEIGHT");
    app.add_option("--scene", out.scene, "Start with this scene");
    app.add_option("--content", out.contentDir, "Folder of the game's content");
    app.add_flag("--fail-on-error", out.failOnError, "Stop with exit code 1 after the first logged error");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(window.c_str(), "%dx%d", &w, &h) != 2 || w < 160 || h < 120 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--window: expected WIDTHxHEIGHT, for example 1280x720\n");
            return 2;
        }
        out.windowWidth = w;
        out.windowHeight = h;
    }
    if (!out.screenshot.empty() && out.headless) {
        std::fprintf(stderr, "--screenshot needs a window (leave out --headless)\n");
        return 2;
    }
    return std::nullopt;
}
